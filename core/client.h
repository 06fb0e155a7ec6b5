#pragma once

// The client world's record of the local player and the questions it asks
// the core while it turns a tick's events into messages and draws ships:
// did the local player cause this, and how visible is this ship to it. Also
// the interface through which station happenings reach the station visuals.

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/state/game_state.h"
#include "core/state/ids.h"
#include "core/state/ship.h"
#include "core/util/seeded_hash.h"

namespace kest::core {

struct ClientState {
  // The local player's ship id; set by the world together with SimConfig's.
  std::optional<std::uint64_t> local_player_id;
  // PackedEntityIds of what the local simulation fired for the local player
  // and the server has not echoed yet.
  SeededSet<PackedEntityId> local_fire_ids;
  // Kept for the world's frame step; -1 at construction and after a clear.
  std::int64_t counter = -1;
  // Seconds accumulated towards the next position message.
  float position_send_accumulator = 0.0f;

  // Restores what clearing the zone state resets: the fire-id set and the
  // counter.
  void clear_zone() {
    local_fire_ids.clear();
    counter = -1;
  }
};

// The opacity at which the world draws a ship: 1.0 fully seen, 0.4 seen
// through a cloak, 0.0 not seen.
struct ShipVisibility {
  bool visible = false;
  float alpha = 0.0f;
  bool operator==(const ShipVisibility&) const = default;
};

// Whether `owner` is the local player's ship or one of its drones.
bool owner_is_local_player(std::span<const Ship> ships, std::optional<std::uint64_t> local,
                           const CombatId& owner);
bool owner_is_local_player(const GameState& state, const ClientState& client,
                           const CombatId& owner);

// Whether the projectile keyed `fire_id` is still in the state and was fired
// by the local player.
bool projectile_is_local(const GameState& state, std::optional<std::uint64_t> local,
                         const FireId& fire_id);
bool projectile_is_local(const GameState& state, const ClientState& client, const FireId& fire_id);

// How the local player sees `ship`: its own ship and drones fully, a cloaked
// teammate through the cloak, a cloaked other ship only with a running
// detector. Stealth plays no part.
ShipVisibility ship_visibility(const Ship& ship, bool has_local, std::uint64_t local_id,
                               std::span<const Ship> ships);

// Station happenings as the station visuals receive them; each operation
// takes the station's PackedEntityId first. Bound at compile time.
template <class T>
concept StationEvents = requires(T& events, PackedEntityId station, std::uint64_t new_team,
                                 double heading, const std::vector<std::uint64_t>& player_ids) {
  events.on_captured(station, new_team);
  events.on_hit(station);
  events.on_destroyed(station);
  events.on_turret_fired(station, heading);
  events.on_kill_on_sight_changed(station, player_ids);
};

}  // namespace kest::core
