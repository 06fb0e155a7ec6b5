/*
 * Walks from a node to its tree, to the root, to the named child, answering null at the first link
 * that is absent.
 */
#include "client/autoload.h"

#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace kest::client {

godot::Node* autoload(const godot::Node& from, const char* name) {
  godot::SceneTree* tree = from.is_inside_tree() ? from.get_tree() : nullptr;
  godot::Node* root = tree != nullptr ? tree->get_root() : nullptr;
  return root != nullptr ? root->get_node_or_null(godot::NodePath(name)) : nullptr;
}

}  // namespace kest::client
