// Docking marks, the respawn wait and the respawn, projectile removal by
// packed fire id, and clearing the zone's content.
#pragma once

#include <cstdint>
#include <string>

#include "client/world/world_record.h"

namespace kest::client::world {

inline constexpr float kRespawnWait = 3.0f;

// Takes another player's docked ship out of the ship list and hides its node.
void mark_ship_docked(WorldRecord& world, std::uint64_t id);
// One step of the respawn wait, respawning when it ends.
void tick_respawn(WorldRecord& world, float dt);
// Removes the local ship, docks the player at a station and queues the
// docked report.
void request_respawn(WorldRecord& world);
// The squad-base id of the station the packed id names; "" when none.
std::string station_name(const WorldRecord& world, std::int64_t station_id);
// Removes the projectiles keyed by the unpacked id and the node registered
// under the packed id (which detonates when it can, else is freed).
void remove_projectile(WorldRecord& world, std::uint64_t fire_id);
void remove_projectile_node(WorldRecord& world, std::uint64_t fire_id);
// Empties the zone: the core state, the client block's zone part and every
// entity node. Account data, hangar, inboxes, requests and flags stay.
void clear_zone(WorldRecord& world);

}  // namespace kest::client::world
