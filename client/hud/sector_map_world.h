// The sector map's road to the client world: the "World" autoload under the
// scene tree's root, read afresh on each use.
#pragma once

#include <functional>

#include "client/hud/map_canvas.h"
#include "engine/scene/node.h"

namespace kest::client::hud {

// Calls `body` with what the map reads of the world, or with null when
// `from` is outside a tree or the root has no "World" client world.
void with_map_world(const godot::Node& from, const std::function<void(const MapWorld*)>& body);

}  // namespace kest::client::hud
