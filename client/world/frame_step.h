// The world's physics frame: mouse aim, the dock and debug keys, then the
// local simulation step around the core's tick (clock, input, drones, the
// tick and its events, node sync, the position report), and finally the
// projectile nodes whose projectiles are gone are freed.
#pragma once

#include "client/world/world_record.h"

namespace kest::client::world {

// Seconds between two position reports of the local ship.
inline constexpr float kPositionReportInterval = 0.05f;

// `world_node` is the world's own node (its tree, viewport and frame time).
void physics_process(WorldRecord& world, godot::Node& world_node, double delta);
// Gives the mark of the projectile registry entries whose projectiles it
// moved (retire_unmarked_projectile_nodes).
std::uint32_t simulate_frame(WorldRecord& world, const godot::Node& world_node, float delta);

}  // namespace kest::client::world
