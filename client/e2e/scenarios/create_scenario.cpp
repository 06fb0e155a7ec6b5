/*
 * Turns a scenario id into a freshly built scenario. A constant table pairs the ids with plain
 * function pointers, all instances of one template, and the lookup walks it from the front and
 * calls the first match, so no scenario is constructed for the entries it passes over.
 */
#include "client/e2e/scenarios/create_scenario.h"

#include <array>
#include <utility>

#include "client/e2e/scenarios/cargo_zone_map_scenarios.h"
#include "client/e2e/scenarios/dock_cycle_scenarios.h"
#include "client/e2e/scenarios/equip_on_undock_0009.h"
#include "client/e2e/scenarios/hangar_scenarios.h"
#include "client/e2e/scenarios/missile_mine_scenarios.h"
#include "client/e2e/scenarios/module_scenarios.h"

namespace kest::client::e2e {
namespace {

template <class T>
std::unique_ptr<Scenario> make() {
  return std::make_unique<T>();
}

using Maker = std::unique_ptr<Scenario> (*)();

// The length is written out, so a new entry needs the 13 raised as well. Set too high, it would
// leave a pair with an empty id and a null maker, which an empty scenario_id would match and call.
constexpr std::array<std::pair<std::string_view, Maker>, 13> scenarios{{
    {"0001-actor", make<DockCycleActorScenario>},
    {"0001-observer", make<DockCycleObserverScenario>},
    {"smoke", make<SmokeScenario>},
    {"0002", make<StarterLoadoutScenario>},
    {"0003", make<ShipSwapScenario>},
    {"0004", make<SellLastShipScenario>},
    {"0005", make<ModuleTradeScenario>},
    {"0009", make<EquipOnUndockScenario>},
    {"0006", make<SlotCargoScenario>},
    {"0007", make<SectorMapScenario>},
    {"0008", make<ZoneHopScenario>},
    {"0010", make<MissileLifecycleScenario>},
    {"0011", make<MineSpecialScenario>},
}};

}  // namespace

std::unique_ptr<Scenario> create_scenario(std::string_view scenario_id) {
  for (const auto& [id, maker] : scenarios) {
    if (id == scenario_id) return maker();
  }
  return nullptr;
}

}  // namespace kest::client::e2e
