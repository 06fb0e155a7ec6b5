#pragma once

// The fitting of one ship, as it travels between the zone server, the hangar
// and the game core, and the two default fittings of a ship definition.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kest::core {

class DefRegistry;

// One missile bank (ammunition), special device (charges) or cargo stack
// (units).
struct SlotData {
  std::string def_id{};
  std::uint32_t quantity = 0;

  bool operator==(const SlotData&) const = default;
};

// A loadout may name definitions the registry does not hold; its users
// decide how to treat them (see `all_ids_known`).
struct ShipLoadout {
  std::string ship_def_id{};
  std::string shield_id{};
  std::string capacitor_id{};
  std::string generator_id{};
  std::vector<std::string> guns{};     // one per forward gun slot; "" is an empty slot
  std::vector<std::string> turrets{};  // one per turret; "" is an empty turret
  std::vector<SlotData> missiles{};    // one per missile bank
  std::vector<SlotData> specials{};    // one per special device
  std::vector<SlotData> cargo{};       // one per cargo stack

  // The strongest modules the ship definition allows (`best`) or the
  // cheapest of every kind. The ship definition id must be in the registry
  // (check ids from outside with `DefRegistry::find_ship` first).
  static ShipLoadout default_for_ship(const DefRegistry& registry, std::string_view ship_def_id,
                                      bool best);
  static ShipLoadout best_for_ship(const DefRegistry& registry, std::string_view ship_def_id);
  static ShipLoadout starter_for_ship(const DefRegistry& registry, std::string_view ship_def_id);

  // Whether every definition the loadout names is in the registry: the ship,
  // shield, capacitor and generator, every non-empty gun and turret id, and
  // every non-empty missile bank and special id. Cargo is not checked. A
  // loadout from outside that passes can be built into a ship and priced.
  bool all_ids_known(const DefRegistry& registry) const;

  bool operator==(const ShipLoadout&) const = default;
};

}  // namespace kest::core
