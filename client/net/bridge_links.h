// The nodes the socket serves beside the world, found each time as children
// of the scene root: "AuthBridge", "GameBridge" and "ClockSync". Null when the node is not in a tree, the
// root has no such child, or the child is of another class.
#pragma once

#include "client/net/auth_bridge.h"
#include "client/net/clock_sync.h"
#include "client/net/game_bridge.h"
#include "engine/scene/node.h"

namespace kest::client::net {

KestAuthBridge* find_auth_bridge(const godot::Node& node);
KestGameBridge* find_game_bridge(const godot::Node& node);
KestClockSync* find_clock_sync(const godot::Node& node);

}  // namespace kest::client::net
