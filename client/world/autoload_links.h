// How the world reaches the "AuthBridge" and "ClockSync" autoloads, found by
// name under the scene root each time. The classes of those nodes live with
// the network channels; each installs the one call the world makes on it
// (sending an auth request, adding a clock sample). Until one is installed,
// or while the node is missing, the world's call is skipped silently.
#pragma once

#include <cstdint>

#include "engine/scene/node.h"
#include "protocol/auth_request.h"

namespace kest::client::world {

using AuthBridgeSend = void (*)(godot::Node& bridge, const protocol::AuthRequest& request);
using ClockSampleAdd = void (*)(godot::Node& clock_sync, std::uint64_t client_time, std::int64_t server_time);

void install_auth_bridge_send(AuthBridgeSend send);
void install_clock_sample_add(ClockSampleAdd add);

// The root's child of that name, when `node` is in a tree with a root.
godot::Node* autoload(const godot::Node& node, const char* name);

// Sends through "AuthBridge"; answers whether it went out.
bool send_to_auth_bridge(const godot::Node& world_node, const protocol::AuthRequest& request);
bool add_clock_sample(const godot::Node& world_node, std::uint64_t client_time, std::int64_t server_time);

}  // namespace kest::client::world
