/*
 * Keeps the client's copy of each hangar slot's ship, modules and cargo, and turns it into text
 * records, loadouts and purchase offers. Readers and the slot writers pass their slot number
 * through one range check, then index parallel arrays that share that number. Updates replace
 * whole lists from reply data, so a list must not be referenced across an update. The purchase
 * offers are separate from the cache and are computed from the definition registry alone.
 */
#include "client/world/hangar.h"

#include <utility>

namespace kest::client::world {

// The single comparison also rejects negative numbers from signed callers: -1 converted to
// unsigned 64 bits becomes 18446744073709551615, far above the last slot, 3.
std::optional<std::size_t> hangar_slot_index(std::uint64_t slot) {
  if (slot >= kHangarSlots) return std::nullopt;
  return static_cast<std::size_t>(slot);
}

// Gives the stored id even if the registry has no such ship; an empty slot and a bad slot both
// give an empty string.
std::string hangar_ship_def_at(const HangarLists& hangar, std::uint64_t slot) {
  const auto index = hangar_slot_index(slot);
  if (!index || !hangar.ship_defs[*index]) return {};
  return *hangar.ship_defs[*index];
}

// The pointer refers to the registry's own definition and is not the caller's to free.
const core::ShipDef* hangar_ship_def(const WorldRecord& world, std::uint64_t slot) {
  const auto index = hangar_slot_index(slot);
  if (!index || !world.hangar.ship_defs[*index]) return nullptr;
  return world.defs.find_ship(*world.hangar.ship_defs[*index]);
}

// Falls back in steps: the definition's name, then the raw id when the ship is unknown, then an
// empty string when the slot is empty or out of range.
std::string hangar_ship_name_at(const WorldRecord& world, std::uint64_t slot) {
  if (const core::ShipDef* def = hangar_ship_def(world, slot)) return def->name;
  return hangar_ship_def_at(world.hangar, slot);
}

std::string hangar_single_module_at(const std::array<std::string, kHangarSlots>& list, std::uint64_t slot) {
  const auto index = hangar_slot_index(slot);
  return index ? list[*index] : std::string();
}

std::string hangar_listed_module_at(const std::array<std::vector<std::string>, kHangarSlots>& lists, std::uint64_t slot,
                                    std::uint64_t index) {
  const auto slot_index = hangar_slot_index(slot);
  // The slot is tested first because the size check already indexes the array with it.
  if (!slot_index || index >= lists[*slot_index].size()) return {};
  return lists[*slot_index][index];
}

std::string hangar_missile_bank_at(const HangarLists& hangar, std::uint64_t slot, std::uint64_t bank) {
  const auto index = hangar_slot_index(slot);
  if (!index || bank >= hangar.missile_banks[*index].size()) return {};
  const core::SlotData& entry = hangar.missile_banks[*index][bank];
  // The id and the quantity are separated by a tab, so a bank of 12 with id m1 gives m1, a tab and
  // 12.
  return entry.def_id + "\t" + std::to_string(entry.quantity);
}

// Stops at the first stack with this id; an id not carried gives 0, as does a bad slot.
std::int64_t hangar_cargo_qty(const HangarLists& hangar, std::uint64_t slot, std::string_view def_id) {
  const auto index = hangar_slot_index(slot);
  if (!index) return 0;
  for (const core::SlotData& stack : hangar.cargo[*index]) {
    if (stack.def_id == def_id) return stack.quantity;
  }
  return 0;
}

std::int64_t hangar_cargo_total(const HangarLists& hangar, std::uint64_t slot) {
  const auto index = hangar_slot_index(slot);
  if (!index) return 0;
  // Summed in 64 bits so that large stacks do not wrap: two stacks of 3000000000 add up to
  // 6000000000, which 32 bits cannot hold.
  std::uint64_t total = 0;
  for (const core::SlotData& stack : hangar.cargo[*index]) total += stack.quantity;
  return static_cast<std::int64_t>(total);
}

std::vector<std::string> hangar_cargo_dump(const WorldRecord& world, std::uint64_t slot) {
  std::vector<std::string> records;
  const auto index = hangar_slot_index(slot);
  if (!index) return records;
  for (const core::SlotData& stack : world.hangar.cargo[*index]) {
    const core::TradeGoodDef* good = world.defs.find_trade_good(stack.def_id);
    // Each record has three fields, id, name and quantity. A good missing from the registry
    // repeats its id as the name, so the field count stays the same for whoever splits the record.
    records.push_back(stack.def_id + "\t" + (good != nullptr ? good->name : stack.def_id) + "\t" +
                      std::to_string(stack.quantity));
  }
  return records;
}

// Builds an independent copy, so changing the result leaves the cache alone. A slot without a ship
// gives none even if module lists are still stored for it.
std::optional<core::ShipLoadout> hangar_loadout(const WorldRecord& world, std::uint64_t slot) {
  const auto index = hangar_slot_index(slot);
  if (!index || !world.hangar.ship_defs[*index]) return std::nullopt;
  const HangarLists& hangar = world.hangar;
  core::ShipLoadout loadout;
  loadout.ship_def_id = *hangar.ship_defs[*index];
  loadout.shield_id = hangar.shields[*index];
  loadout.capacitor_id = hangar.capacitors[*index];
  loadout.generator_id = hangar.generators[*index];
  loadout.guns = hangar.guns[*index];
  loadout.turrets = hangar.turrets[*index];
  loadout.missiles = hangar.missile_banks[*index];
  // The hangar keeps no charges: every special travels with the largest count.
  for (const std::string& special : hangar.specials[*index]) {
    loadout.specials.push_back(core::SlotData{special, 4294967295u});
  }
  loadout.cargo = hangar.cargo[*index];
  return loadout;
}

// The counterpart of hangar_loadout for the fitting alone: the slot's ship id and cargo are left
// untouched. Specials are reduced to their ids, so their counts are lost here and a later
// hangar_loadout fills in the largest count again.
void set_hangar_slot_loadout(WorldRecord& world, std::uint8_t slot, const core::ShipLoadout& loadout) {
  const auto index = hangar_slot_index(slot);
  if (!index) return;
  HangarLists& hangar = world.hangar;
  hangar.shields[*index] = loadout.shield_id;
  hangar.capacitors[*index] = loadout.capacitor_id;
  hangar.generators[*index] = loadout.generator_id;
  hangar.guns[*index] = loadout.guns;
  hangar.turrets[*index] = loadout.turrets;
  hangar.missile_banks[*index] = loadout.missiles;
  hangar.specials[*index].clear();
  for (const core::SlotData& special : loadout.specials) hangar.specials[*index].push_back(special.def_id);
}

// Bought and sold replies set the funds even when their slot is out of range, because the balance
// does not depend on the slot. Reply kinds not tested here change nothing.
void apply_hangar_update(WorldRecord& world, const PendingReply& reply) {
  HangarLists& hangar = world.hangar;
  if (const auto* bought = std::get_if<pending_reply::ShipBought>(&reply)) {
    if (const auto index = hangar_slot_index(bought->slot)) hangar.ship_defs[*index] = bought->ship_def_id;
    world.funds = bought->funds;
  } else if (const auto* sold = std::get_if<pending_reply::ShipSold>(&reply)) {
    if (const auto index = hangar_slot_index(sold->slot)) {
      hangar.ship_defs[*index].reset();
      hangar.shields[*index].clear();
      hangar.capacitors[*index].clear();
      hangar.generators[*index].clear();
      hangar.guns[*index].clear();
      hangar.turrets[*index].clear();
      hangar.missile_banks[*index].clear();
    }
    world.funds = sold->funds;
  } else if (const auto* swapped = std::get_if<pending_reply::SlotSwapped>(&reply)) {
    world.selected_slot = swapped->slot;
    world.funds = swapped->funds;
  }
}

// Takes the full list of ids for one module type and replaces what the slot held. For shield,
// capacitor and generator only the first id counts, and an empty list clears the place. An unknown
// type is ignored.
void apply_module_slot_update(WorldRecord& world, std::uint8_t slot, std::string_view module_type,
                              std::vector<std::string> ids) {
  const auto index = hangar_slot_index(slot);
  if (!index) return;
  HangarLists& hangar = world.hangar;
  // Moves the front id out of the list, so it may be called once at most; the exclusive branches
  // below see to that.
  const auto first_or_empty = [&ids] { return ids.empty() ? std::string() : std::move(ids.front()); };
  if (module_type == "gun") {
    hangar.guns[*index] = std::move(ids);
  } else if (module_type == "turret") {
    hangar.turrets[*index] = std::move(ids);
  } else if (module_type == "special") {
    hangar.specials[*index] = std::move(ids);
  } else if (module_type == "shield") {
    hangar.shields[*index] = first_or_empty();
  } else if (module_type == "capacitor") {
    hangar.capacitors[*index] = first_or_empty();
  } else if (module_type == "generator") {
    hangar.generators[*index] = first_or_empty();
  } else if (module_type == "missile") {
    // Ammunition stays with the bank's position, whatever now sits there.
    const std::vector<core::SlotData>& previous = hangar.missile_banks[*index];
    // Built apart from the stored list because the old quantities are still read from it. With old
    // quantities 10 and 4 and three new ids, the banks get 10, 4 and 0.
    std::vector<core::SlotData> banks;
    banks.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      banks.push_back(core::SlotData{std::move(ids[i]), i < previous.size() ? previous[i].quantity : 0u});
    }
    hangar.missile_banks[*index] = std::move(banks);
  }
}

// Replaces the slot's whole cargo and does not merge stacks; with a bad slot the stacks are
// discarded.
void set_hangar_slot_cargo(WorldRecord& world, std::uint8_t slot, std::vector<core::SlotData> stacks) {
  if (const auto index = hangar_slot_index(slot)) world.hangar.cargo[*index] = std::move(stacks);
}

// Mixes two fittings of the same ship: the cost is the price of the starter loadout, while the top
// weapon, shield, energy and charge rate come from the best one. The top weapon is the first gun
// of that best fitting and stays empty if there is no gun or its definition is unknown.
ShipOffer ship_offer(const core::DefRegistry& defs, const core::ShipDef& def) {
  const core::ShipLoadout best = core::ShipLoadout::best_for_ship(defs, def.id);
  ShipOffer offer;
  offer.def_id = def.id;
  offer.name = def.name;
  offer.cost = defs.loadout_price(core::ShipLoadout::starter_for_ship(defs, def.id));
  offer.hard_points = def.gun_slots;
  offer.rotation = def.turn_rate;
  offer.max_speed = def.max_speed;
  offer.aft_speed = def.afterburner_speed;
  offer.acceleration = def.acceleration;
  offer.max_structure = def.max_structure;
  offer.max_cargo = def.cargo_capacity;
  offer.turrets = def.turret_slots;
  if (!best.guns.empty()) {
    if (const core::GunDef* gun = defs.find_gun(best.guns.front())) offer.top_weapon = gun->name;
  }
  offer.max_shield = defs.get_shield(best.shield_id).capacity;
  offer.max_energy = defs.get_capacitor(best.capacitor_id).capacity;
  offer.max_charge_rate = defs.get_generator(best.generator_id).energy_per_second;
  offer.capital = def.capital;
  offer.for_sale = def.for_sale;
  return offer;
}

std::vector<ShipOffer> ship_catalog(const core::DefRegistry& defs) {
  std::vector<ShipOffer> offers;
  for (const auto& [id, def] : defs.iter_ships()) {
    // Only the exact value 1 lists a ship; any other value keeps it out of the catalog, though
    // ship_offer can still describe it.
    if (def.for_sale == 1) offers.push_back(ship_offer(defs, def));
  }
  return offers;
}

}  // namespace kest::client::world
