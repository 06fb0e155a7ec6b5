#include "client/net/bridge_links.h"

#include "client/world/autoload_links.h"

namespace kest::client::net {

KestAuthBridge* find_auth_bridge(const godot::Node& node) {
  return godot::Object::cast_to<KestAuthBridge>(world::autoload(node, "AuthBridge"));
}

KestGameBridge* find_game_bridge(const godot::Node& node) {
  return godot::Object::cast_to<KestGameBridge>(world::autoload(node, "GameBridge"));
}

KestClockSync* find_clock_sync(const godot::Node& node) {
  return godot::Object::cast_to<KestClockSync>(world::autoload(node, "ClockSync"));
}

}  // namespace kest::client::net
