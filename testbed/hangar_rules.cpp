/*
 * Prices modules and moves them between a player's funds, inventory and ship, and adjusts cargo
 * stacks. Buying puts a module into the inventory and selling takes it out; equipping and
 * unequipping exchange ids between the inventory and a ship slot, which is first resolved from the
 * module type and slot number. A refusal comes back as an error reason before funds, modules or
 * cargo have changed.
 */
#include "testbed/hangar_rules.h"

#include <algorithm>
#include <functional>

#include "testbed/definitions.h"

namespace kest::testbed {
namespace {

using protocol::ErrorReason;

template <class Def>
std::optional<std::int64_t> cost_of(const Def* def) {
  // No definition means no price, which stays distinct from a price of 0.
  if (def == nullptr) return std::nullopt;
  return static_cast<std::int64_t>(def->cost);
}

// A missile bank holds this many rounds when a missile is fitted.
constexpr std::uint32_t missile_rounds = 4;

// The single-module kinds: their loadout field.
std::string* single_slot(core::ShipLoadout& ship, const std::string& module_type) {
  // The pointer leads into the ship itself, so writing through it fits the module. Null means a
  // list kind or an unknown type.
  if (module_type == "shield") return &ship.shield_id;
  if (module_type == "capacitor") return &ship.capacitor_id;
  if (module_type == "generator") return &ship.generator_id;
  return nullptr;
}

std::vector<std::string> ids_of(const std::vector<core::SlotData>& slots) {
  std::vector<std::string> ids;
  for (const auto& slot : slots) ids.push_back(slot.def_id);
  return ids;
}

std::vector<std::string> fitted(const core::ShipLoadout& ship, const std::string& module_type) {
  if (module_type == "gun") return ship.guns;
  if (module_type == "turret") return ship.turrets;
  if (module_type == "missile") return ids_of(ship.missiles);
  if (module_type == "special") return ids_of(ship.specials);
  if (module_type == "shield") return {ship.shield_id};
  if (module_type == "capacitor") return {ship.capacitor_id};
  // Any other type lands here too. The callers have already had the type accepted by slot_ref, so
  // for them it is a generator.
  return {ship.generator_id};
}

// The slot's current id, and a setter for it; none when out of range. Specials
// fill up to the ship definition's special slots.
struct SlotRef {
  // A copy, so it still holds the old id after `set` has run. The setter refers into the ship and
  // must not outlive it.
  std::string current;
  std::function<void(const std::string&)> set;
};

std::optional<SlotRef> slot_ref(core::ShipLoadout& ship, const std::string& module_type, std::uint32_t slot) {
  if (std::string* single = single_slot(ship, module_type)) {
    // These kinds have one slot, number 0.
    if (slot != 0) return std::nullopt;
    return SlotRef{*single, [single](const std::string& id) { *single = id; }};
  }
  if (module_type == "gun" || module_type == "turret") {
    auto& list = module_type == "gun" ? ship.guns : ship.turrets;
    // Guns and turrets can replace entries but not add any: the list's length is the number of
    // slots.
    if (slot >= list.size()) return std::nullopt;
    return SlotRef{list[slot], [&list, slot](const std::string& id) { list[slot] = id; }};
  }
  if (module_type == "missile" || module_type == "special") {
    auto& list = module_type == "missile" ? ship.missiles : ship.specials;
    const core::ShipDef* def = definitions().find_ship(ship.ship_def_id);
    // Missile banks are fixed by the list's length, while specials may grow to the definition's
    // count. An unknown ship definition allows no growth.
    const std::size_t capacity =
        module_type == "missile" ? list.size() : (def != nullptr ? std::size_t{def->special_slots} : 0);
    // The larger of the two keeps specials already fitted beyond the definition's count reachable.
    if (slot >= std::max(capacity, list.size())) return std::nullopt;
    const bool missile = module_type == "missile";
    return SlotRef{slot < list.size() ? list[slot].def_id : std::string(),
                   [&list, slot, missile](const std::string& id) {
                     // Specials are stored without trailing empties. With one fitted and three
                     // allowed, setting slot 2 grows the list to three and leaves slot 1 empty;
                     // clearing slot 2 then trims it back to one. Missile banks keep their length,
                     // and a cleared one holds 0 rounds.
                     if (list.size() <= slot) list.resize(slot + 1);
                     list[slot] = core::SlotData{id, id.empty() ? 0u : (missile ? missile_rounds : 1u)};
                     while (!list.empty() && list.back().def_id.empty() && !missile) list.pop_back();
                   }};
  }
  return std::nullopt;
}

bool take_one(std::vector<std::string>& owned, const std::string& def_id) {
  // Takes out the first match only, so further copies of the same module stay owned.
  const auto found = std::find(owned.begin(), owned.end(), def_id);
  if (found == owned.end()) return false;
  owned.erase(found);
  return true;
}

}  // namespace

std::optional<std::int64_t> module_price(const std::string& module_type, const std::string& def_id) {
  const auto& registry = definitions();
  // Turrets are priced from the gun definitions.
  if (module_type == "gun" || module_type == "turret") return cost_of(registry.find_gun(def_id));
  if (module_type == "missile") return cost_of(registry.find_missile(def_id));
  if (module_type == "special") return cost_of(registry.find_special(def_id));
  if (module_type == "shield") return cost_of(registry.find_shield(def_id));
  if (module_type == "capacitor") return cost_of(registry.find_capacitor(def_id));
  if (module_type == "generator") return cost_of(registry.find_generator(def_id));
  return std::nullopt;
}

std::expected<void, ErrorReason> buy_module(protocol::PlayerAccount& account, ModuleInventory& inventory,
                                            const std::string& module_type, const std::string& def_id) {
  const auto price = module_price(module_type, def_id);
  // An unknown type or id is reported as an invalid slot.
  if (!price) return std::unexpected(ErrorReason::InvalidSlot);
  if (account.funds < *price) return std::unexpected(ErrorReason::InsufficientFunds);
  account.funds -= *price;
  inventory[module_type].push_back(def_id);
  return {};
}

std::expected<void, ErrorReason> sell_module(protocol::PlayerAccount& account, ModuleInventory& inventory,
                                             const std::string& module_type, const std::string& def_id) {
  const auto price = module_price(module_type, def_id);
  // The price is checked first, so a module without one is not taken from the inventory.
  if (!price || !take_one(inventory[module_type], def_id)) return std::unexpected(ErrorReason::InvalidSlot);
  // Half the price, rounded down but at least 1: a cost of 75 returns 37, and a cost of 1 returns
  // 1.
  account.funds += std::max<std::int64_t>(*price / 2, 1);
  return {};
}

std::expected<std::vector<std::string>, ErrorReason> equip_module(core::ShipLoadout& ship, ModuleInventory& inventory,
                                                                  const std::string& module_type,
                                                                  std::uint32_t module_slot,
                                                                  const std::string& def_id) {
  auto slot = slot_ref(ship, module_type, module_slot);
  // The slot is checked before the module is taken, so a bad slot number doesn't cost the player
  // the module.
  if (!slot) return std::unexpected(ErrorReason::InvalidSlot);
  auto& owned = inventory[module_type];
  if (!take_one(owned, def_id)) return std::unexpected(ErrorReason::InvalidSlot);
  // The replaced module goes back to the inventory, so nothing is lost in the exchange. Fitting
  // the id that is already in the slot needs a second copy in the inventory.
  if (!slot->current.empty()) owned.push_back(slot->current);
  slot->set(def_id);
  return fitted(ship, module_type);
}

std::expected<std::vector<std::string>, ErrorReason> unequip_module(core::ShipLoadout& ship, ModuleInventory& inventory,
                                                                    const std::string& module_type,
                                                                    std::uint32_t module_slot) {
  auto slot = slot_ref(ship, module_type, module_slot);
  // Without this check an empty slot would put an empty id into the inventory.
  if (!slot || slot->current.empty()) return std::unexpected(ErrorReason::InvalidSlot);
  inventory[module_type].push_back(slot->current);
  slot->set("");
  return fitted(ship, module_type);
}

std::expected<void, ErrorReason> change_cargo(core::ShipLoadout& ship, const std::string& good, std::int64_t units) {
  auto stack = std::find_if(ship.cargo.begin(), ship.cargo.end(), [&](const auto& s) { return s.def_id == good; });
  // Held as a signed 64-bit number so that the sum can go below zero: 5 held and -8 units give -3,
  // which is refused. A good not in the hold counts as 0.
  const std::int64_t held = stack != ship.cargo.end() ? stack->quantity : 0;
  if (held + units < 0) return std::unexpected(ErrorReason::NotEnoughCargo);
  // Inserting may move the list's storage, so the iterator is taken anew from the result.
  if (stack == ship.cargo.end()) stack = ship.cargo.insert(ship.cargo.end(), core::SlotData{good, 0});
  stack->quantity = static_cast<std::uint32_t>(held + units);
  // An emptied stack is removed, as is one just inserted for a change of 0 units.
  if (stack->quantity == 0) ship.cargo.erase(stack);
  return {};
}

}  // namespace kest::testbed
