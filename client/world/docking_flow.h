// Docking and undocking of the local player: docking takes the ship out of
// the core state and hides its node; undocking builds the ship anew from the
// active hangar slot next to the station and shows the node again. Both tell
// the zone server through the request queue.
#pragma once

#include <cstdint>

#include "client/world/world_record.h"

namespace kest::client::world {

inline constexpr float kUndockSpawnDistance = 200.0f;
inline constexpr float kUndockShieldSeconds = 5.0f;

// A negative station id names no station: the call is refused with a warning,
// so the player is never left without a ship and without a station.
void dock_at(WorldRecord& world, std::int64_t station_id);
void request_undock(WorldRecord& world);

}  // namespace kest::client::world
