/*
 * Refits a ship in place from a set of definition ids. The whole fitting is checked before
 * anything is written, then the ids are set, the ship is reset at its current pose, and its weapon
 * and special slots are rebuilt from the new hull. A loadout received from the server takes the
 * same path once it is turned into a fitting.
 */
#include "client/world/equip.h"

#include "engine/core/error_macros.h"

namespace kest::client::world {

namespace {

// The first id of the fitting that the registry does not know, or none.
std::optional<std::string> unknown_id(const core::DefRegistry& defs, const ShipFitting& fitting) {
  // Ship, shield, capacitor and generator are required, so an empty id is looked up like any
  // other. It comes back as a present but empty string, which still counts as unknown. Gun and
  // missile may be empty, meaning none is named.
  if (defs.find_ship(fitting.ship_def_id) == nullptr) return fitting.ship_def_id;
  if (defs.find_shield(fitting.shield_id) == nullptr) return fitting.shield_id;
  if (defs.find_capacitor(fitting.capacitor_id) == nullptr) return fitting.capacitor_id;
  if (defs.find_generator(fitting.generator_id) == nullptr) return fitting.generator_id;
  if (!fitting.gun_id.empty() && defs.find_gun(fitting.gun_id) == nullptr) return fitting.gun_id;
  if (!fitting.missile_id.empty() && defs.find_missile(fitting.missile_id) == nullptr) return fitting.missile_id;
  for (const std::string& special : fitting.specials) {
    if (defs.find_special(special) == nullptr) return special;
  }
  return std::nullopt;
}

std::vector<core::GunSlot> gun_slots(const std::vector<core::MountPoint>& mounts, const std::string& gun_id) {
  std::vector<core::GunSlot> slots;
  slots.reserve(mounts.size());
  // Each mount gets a slot at its own offset, all with the same gun. An empty gun id still yields
  // one slot per mount.
  for (const core::MountPoint& mount : mounts) slots.push_back(core::GunSlot{gun_id, mount.x, mount.y, 999.0f, 0.0f});
  return slots;
}

}  // namespace

bool equip_ship(WorldRecord& world, std::uint64_t id, const ShipFitting& fitting) {
  core::Ship* ship = world.game_state.ship_by_id(id);
  if (ship == nullptr) return false;
  // Checked before the first write, so a refused fitting leaves the ship as it was and the
  // registry lookups below can rely on known ids.
  if (const auto unknown = unknown_id(world.defs, fitting)) {
    WARN_PRINT("equip_ship: unknown definition \"" + *unknown + "\" for ship " + std::to_string(id) + ", refused");
    return false;
  }
  const float x = ship->x;
  const float y = ship->y;
  const float heading = ship->heading;
  ship->ship_def_id = fitting.ship_def_id;
  ship->shield_id = fitting.shield_id;
  ship->capacitor_id = fitting.capacitor_id;
  ship->generator_id = fitting.generator_id;
  // The reset receives the registry but no ids, so the new ids have to be on the ship before this
  // call.
  ship->reset_at(world.defs, x, y, heading);

  const core::ShipDef& def = world.defs.get_ship(fitting.ship_def_id);
  ship->guns = gun_slots(def.gun_mounts, fitting.gun_id);
  ship->turrets = gun_slots(def.turret_mounts, fitting.gun_id);
  ship->missile_banks.clear();
  for (std::uint32_t bank = 0; bank < def.missile_banks; ++bank) {
    // Whole-number division: a capacity of 10 over 3 banks loads 3 into each. With no banks the
    // loop body never runs, so there is no division by zero.
    const std::uint32_t ammo = std::uint32_t{def.missile_capacity} / def.missile_banks;
    ship->missile_banks.push_back(core::MissileBank{fitting.missile_id, ammo, 999.0f, 0.0f});
  }
  ship->specials.clear();
  for (const std::string& special_id : fitting.specials) {
    const core::SpecialDef& special = world.defs.get_special(special_id);
    const std::uint32_t charges = special.fitted_charges();
    ship->specials.push_back(core::SpecialSlot{special_id, special.kind, charges, charges, 999.0f, 0.0f});
  }
  // Set after the reset, so the ship ends with the full capacity of its new modules whatever the
  // reset wrote.
  ship->shield = world.defs.get_shield(fitting.shield_id).capacity;
  ship->energy = world.defs.get_capacitor(fitting.capacitor_id).capacity;
  return true;
}

void apply_server_loadout(WorldRecord& world) {
  const auto local_id = world.client_state.local_player_id;
  // While the local id is unknown the loadout stays pending, and a later call can still apply it.
  if (!local_id || !world.server_loadout) return;
  const core::ShipLoadout loadout = std::move(*world.server_loadout);
  // Cleared before equipping, so a loadout is tried once even if equip_ship refuses it. From then
  // on launch_definition no longer finds it as a fallback.
  world.server_loadout.reset();
  // A fitting carries one gun and one missile id, so the first of each list stands for all mounts
  // and banks: guns a and b fit a everywhere.
  ShipFitting fitting{loadout.ship_def_id, loadout.shield_id, loadout.capacitor_id, loadout.generator_id,
                      loadout.guns.empty() ? std::string() : loadout.guns.front(),
                      loadout.missiles.empty() ? std::string() : loadout.missiles.front().def_id, {}};
  for (const core::SlotData& special : loadout.specials) fitting.specials.push_back(special.def_id);
  equip_ship(world, *local_id, fitting);
}

}  // namespace kest::client::world
