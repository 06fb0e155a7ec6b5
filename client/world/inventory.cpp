/*
 * Answers what is fitted in a hangar slot and what lies unfitted in the inventory, and turns a
 * module change into a series of queued requests. Installing and uninstalling read the hangar
 * cache to learn which module leaves its place, but they alter neither cache; they only append to
 * the world's request queue, where order matters. The inventory lists and the funds are
 * overwritten together when new values are handed in.
 */
#include "client/world/inventory.h"

#include <algorithm>
#include <utility>

#include "client/world/hangar.h"

namespace kest::client::world {

namespace {

// Null means no list was ever stored for the type, which the callers treat like an empty list. The
// pointer leads into the map, so it must not be kept across an inventory update.
const std::vector<std::string>* inventory_list(const WorldRecord& world, std::string_view module_type) {
  const auto found = world.module_inventory.find(module_type);
  return found == world.module_inventory.end() ? nullptr : &found->second;
}

}  // namespace

std::string installed_module_at(const HangarLists& hangar, std::uint64_t hangar_slot, std::string_view module_type,
                                std::uint64_t module_slot) {
  // Checked once here because the missile and single-module branches index their arrays directly.
  // The single types ignore module_slot: a shield is found under module slot 7 as well as 0.
  const auto slot = hangar_slot_index(hangar_slot);
  if (!slot) return {};
  if (module_type == "gun") return hangar_listed_module_at(hangar.guns, hangar_slot, module_slot);
  if (module_type == "turret") return hangar_listed_module_at(hangar.turrets, hangar_slot, module_slot);
  if (module_type == "special") return hangar_listed_module_at(hangar.specials, hangar_slot, module_slot);
  if (module_type == "missile") {
    const auto& banks = hangar.missile_banks[*slot];
    return module_slot < banks.size() ? banks[module_slot].def_id : std::string();
  }
  if (module_type == "shield") return hangar.shields[*slot];
  if (module_type == "capacitor") return hangar.capacitors[*slot];
  if (module_type == "generator") return hangar.generators[*slot];
  return {};
}

void install_module(WorldRecord& world, std::int64_t hangar_slot, std::string module_type, std::int64_t module_slot,
                    std::string def_id) {
  // Read before anything is queued, since the sale needs the id of the module now in place. With
  // g1 fitted and g2 chosen, the queue receives buy g2, equip g2, sell g1.
  std::string displaced = installed_module_at(world.hangar, static_cast<std::uint64_t>(hangar_slot), module_type,
                                              static_cast<std::uint64_t>(module_slot));
  world.requests.emplace_back(world_request::BuyModule{module_type, def_id});
  world.requests.emplace_back(world_request::EquipModule{static_cast<std::uint8_t>(hangar_slot), module_type,
                                                         static_cast<std::uint32_t>(module_slot), std::move(def_id)});
  // The sale comes last because the old module occupies its place until the equip request is
  // carried out. The type is moved only here, after the earlier requests took copies.
  if (!displaced.empty()) {
    world.requests.emplace_back(world_request::SellModule{std::move(module_type), std::move(displaced)});
  }
}

void uninstall_module(WorldRecord& world, std::int64_t hangar_slot, std::string module_type, std::int64_t module_slot) {
  // The unequip request names only the place and the sale only the module, so the id has to be
  // looked up first.
  std::string installed = installed_module_at(world.hangar, static_cast<std::uint64_t>(hangar_slot), module_type,
                                              static_cast<std::uint64_t>(module_slot));
  if (installed.empty()) return;
  world.requests.emplace_back(world_request::UnequipModule{static_cast<std::uint8_t>(hangar_slot), module_type,
                                                           static_cast<std::uint32_t>(module_slot)});
  world.requests.emplace_back(world_request::SellModule{std::move(module_type), std::move(installed)});
}

void set_module_inventory(WorldRecord& world, std::string module_type, std::vector<std::string> ids,
                          std::int64_t funds) {
  // Overwrites the list already held for this type, where a plain insert would keep the old one;
  // other types are unaffected.
  world.module_inventory.insert_or_assign(std::move(module_type), std::move(ids));
  world.funds = funds;
}

std::int64_t module_inventory_count(const WorldRecord& world, std::string_view module_type) {
  const auto* list = inventory_list(world, module_type);
  return list == nullptr ? 0 : static_cast<std::int64_t>(list->size());
}

// Each unfitted module is its own entry, so duplicates count: g1, g1, g2 gives 2 for g1.
std::int64_t module_inventory_count_of(const WorldRecord& world, std::string_view module_type,
                                       std::string_view def_id) {
  const auto* list = inventory_list(world, module_type);
  return list == nullptr ? 0 : static_cast<std::int64_t>(std::ranges::count(*list, def_id));
}

// Ids are joined by commas with repeats kept, as in g1,g1,g2. A missing list and an empty one both
// give an empty string.
std::string gun_inventory_dump(const WorldRecord& world) {
  std::string joined;
  if (const auto* list = inventory_list(world, "gun")) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (i > 0) joined += ',';
      joined += (*list)[i];
    }
  }
  return joined;
}

std::vector<std::string> gun_inventory_dump_detailed(const WorldRecord& world) {
  std::vector<std::string> records;
  if (const auto* list = inventory_list(world, "gun")) {
    for (const std::string& id : *list) {
      const core::GunDef* gun = world.defs.find_gun(id);
      // An unknown gun gets question marks for name and tier, so each record still splits into
      // three tab-separated fields.
      records.push_back(gun != nullptr ? id + "\t" + gun->name + "\t" + std::to_string(gun->tier) : id + "\t?\t?");
    }
  }
  return records;
}

}  // namespace kest::client::world
