/*
 * Turns a stored description into live nodes, depth first. PackedScene::instantiate starts build
 * at the root; build makes each node, sets it up, attaches it to its parent and then recurses into
 * the children. A nested scene goes back through its own instantiate, and a failure at any depth
 * stops the whole build.
 */
#include "engine/resources/packed_scene.h"

#include "engine/core/error_macros.h"
#include "engine/object/class_db.h"
#include "engine/scene/node.h"

namespace godot {

namespace {

Node* make_node(const SceneNodeDescription& description) {
  if (description.instance.is_valid()) return description.instance->instantiate();
  Object* object = ClassDB::instantiate(description.class_name);
  Node* node = Object::cast_to<Node>(object);
  if (node == nullptr && object != nullptr) {
    ERR_PRINT("Scene node class '" + description.class_name.str() + "' is not a Node.");
    memdelete(object);
  }
  return node;
}

// Builds the node of `description` under `parent` (none for the root), owned
// by `owner`, then its children. False (reported) when a node cannot be made.
bool build(const SceneNodeDescription& description, Node* parent, Node* owner, Node*& r_node) {
  Node* node = make_node(description);
  // Handed out before anything below can fail, so that instantiate can delete a half-built tree.
  r_node = node;
  if (node == nullptr) return false;
  if (!description.name.is_empty()) node->set_name_interned(description.name);
  for (const auto& [property, value] : description.properties) node->set(property, value);
  // Attaching comes before set_owner because an owner must be an ancestor of the node. It also
  // comes before the children are built, so a partly built branch already hangs from the root.
  if (parent != nullptr) {
    parent->add_child(node);
    node->set_owner(owner);
    if (description.unique_name) node->set_unique_name_in_owner(true);
  }
  // The root has no owner and becomes the owner of all nodes built below it here; nodes inside a
  // nested scene keep that scene's root as owner.
  Node* children_owner = owner == nullptr ? node : owner;
  for (const SceneNodeDescription& child : description.children) {
    Node* built = nullptr;
    if (!build(child, node, children_owner, built)) return false;
  }
  return true;
}

}  // namespace

SceneNodeDescription SceneNodeDescription::instance_of(const Ref<PackedScene>& scene, const StringName& name) {
  SceneNodeDescription description;
  description.name = name;
  description.instance = scene;
  return description;
}

Ref<PackedScene> PackedScene::from_description(SceneNodeDescription root) {
  Ref<PackedScene> scene;
  scene.instantiate();
  scene->root_ = std::move(root);
  scene->has_root_ = true;
  return scene;
}

Node* PackedScene::instantiate(int64_t) const {
  internal::ensure_main_thread();
  if (!has_root_) {
    ERR_PRINT("Cannot instantiate an empty scene: " + std::string(get_path().view()));
    return nullptr;
  }
  Node* root = nullptr;
  if (!build(root_, nullptr, nullptr, root)) {
    ERR_PRINT("Failed to instantiate scene: " + std::string(get_path().view()));
    if (root != nullptr) memdelete(root);
    return nullptr;
  }
  return root;
}

void PackedScene::_bind_methods() {
  ClassDB::bind_method(D_METHOD("instantiate", "edit_state"), &PackedScene::instantiate,
                       DEFVAL(int64_t{GEN_EDIT_STATE_DISABLED}));
  ClassDB::bind_method(D_METHOD("can_instantiate"), &PackedScene::can_instantiate);
}

}  // namespace godot
