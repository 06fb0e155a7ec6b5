/*
 * Finds three autoload nodes by fixed name and class. Each call looks again, so no pointer is kept
 * that could outlive its node.
 */
#include "client/net/bridge_links.h"

#include "client/autoload.h"

namespace kest::client::net {

KestAuthBridge* find_auth_bridge(const godot::Node& node) { return autoload_as<KestAuthBridge>(node, "AuthBridge"); }

KestGameBridge* find_game_bridge(const godot::Node& node) { return autoload_as<KestGameBridge>(node, "GameBridge"); }

KestClockSync* find_clock_sync(const godot::Node& node) { return autoload_as<KestClockSync>(node, "ClockSync"); }

}  // namespace kest::client::net
