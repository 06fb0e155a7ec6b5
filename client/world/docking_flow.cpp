/*
 * Carries the local player through docking and undocking by changing the world record and queueing
 * a report for each step. Docking discards the flying ship and remembers the station; undocking
 * picks a spawn point and a ship definition, builds a new ship and then forgets the station. The
 * sign of docked_station is the shared state: negative means flying, and undocking is refused
 * then.
 */
#include "client/world/docking_flow.h"

#include <cmath>
#include <numbers>
#include <string>

#include "client/world/docking.h"
#include "client/world/hangar.h"
#include "client/world/player_registry.h"
#include "client/world/ship_nodes.h"
#include "engine/core/error_macros.h"
#include "engine/core/utility_functions.h"
#include "engine/scene/node_2d.h"

namespace kest::client::world {

namespace {

constexpr float kFallbackSpawn = 7000.0f;
constexpr const char* kFallbackShipDef = "human_hornet";

std::uint64_t local_id_or_zero(const WorldRecord& world) { return world.client_state.local_player_id.value_or(0); }

godot::Vector2 undock_point(const WorldRecord& world) {
  if (const auto* station = world.station_nodes.get<godot::Node2D>(static_cast<std::uint64_t>(world.docked_station))) {
    const godot::Vector2 at = station->get_position();
    // The angle covers a full turn and the distance is fixed, so ships appear on a circle around
    // the station: at (1000, 500), angle 0 gives (1200, 500).
    const float angle = static_cast<float>(godot::UtilityFunctions::randf()) * 6.2831855f;
    return godot::Vector2(at.x + kUndockSpawnDistance * std::cos(angle), at.y + kUndockSpawnDistance * std::sin(angle));
  }
  WARN_PRINT("undock: station " + std::to_string(world.docked_station) +
             " not found, using fallback position (7000, 7000)");
  return godot::Vector2(kFallbackSpawn, kFallbackSpawn);
}

std::string launch_definition(const WorldRecord& world, const std::string& previous) {
  const std::uint8_t slot = world.selected_slot;
  // The sources are tried in order: selected hangar slot, definition of the ship still listed,
  // pending server loadout, built-in default. The range check must come first because the slot
  // number indexes the array.
  if (slot < kHangarSlots && world.hangar.ship_defs[slot]) return *world.hangar.ship_defs[slot];
  if (!previous.empty()) return previous;
  const std::string fallback = world.server_loadout ? world.server_loadout->ship_def_id : kFallbackShipDef;
  WARN_PRINT("undock: no ship in hangar slot " + std::to_string(slot) + ", falling back to '" + fallback + "'");
  return fallback;
}

// The local check comes first, so the player's own id is Local whatever the id test for AI ships
// would say.
core::ShipOrigin kind_of(const WorldRecord& world, std::uint64_t id) {
  if (is_local_player(world, id)) return core::ShipOrigin::Local;
  return is_ai_ship_id(id) ? core::ShipOrigin::Ai : core::ShipOrigin::Remote;
}

}  // namespace

void dock_at(WorldRecord& world, std::int64_t station_id) {
  if (station_id < 0) {
    WARN_PRINT("dock_at: station id " + std::to_string(station_id) + " names no station, not docked");
    return;
  }
  world.docked_station = station_id;
  const std::uint64_t pid = local_id_or_zero(world);
  // The removed record is not kept, unlike in remove_docked_ship, because request_undock builds a
  // fresh ship.
  world.game_state.remove_ship(pid);
  hide_docked_ship_node(world.ship_nodes, pid);
  world.requests.emplace_back(world_request::Docked{pid, station_name(world, station_id)});
}

void request_undock(WorldRecord& world) {
  if (world.docked_station < 0) {
    WARN_PRINT("request_undock: not docked (station_id=" + std::to_string(world.docked_station) + ")");
    return;
  }
  godot::print(godot::String("[undock] request_undock: station_id=" + std::to_string(world.docked_station) +
                             " account_team=" + std::to_string(world.local_team)));
  const std::uint64_t pid = local_id_or_zero(world);
  const godot::Vector2 at = undock_point(world);
  const core::Ship* previous_ship = world.game_state.ship_by_id(pid);
  // Copied out as text, because a pointer into the ship list may dangle once add_ai_ship changes
  // that list.
  const std::string previous = previous_ship != nullptr ? previous_ship->ship_def_id : std::string();
  const std::string launch = launch_definition(world, previous);
  // A launch that cannot be built (unknown definition) leaves the player docked.
  if (!add_ai_ship(world, NewShip{pid, player_name(world, pid), static_cast<std::uint8_t>(world.local_team), launch,
                                  kind_of(world, pid), std::nullopt, hangar_loadout(world, world.selected_slot), at.x,
                                  at.y, kUndockShieldSeconds})) {
    return;
  }
  mark_ship_node_undocked(world.ship_nodes, pid, at.x, at.y, 0.0f, 0.0f);
  // The ship change is queued ahead of the undock report. It needs a ship that was still listed
  // under this id with another definition; right after dock_at there is none, so only the undock
  // report is queued.
  if (!previous.empty() && previous != launch) world.requests.emplace_back(world_request::ShipChange{pid, launch});
  world.requests.emplace_back(world_request::Undocked{pid, at.x, at.y, 0.0f, 0.0f});
  // Cleared last, since undock_point reads the station id and a failed launch must leave it in
  // place.
  world.docked_station = -1;
}

}  // namespace kest::client::world
