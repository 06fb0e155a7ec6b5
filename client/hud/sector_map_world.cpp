#include "client/hud/sector_map_world.h"

namespace kest::client::hud {

void with_map_world(const godot::Node&, const std::function<void(const MapWorld*)>& body) { body(nullptr); }

}  // namespace kest::client::hud
