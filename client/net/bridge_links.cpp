#include "client/net/bridge_links.h"

#include "client/world/autoload_links.h"

namespace kest::client::net {

KestGameBridge* find_game_bridge(const godot::Node& node) {
  return godot::Object::cast_to<KestGameBridge>(world::autoload(node, "GameBridge"));
}

}  // namespace kest::client::net
