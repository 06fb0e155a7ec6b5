// The scene-tree node: name, parent and children, paths, owner and
// scene-unique names, deferred free and the tree callbacks.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object/class_db.h"
#include "engine/object/object.h"
#include "engine/scene/child_list.h"

namespace godot {

class InputEvent;
class SceneTree;
class Tween;
class Viewport;

class Node : public Object {
  GDCLASS(Node, Object)

 public:
  enum InternalMode {
    INTERNAL_MODE_DISABLED = 0,
    INTERNAL_MODE_FRONT = 1,
    INTERNAL_MODE_BACK = 2,
  };

  Node();
  ~Node() override;

  // A name taken by a sibling becomes the readable form ("Name2").
  void set_name(const String& name);
  StringName get_name() const;
  // Headless extra: set_name for a name at hand interned (a stored scene's),
  // without spelling it out again.
  void set_name_interned(const StringName& name);

  // A taken or empty name is replaced: "@Name@n" / "@ClassName@n", or
  // "Name2", "Name3", ... with `force_readable_name`. When this node is in
  // the tree, the child's subtree enters it and is ready before this returns.
  void add_child(Node* node, bool force_readable_name = false, InternalMode internal = INTERNAL_MODE_DISABLED);
  // Frees the child's name at once; the child leaves the tree.
  void remove_child(Node* node);
  Node* get_parent() const;
  // Internal children are left out unless asked for.
  int get_child_count(bool include_internal = false) const;
  // Negative indices count from the end; null (reported) out of range.
  Node* get_child(int index, bool include_internal = false) const;
  TypedArray<Node> get_children(bool include_internal = false) const;
  // The position among the siblings; -1 without a parent.
  int get_index(bool include_internal = false) const;

  // Relative paths of several names, "." and "..", absolute "/root/...",
  // and a leading "%Name" for a scene-unique node; null when missing.
  Node* get_node_or_null(const NodePath& path) const;
  // Reports an error when missing.
  template <class T = Node>
  T* get_node(const NodePath& path) const {
    return Object::cast_to<T>(get_node_reporting(path));
  }
  bool has_node(const NodePath& path) const;
  // The absolute path; empty outside the tree.
  NodePath get_path() const;
  bool is_ancestor_of(const Node* node) const;
  // The owner must be an ancestor; null clears it.
  void set_owner(Node* owner);
  Node* get_owner() const;
  // Registers the node under its name with its owner for "%Name" lookups.
  void set_unique_name_in_owner(bool enable);
  bool is_unique_name_in_owner() const;

  // Frees the node with its subtree at the end of the frame; until then it
  // stays where it is and keeps receiving callbacks.
  void queue_free();
  bool is_queued_for_deletion() const;

  bool is_inside_tree() const;
  bool is_node_ready() const;
  // Null outside the tree.
  SceneTree* get_tree() const;
  // The nearest viewport above, or null.
  Viewport* get_viewport() const;
  double get_process_delta_time() const;
  double get_physics_process_delta_time() const;
  // A tween bound to this node (engine/scene/tween.h); null without a running tree.
  Ref<Tween> create_tween();

  // On by default for classes implementing _process / _physics_process.
  void set_process(bool enable);
  bool is_processing() const;
  void set_physics_process(bool enable);
  bool is_physics_processing() const;
  // The engine's own per-node processing (after every _process of the frame).
  void set_process_internal(bool enable);
  bool is_processing_internal() const;

  // Callbacks. Enter-tree runs top-down, ready bottom-up on the first entry
  // only, exit-tree bottom-up.
  virtual void _enter_tree() {}
  virtual void _exit_tree() {}
  virtual void _ready() {}
  virtual void _process(double) {}
  virtual void _physics_process(double) {}
  // Input that no earlier stage handled; reverse tree order, until handled.
  virtual void _unhandled_input(const Ref<InputEvent>&) {}

 protected:
  static void _bind_methods();
  // The engine's own processing; runs while set_process_internal is on.
  virtual void _internal_process(double) {}
  // Engine-side notifications around the user callbacks.
  virtual void _notify_entered_tree() {}
  virtual void _notify_exiting_tree() {}
  // Leaves the parent (and the tree, with callbacks) and frees the children.
  void _predelete() override;
  // Runs a callback through the class's registered virtual, else the C++ one;
  // a fatal error inside is reported and the caller goes on.
  void run_callback(const StringName& name, void (Node::*callback)());

 private:
  friend class ChildList;
  friend class SceneTree;
  friend class Viewport;
  enum class ProcessSetting : uint8_t { DEFAULT, ON, OFF };

  Node* get_node_reporting(const NodePath& path) const;
  Node* find_child_named(const StringName& name) const;
  Node* find_generated_child(std::string_view name) const;
  // The name as get_name gives it.
  StringName current_name() const;
  Node* find_unique(const StringName& name) const;
  void validate_child_name(Node* child, bool force_readable);
  void rename_among_siblings(const StringName& name);
  void register_unique();
  void unregister_unique();
  void clear_foreign_owners(const Node* subtree_root);
  void propagate_enter_tree(SceneTree* tree);
  void propagate_ready();
  void propagate_exit_tree();
  void run_delta_callback(const StringName& name, void (Node::*callback)(double), double delta);
  bool implements_unhandled_input() const;
  void run_unhandled_input(const Ref<InputEvent>& event);
  bool implements(const StringName& name, uint32_t override_bit) const;
  // Resolves which callbacks the class implements (at the first ready).
  void resolve_callbacks();
  void detach_child(Node* child);
  void emit_if_connected(const StringName& signal);

  // The name as set; for a generated name, its base (see generated_serial_).
  StringName name_;
  // Non-zero for a generated name "@<name_>@<serial>". It is spelled out
  // (and interned) only when read: most generated names never are, and each
  // interned name stays for the process's life.
  uint64_t generated_serial_ = 0;
  Node* parent_ = nullptr;
  Node* owner_ = nullptr;
  SceneTree* tree_ = nullptr;
  ChildList children_;          // front internal, regular, back internal
  std::size_t child_slot_ = 0;  // this node's place in its parent's list
  int internal_front_ = 0;
  int internal_back_ = 0;
  InternalMode internal_mode_ = INTERNAL_MODE_DISABLED;
  std::unique_ptr<std::unordered_map<StringName, Node*>> child_names_;
  std::unique_ptr<std::unordered_map<StringName, Node*>> owned_unique_;
  // Positions in the scene tree's phase snapshots (physics, process, internal), or -1.
  int64_t snapshot_index_[3] = {-1, -1, -1};
  bool unique_name_ = false;
  bool ready_done_ = false;
  bool queued_for_deletion_ = false;
  bool internal_processing_ = false;
  bool callbacks_resolved_ = false;
  bool uses_virtual_lookup_ = false;
  uint32_t implemented_ = 0;  // internal::OverriddenVirtual bits
  ProcessSetting process_ = ProcessSetting::DEFAULT;
  ProcessSetting physics_process_ = ProcessSetting::DEFAULT;
};

}  // namespace godot
