/*
 * Checks ships and stations of a game state against the definition registry and removes those with
 * an unresolved id. One predicate per record type tests the ids, and the removal pass logs each
 * record it drops. Projectiles and debris are not examined.
 */
#include "client/world/state_check.h"

#include <algorithm>
#include <string>

#include "engine/core/error_macros.h"

namespace kest::client::world {

namespace {

// An empty list passes, so a ship without turrets or missile banks is not dropped for that.
template <class Slots, class Known>
bool all_known(const Slots& slots, Known known) {
  return std::ranges::all_of(slots, [&](const auto& slot) { return known(slot.def_id); });
}

// One unknown slot is enough to fail the whole ship. Turrets are looked up among the guns, and the
// cloak id is tested only when present.
bool ship_ids_known(const core::Ship& ship, const core::DefRegistry& defs) {
  const auto gun = [&](const std::string& id) { return defs.find_gun(id) != nullptr; };
  const auto missile = [&](const std::string& id) { return defs.find_missile(id) != nullptr; };
  const auto special = [&](const std::string& id) { return defs.find_special(id) != nullptr; };
  return defs.find_ship(ship.ship_def_id) != nullptr && defs.find_shield(ship.shield_id) != nullptr &&
         defs.find_capacitor(ship.capacitor_id) != nullptr && defs.find_generator(ship.generator_id) != nullptr &&
         all_known(ship.guns, gun) && all_known(ship.turrets, gun) && all_known(ship.missile_banks, missile) &&
         all_known(ship.specials, special) && (!ship.cloak_special_id || special(*ship.cloak_special_id));
}

bool station_ids_known(const core::Station& station, const core::DefRegistry& defs) {
  const auto gun = [&](const std::string& id) { return defs.find_gun(id) != nullptr; };
  const auto missile = [&](const std::string& id) { return defs.find_missile(id) != nullptr; };
  return defs.find_squad_base(station.squad_base_id) != nullptr && defs.find_shield(station.shield_id) != nullptr &&
         all_known(station.turrets, gun) && all_known(station.missile_banks, missile);
}

}  // namespace

// Erases in place and keeps the order of the rest, so pointers into either list are invalid
// afterwards. Dropping one ship of five and one station of two returns 2.
std::size_t drop_unknown_definitions(core::GameState& state, const core::DefRegistry& defs, const char* where) {
  const std::size_t ships = std::erase_if(state.ships, [&](const core::Ship& ship) {
    if (ship_ids_known(ship, defs)) return false;
    // Shows the ship's own definition id, which may be a known one: the unresolved id can belong
    // to a shield, gun or other part.
    WARN_PRINT(std::string(where) + ": ship " + std::to_string(ship.id) + " ('" + ship.ship_def_id +
               "') names an unknown definition, dropped");
    return true;
  });
  const std::size_t stations = std::erase_if(state.stations, [&](const core::Station& station) {
    if (station_ids_known(station, defs)) return false;
    WARN_PRINT(std::string(where) + ": station " + std::to_string(core::pack_entity_id(station.id)) + " ('" +
               station.squad_base_id + "') names an unknown definition, dropped");
    return true;
  });
  return ships + stations;
}

}  // namespace kest::client::world
