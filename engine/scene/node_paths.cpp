// Node lookup by path, owners and scene-unique names.
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace godot {

namespace {

const StringName& dot() {
  static const StringName n(".");
  return n;
}
const StringName& dot_dot() {
  static const StringName n("..");
  return n;
}

}  // namespace

// The node's own table is searched before its owner's, so for a node that both owns others and has
// an owner, the inner name wins over an equal outer one. The table is only allocated by the first
// registration, hence the null check.
Node* Node::find_unique(const StringName& name) const {
  const auto look_in = [&](const Node* scene_owner) -> Node* {
    if (scene_owner == nullptr || !scene_owner->owned_unique_) return nullptr;
    const auto it = scene_owner->owned_unique_->find(name);
    return it == scene_owner->owned_unique_->end() ? nullptr : it->second;
  };
  if (Node* found = look_in(this)) return found;
  return look_in(owner_);
}

Node* Node::get_node_or_null(const NodePath& path) const {
  internal::ensure_main_thread();
  const auto& names = path.names();
  if (names.empty()) return nullptr;
  const Node* current = this;
  std::size_t first = 0;
  // The first name of an absolute path must be the root's own: "/root/A" checks "root", then looks
  // up "A" below it. Without a tree there is no root to start from, so the result is null.
  if (path.is_absolute()) {
    if (tree_ == nullptr) return nullptr;
    current = tree_->get_root();
    if (current->current_name() != names[0]) return nullptr;
    first = 1;
  }
  // A failed lookup, or ".." above the topmost node, leaves current null, which ends the walk and
  // becomes the result.
  for (std::size_t i = first; i < names.size() && current != nullptr; ++i) {
    const StringName& name = names[i];
    if (name == dot()) continue;
    if (name == dot_dot()) {
      current = current->parent_;
    } else if (i == 0 && name.view().starts_with('%')) {
      // Reached only for the leading name of a relative path: "%Bar/Label" finds "Bar" by its
      // unique name, then "Label" as its child.
      current = current->find_unique(StringName(name.view().substr(1)));
    } else {
      current = current->find_child_named(name);
    }
  }
  return const_cast<Node*>(current);
}

Node* Node::get_node_reporting(const NodePath& path) const {
  Node* node = get_node_or_null(path);
  if (node == nullptr) {
    // get_path is empty outside a tree, so the message falls back to the bare name.
    const std::string relative_to = is_inside_tree() ? String(get_path()).str() : current_name().str();
    ERR_PRINT("Node not found: \"" + String(path).str() + "\" (relative to \"" + relative_to + "\").");
  }
  return node;
}

bool Node::has_node(const NodePath& path) const { return get_node_or_null(path) != nullptr; }

NodePath Node::get_path() const {
  internal::ensure_main_thread();
  if (tree_ == nullptr) return NodePath();
  std::string text;
  // Built from the leaf upwards by prepending: "/Label", then "/Panel/Label", then
  // "/root/Panel/Label".
  for (const Node* up = this; up != nullptr; up = up->parent_) text = "/" + up->current_name().str() + text;
  return NodePath(String(text));
}

Node* Node::get_owner() const {
  internal::ensure_main_thread();
  return owner_;
}

void Node::set_owner(Node* owner) {
  internal::ensure_main_thread();
  if (owner == owner_) return;
  ERR_FAIL_COND_MSG(owner != nullptr && !owner->is_ancestor_of(this),
                    "Invalid owner for '" + current_name().str() + "': the owner must be an ancestor.");
  // The entry sits in the old owner's table, so it must go while owner_ still points there;
  // otherwise that table would keep a pointer to a node it no longer owns.
  unregister_unique();
  owner_ = owner;
  register_unique();
}

bool Node::is_unique_name_in_owner() const {
  internal::ensure_main_thread();
  return unique_name_;
}

void Node::set_unique_name_in_owner(bool enable) {
  internal::ensure_main_thread();
  if (enable == unique_name_) return;
  // unregister_unique does nothing once the flag is off and register_unique nothing until it is
  // on, so the flag has to change between the two calls.
  unregister_unique();
  unique_name_ = enable;
  register_unique();
}

void Node::register_unique() {
  if (!unique_name_ || owner_ == nullptr) return;
  if (!owner_->owned_unique_) owner_->owned_unique_ = std::make_unique<std::unordered_map<StringName, Node*>>();
  auto& owned = *owner_->owned_unique_;
  // The first node to register a name keeps it. A later one is reported and keeps its flag, but
  // lookups go on finding the first.
  const auto [it, inserted] = owned.try_emplace(current_name(), this);
  if (!inserted && it->second != this) {
    ERR_PRINT("A node with the unique name '" + it->first.str() + "' already exists in the scene of '" +
              owner_->current_name().str() + "'.");
  }
}

void Node::unregister_unique() {
  if (!unique_name_ || owner_ == nullptr || !owner_->owned_unique_) return;
  auto& owned = *owner_->owned_unique_;
  const auto it = owned.find(current_name());
  // A node that lost a name clash has no entry of its own; without the identity check it would
  // erase the winner's.
  if (it != owned.end() && it->second == this) owned.erase(it);
}

// Keeps an owner that is subtree_root or lies below it and drops any other, passing the same root
// down to every descendant. The unique name is unregistered first because that step needs owner_.
void Node::clear_foreign_owners(const Node* subtree_root) {
  if (owner_ != nullptr && owner_ != subtree_root && !subtree_root->is_ancestor_of(owner_)) {
    unregister_unique();
    owner_ = nullptr;
  }
  for (Node* child : children_) child->clear_foreign_owners(subtree_root);
}

}  // namespace godot
