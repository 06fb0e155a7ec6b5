/*
 * Holds two function pointers, null until an install call fills them, and invokes them on nodes
 * looked up by name under the scene root. A call goes through only when both node and pointer are
 * present, and no node pointer is kept from one call to the next.
 */
#include "client/world/autoload_links.h"

#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace kest::client::world {

namespace {
// Returned by reference so that the install function can assign through it and the send function
// can read the same variable.
AuthBridgeSend& auth_bridge_send() {
  static AuthBridgeSend send = nullptr;
  return send;
}
ClockSampleAdd& clock_sample_add() {
  static ClockSampleAdd add = nullptr;
  return add;
}
}  // namespace

void install_auth_bridge_send(AuthBridgeSend send) { auth_bridge_send() = send; }
void install_clock_sample_add(ClockSampleAdd add) { clock_sample_add() = add; }

godot::Node* autoload(const godot::Node& node, const char* name) {
  godot::SceneTree* tree = node.get_tree();
  godot::Node* root = tree != nullptr ? tree->get_root() : nullptr;
  return root != nullptr ? root->get_node_or_null(name) : nullptr;
}

bool send_to_auth_bridge(const godot::Node& world_node, const protocol::AuthRequest& request) {
  godot::Node* bridge = autoload(world_node, "AuthBridge");
  // False means nothing was called. True says only that the installed function ran, since its type
  // returns no result.
  if (bridge == nullptr || auth_bridge_send() == nullptr) return false;
  auth_bridge_send()(*bridge, request);
  return true;
}

bool add_clock_sample(const godot::Node& world_node, std::uint64_t client_time, std::int64_t server_time) {
  godot::Node* clock = autoload(world_node, "ClockSync");
  if (clock == nullptr || clock_sample_add() == nullptr) return false;
  clock_sample_add()(*clock, client_time, server_time);
  return true;
}

}  // namespace kest::client::world
