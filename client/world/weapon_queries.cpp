/*
 * Builds by-value snapshots from the world's core state and definitions, so callers hold no
 * references into the simulation. Slot timers become readiness flags or remaining cooldowns, and
 * definition ids become display names. Lookups that may miss give an empty name, an empty optional
 * or a null node.
 */
#include "client/world/weapon_queries.h"

#include <algorithm>

#include "client/world/ship_queries.h"
#include "core/def/loadout.h"
#include "engine/core/error_macros.h"
#include "engine/scene/node_2d.h"

namespace kest::client::world {

namespace {

// Team 0 is hostile to everyone, itself included: 0 against 0 is hostile, 2 against 2 is not, 2
// against 3 is.
bool ships_hostile(std::uint8_t local_team, std::uint8_t target_team) {
  return local_team == 0 || target_team == 0 || local_team != target_team;
}

// Time left before the slot may be used again; a NaN difference gives 0.
float cooldown_left(float reload, float timer) {
  // Timers count up towards the reload time: reload 3 with timer 1 leaves 2, and timer 3.5 gives 0
  // rather than -0.5.
  const float left = reload - timer;
  return left > 0.0f ? left : 0.0f;
}

// A null `warning_kind` makes a miss silent; either way the caller gets an empty name and the slot
// keeps its row.
template <class Find>
std::string display_name(Find find, const std::string& id, const char* warning_kind) {
  if (const auto* def = find(id)) return def->name;
  if (warning_kind != nullptr) WARN_PRINT(std::string(warning_kind) + " def '" + id + "' not found in registry");
  return {};
}

std::vector<GunReadiness> gun_states(const WorldRecord& world, const std::vector<core::GunSlot>& slots,
                                     const char* warning_kind) {
  std::vector<GunReadiness> states;
  states.reserve(slots.size());
  for (const core::GunSlot& slot : slots) {
    states.push_back(
        {display_name([&](const std::string& id) { return world.defs.find_gun(id); }, slot.def_id, warning_kind),
         slot.timer >= slot.reload});
  }
  return states;
}

}  // namespace

std::optional<TargetInfo> target_info(const WorldRecord& world, std::int64_t id) {
  const auto local_id = world.client_state.local_player_id;
  // Ships are searched before stations, so a ship wins if both match the id.
  if (const core::Ship* ship = world.game_state.ship_by_id(static_cast<std::uint64_t>(id))) {
    // Without a local ship there is no team to compare, so the target is reported as not hostile.
    const core::Ship* own = local_ship(world);
    return TargetInfo{ship->name,
                      ship->team,
                      ship->x,
                      ship->y,
                      ship->shield,
                      ship->structure,
                      own != nullptr && ships_hostile(own->team, ship->team)};
  }
  if (const core::Station* station = world.game_state.station_by_id(static_cast<std::uint32_t>(id))) {
    // A station's hostility comes only from its kill-on-sight list; its team is not compared.
    const bool kill_on_sight =
        local_id && std::ranges::find(station->kill_on_sight, *local_id) != station->kill_on_sight.end();
    return TargetInfo{station->name,   station->team,      station->x,   station->y,
                      station->shield, station->structure, kill_on_sight};
  }
  return std::nullopt;
}

std::optional<WeaponsSnapshot> local_weapons_snapshot(const WorldRecord& world) {
  const core::Ship* ship = local_ship(world);
  if (ship == nullptr) return std::nullopt;
  WeaponsSnapshot weapons;
  weapons.guns = gun_states(world, ship->guns, "Gun");
  weapons.turrets = gun_states(world, ship->turrets, "Turret gun");
  const core::ShipDef* hull = world.defs.find_ship(ship->ship_def_id);
  for (const core::MissileBank& bank : ship->missile_banks) {
    std::uint32_t max_quantity = 0;
    if (hull != nullptr) {
      // Integer division drops the remainder: capacity 10 over 4 banks shows 2 each. The test
      // keeps a hull with no banks from dividing by zero.
      max_quantity = hull->missile_banks > 0 ? hull->missile_capacity / hull->missile_banks : 0u;
    } else {
      // The bank is still listed, with a maximum of 0, and the warning repeats for each bank on
      // every call.
      WARN_PRINT("Ship def '" + ship->ship_def_id + "' not found for missile max quantity lookup");
    }
    const float left = cooldown_left(bank.reload, bank.timer);
    weapons.missiles.push_back(
        {display_name([&](const std::string& id) { return world.defs.find_missile(id); }, bank.def_id, "Missile"),
         bank.ammo, max_quantity, left, left <= 0.0f});
  }
  for (const core::SpecialSlot& slot : ship->specials) {
    const float left = cooldown_left(slot.reload, slot.timer);
    // Passes the full reload time beside the time left, so a reader can work out the elapsed
    // share. An unknown special gets an empty name without a warning.
    weapons.specials.push_back(
        {display_name([&](const std::string& id) { return world.defs.find_special(id); }, slot.def_id, nullptr),
         slot.charges, slot.max_charges, left, slot.reload, left <= 0.0f});
  }
  return weapons;
}

ShipDefStats ship_def_stats(const WorldRecord& world, const std::string& ship_def_id) {
  const core::ShipDef& ship = world.defs.get_ship(ship_def_id);
  // Shield and energy figures come from the best loadout for the hull, not from what a player has
  // fitted; structure and speed come from the hull itself.
  const core::ShipLoadout best = core::ShipLoadout::best_for_ship(world.defs, ship_def_id);
  return ShipDefStats{world.defs.get_shield(best.shield_id).capacity, ship.max_structure,
                      world.defs.get_capacitor(best.capacitor_id).capacity, ship.max_speed};
}

// Null when there is no local player, so callers must check before use.
godot::Node2D* local_ship_node(const WorldRecord& world) {
  const auto local_id = world.client_state.local_player_id;
  return local_id ? world.ship_nodes.get<godot::Node2D>(*local_id) : nullptr;
}

}  // namespace kest::client::world
