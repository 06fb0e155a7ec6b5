// Emptying and replacing the zone's content: the zone reset that the
// zone-info message starts, the map size, and applying a world snapshot,
// which replaces the core state and rebuilds the ship, projectile and debris
// nodes. Account data, hangar, inboxes, requests and the local player stay.
#pragma once

#include <cstdint>
#include <span>

#include "client/world/world_record.h"

namespace kest::client::world {

// A size that is not finite or not above 0 is refused with a warning and the
// previous size stays.
void set_map_size(WorldRecord& world, float size);
// Clears the zone, then takes the larger of the zone's width and height (a
// NaN operand ignored) as the map size.
void reset_zone(WorldRecord& world, float width, float height);
// A snapshot that does not decode changes nothing. `world_node` is the parent
// of the debris nodes.
void apply_snapshot(WorldRecord& world, godot::Node& world_node, std::span<const std::uint8_t> bytes);

}  // namespace kest::client::world
