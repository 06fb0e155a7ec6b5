// The hangar cache: four slots of ship, fitting and cargo, filled at login
// and rewritten only by the zone server's replies. Slot and index arguments
// from scripts and the wire are checked at every use; anything out of range
// gives the neutral value or changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/world/world_record.h"
#include "core/def/defs.h"

namespace kest::client::world {

// The slot index when `slot` (read as unsigned) names one of the four slots.
std::optional<std::size_t> hangar_slot_index(std::uint64_t slot);

// Queries.
std::string hangar_ship_def_at(const HangarLists& hangar, std::uint64_t slot);
std::string hangar_ship_name_at(const WorldRecord& world, std::uint64_t slot);
// The slot's ship definition; none when the slot is out of range, empty or
// names an unknown ship.
const core::ShipDef* hangar_ship_def(const WorldRecord& world, std::uint64_t slot);
std::string hangar_single_module_at(const std::array<std::string, kHangarSlots>& list, std::uint64_t slot);
std::string hangar_listed_module_at(const std::array<std::vector<std::string>, kHangarSlots>& lists, std::uint64_t slot,
                                    std::uint64_t index);
template <class T>
std::int64_t hangar_list_size(const std::array<std::vector<T>, kHangarSlots>& lists, std::uint64_t slot) {
  const auto index = hangar_slot_index(slot);
  return index ? static_cast<std::int64_t>(lists[*index].size()) : 0;
}
std::string hangar_missile_bank_at(const HangarLists& hangar, std::uint64_t slot, std::uint64_t bank);
std::int64_t hangar_cargo_qty(const HangarLists& hangar, std::uint64_t slot, std::string_view def_id);
std::int64_t hangar_cargo_total(const HangarLists& hangar, std::uint64_t slot);
std::vector<std::string> hangar_cargo_dump(const WorldRecord& world, std::uint64_t slot);

// A hangar slot's loadout; none for an out-of-range or empty slot.
std::optional<core::ShipLoadout> hangar_loadout(const WorldRecord& world, std::uint64_t slot);

// Updates from the zone server's replies.
void set_hangar_slot_loadout(WorldRecord& world, std::uint8_t slot, const core::ShipLoadout& loadout);
void apply_hangar_update(WorldRecord& world, const PendingReply& reply);
void apply_module_slot_update(WorldRecord& world, std::uint8_t slot, std::string_view module_type,
                              std::vector<std::string> ids);
void set_hangar_slot_cargo(WorldRecord& world, std::uint8_t slot, std::vector<core::SlotData> stacks);

// What the ship-purchase and hangar screens show of one ship definition.
struct ShipOffer {
  std::string def_id;
  std::string name;
  std::uint64_t cost = 0;
  std::uint8_t hard_points = 0;
  float rotation = 0.0f;
  float max_speed = 0.0f;
  float aft_speed = 0.0f;
  float acceleration = 0.0f;
  float max_structure = 0.0f;
  std::uint16_t max_cargo = 0;
  std::uint8_t turrets = 0;
  std::string top_weapon;
  float max_shield = 0.0f;
  float max_energy = 0.0f;
  float max_charge_rate = 0.0f;
  std::uint8_t capital = 0;
  std::uint8_t for_sale = 0;
  bool operator==(const ShipOffer&) const = default;
};
ShipOffer ship_offer(const core::DefRegistry& defs, const core::ShipDef& def);
// One offer per ship for sale, in the registry's (unordered) iteration order.
std::vector<ShipOffer> ship_catalog(const core::DefRegistry& defs);

}  // namespace kest::client::world
