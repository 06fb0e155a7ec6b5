// Docking marks, the respawn wait and the respawn, projectile removal by
// packed fire id, and clearing the zone's content.
#pragma once

#include <cstdint>
#include <string>

#include "client/world/world_record.h"

namespace kest::client::world {

inline constexpr float kRespawnWait = 3.0f;

// Takes a docked player's ship out of the ship list, keeping the record, and
// hides its node (kept registered for the undock); the zone server's docking
// report and the bound mark_ship_docked both come here.
void remove_docked_ship(WorldRecord& world, std::uint64_t id);
// A player reported undocked: the ship kept at its dock rejoins the zone's
// ships at the reported pose (unless the zone already has a ship of that id,
// or it is the local player's, which undocks through request_undock) and its
// node moves there.
void restore_undocked_ship(WorldRecord& world, std::uint64_t id, float x, float y, float heading, float velocity);
// One step of the respawn wait, respawning when it ends.
void tick_respawn(WorldRecord& world, float dt);
// Removes the local ship, docks the player at a station and queues the
// docked report; with no station known (none docked at, none in the zone)
// it warns and leaves the ship as it is.
void request_respawn(WorldRecord& world);
// The name of the station the packed id names; "" when none.
std::string station_name(const WorldRecord& world, std::int64_t station_id);
// Removes the projectiles keyed by the unpacked id and the node registered
// under the packed id (which detonates when it can, else is freed).
void remove_projectile(WorldRecord& world, std::uint64_t fire_id);
void remove_projectile_node(WorldRecord& world, std::uint64_t fire_id);
// Empties the zone: the core state, the client block's zone part and every
// entity node. Account data, hangar, inboxes, requests and flags stay.
void clear_zone(WorldRecord& world);

}  // namespace kest::client::world
