// Node structure: children, tree entry and exit, callbacks and deferred free.
#include "engine/scene/node.h"

#include <string>

#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace godot {

namespace {

// Each of these accessors keeps its StringName in a function-local static, built on the first call
// and then handed out by reference. Callbacks and signals can so be looked up repeatedly without
// interning the same text again.
const StringName& name_ready() {
  static const StringName n("ready");
  return n;
}
const StringName& name_tree_entered() {
  static const StringName n("tree_entered");
  return n;
}
const StringName& name_tree_exiting() {
  static const StringName n("tree_exiting");
  return n;
}
const StringName& name_tree_exited() {
  static const StringName n("tree_exited");
  return n;
}
const StringName& name_enter_tree() {
  static const StringName n("_enter_tree");
  return n;
}
const StringName& name_exit_tree() {
  static const StringName n("_exit_tree");
  return n;
}
const StringName& name_ready_callback() {
  static const StringName n("_ready");
  return n;
}
const StringName& name_process() {
  static const StringName n("_process");
  return n;
}
const StringName& name_physics_process() {
  static const StringName n("_physics_process");
  return n;
}

}  // namespace

Node::Node() = default;

Node::~Node() {
  // Reached through _predelete normally; a plain delete only unlinks.
  if (SceneTree* tree = SceneTree::get_singleton()) tree->forget_in_snapshots(this);
  unregister_unique();
  // Only the parent's list, counts and name map are updated here; detach_child runs no exit
  // callback and emits no signal.
  if (parent_ != nullptr) parent_->detach_child(this);
  while (!children_.empty()) {
    Node* child = children_.back();
    // The child is detached before it is deleted, so its own destruction finds no parent and does
    // not reach back into this half-destroyed node.
    detach_child(child);
    internal::delete_object(child);
  }
}

// With a parent, remove_child handles both the exit and the unlinking. A tree root has no parent
// to ask, so its exit is run directly, and a node with neither skips this step. The loop keeps
// taking the last child and ends only because deleting a child also removes it from children_.
void Node::_predelete() {
  if (parent_ != nullptr) {
    parent_->remove_child(this);
  } else if (tree_ != nullptr) {
    propagate_exit_tree();
  }
  while (!children_.empty()) internal::delete_object(children_.back());
  // Connections are dropped last because emit_if_connected needs them: tree_exiting and
  // tree_exited are emitted by the steps above.
  _drop_connections();
}

StringName Node::get_name() const {
  internal::ensure_main_thread();
  return current_name();
}

Node* Node::get_parent() const {
  internal::ensure_main_thread();
  return parent_;
}

// All checks come before the first change, so a rejected call leaves both nodes as they were. A
// node that has a parent is refused rather than moved; the caller has to call remove_child on the
// old parent first.
void Node::add_child(Node* node, bool force_readable_name, InternalMode internal) {
  internal::ensure_main_thread();
  ERR_FAIL_NULL(node);
  ERR_FAIL_COND_MSG(node == this, "Can't add child '" + node->current_name().str() + "' to itself.");
  ERR_FAIL_COND_MSG(node->parent_ != nullptr, "Can't add child '" + node->current_name().str() + "' to '" +
                                                  current_name().str() + "', already has a parent '" +
                                                  node->parent_->current_name().str() + "'.");
  // An ancestor added below its own descendant would close the parent links into a loop, and
  // upward walks such as is_ancestor_of and get_viewport would not end.
  ERR_FAIL_COND_MSG(node->is_ancestor_of(this), "Can't add child '" + node->current_name().str() + "' to '" +
                                                    current_name().str() + "': it is an ancestor.");
  // The name is settled while the node is still outside the list and the map, so a sibling found
  // under that name is a real clash.
  validate_child_name(node, force_readable_name);
  // The list is kept as front internal, regular, back internal, and the two counters mark the
  // borders. With 1 front, 2 regular and 1 back child the size is 4: a regular child goes in at 3,
  // a front one at 1 and a back one at 4.
  std::size_t at = children_.size() - static_cast<std::size_t>(internal_back_);
  if (internal == INTERNAL_MODE_FRONT) {
    at = static_cast<std::size_t>(internal_front_++);
  } else if (internal == INTERNAL_MODE_BACK) {
    at = children_.size();
    ++internal_back_;
  }
  children_.insert(at, node);
  node->internal_mode_ = internal;
  node->parent_ = this;
  // The map is created with the first child. rename_among_siblings dereferences the parent's map
  // without a check, so it must exist for any node that has a parent.
  if (!child_names_) child_names_ = std::make_unique<std::unordered_map<StringName, Node*>>();
  // Generated names stay out of the map; find_child_named finds them by serial instead. Adding one
  // here would file it under its bare base name.
  if (node->generated_serial_ == 0) (*child_names_)[node->name_] = node;
  // The whole subtree enters before any of it is made ready, so a _ready callback can count on its
  // descendants having entered the tree.
  if (tree_ != nullptr) {
    tree_->structure_changed();
    node->propagate_enter_tree(tree_);
    node->propagate_ready();
  }
}

void Node::remove_child(Node* node) {
  internal::ensure_main_thread();
  ERR_FAIL_NULL(node);
  ERR_FAIL_COND_MSG(node->parent_ != this, "Cannot remove child '" + node->current_name().str() +
                                               "' as it is not a child of '" + current_name().str() + "'.");
  // The exit runs while the node is still linked, so its callbacks can still reach the parent and
  // the tree.
  if (node->tree_ != nullptr) {
    node->tree_->structure_changed();
    node->propagate_exit_tree();
  }
  // An exit callback may already have moved the node.
  if (node->parent_ != this) return;
  detach_child(node);
  node->clear_foreign_owners(node);
  node->emit_if_connected(name_tree_exited());
}

void Node::detach_child(Node* child) {
  // Nothing else is touched when the child is not in the list; otherwise the internal counters
  // would drift from the list's real borders.
  if (!children_.erase(child)) return;
  if (child->internal_mode_ == INTERNAL_MODE_FRONT) --internal_front_;
  if (child->internal_mode_ == INTERNAL_MODE_BACK) --internal_back_;
  if (child_names_ && child->generated_serial_ == 0) {
    // The entry is erased only if it points to this child, so a sibling stored under the same name
    // keeps its place.
    const auto named = child_names_->find(child->name_);
    if (named != child_names_->end() && named->second == child) child_names_->erase(named);
  }
  child->parent_ = nullptr;
  child->internal_mode_ = INTERNAL_MODE_DISABLED;
}

int Node::get_child_count(bool include_internal) const {
  internal::ensure_main_thread();
  const int all = static_cast<int>(children_.size());
  return include_internal ? all : all - internal_front_ - internal_back_;
}

Node* Node::get_child(int index, bool include_internal) const {
  internal::ensure_main_thread();
  const int count = get_child_count(include_internal);
  // Negative indices are shifted once: with 3 visible children, -1 becomes 2 and -3 becomes 0,
  // while -4 becomes -1 and is reported as out of bounds.
  if (index < 0) index += count;
  ERR_FAIL_COND_V_MSG(index < 0 || index >= count, nullptr,
                      "Index " + std::to_string(index) + " is out of bounds (" + std::to_string(count) + ").");
  // Without internal children, index 0 means the first regular child, which sits right after the
  // front internal ones. With 2 of those, index 0 reads slot 2.
  return children_.at(static_cast<std::size_t>(index + (include_internal ? 0 : internal_front_)));
}

TypedArray<Node> Node::get_children(bool include_internal) const {
  internal::ensure_main_thread();
  TypedArray<Node> children;
  const int count = get_child_count(include_internal);
  for (int i = 0; i < count; ++i) children.push_back(get_child(i, include_internal));
  return children;
}

// An internal child has no position in the regular numbering, so it gives -1 unless internal
// children are included. For a regular child the front count is subtracted, which makes the result
// match what get_child takes with the same flag.
int Node::get_index(bool include_internal) const {
  internal::ensure_main_thread();
  if (parent_ == nullptr) return -1;
  if (!include_internal && internal_mode_ != INTERNAL_MODE_DISABLED) return -1;
  const int index = static_cast<int>(parent_->children_.index_of(this));
  return include_internal ? index : index - parent_->internal_front_;
}

// The walk starts at the node's parent, so a node is not its own ancestor. Null gives false.
bool Node::is_ancestor_of(const Node* node) const {
  internal::ensure_main_thread();
  for (const Node* up = node == nullptr ? nullptr : node->parent_; up != nullptr; up = up->parent_) {
    if (up == this) return true;
  }
  return false;
}

void Node::queue_free() {
  internal::ensure_main_thread();
  if (queued_for_deletion_) return;
  // The singleton is used instead of tree_ so that a node outside the tree can be queued too.
  SceneTree* tree = SceneTree::get_singleton();
  ERR_FAIL_COND_MSG(tree == nullptr, "No scene tree to free '" + current_name().str() + "' at the end of the frame.");
  // The flag is set only once a tree is known to exist, so a failed call can be repeated later.
  // Once set, it keeps the node from being queued twice.
  queued_for_deletion_ = true;
  tree->queue_delete(this);
}

bool Node::is_queued_for_deletion() const {
  internal::ensure_main_thread();
  return queued_for_deletion_;
}

bool Node::is_inside_tree() const {
  internal::ensure_main_thread();
  return tree_ != nullptr;
}

bool Node::is_node_ready() const {
  internal::ensure_main_thread();
  return ready_done_;
}

SceneTree* Node::get_tree() const {
  internal::ensure_main_thread();
  return tree_;
}

// The search begins with the node itself, so a Viewport returns itself. It follows parent links,
// not tree_, and therefore also works in a subtree that is outside the tree.
Viewport* Node::get_viewport() const {
  internal::ensure_main_thread();
  for (Node* up = const_cast<Node*>(this); up != nullptr; up = up->parent_) {
    if (Viewport* viewport = Object::cast_to<Viewport>(up)) return viewport;
  }
  return nullptr;
}

double Node::get_process_delta_time() const {
  internal::ensure_main_thread();
  return tree_ == nullptr ? 0.0 : tree_->get_process_delta_time();
}

double Node::get_physics_process_delta_time() const {
  internal::ensure_main_thread();
  // The physics step is a constant, so unlike the process delta it is the same outside the tree.
  return SceneTree::PHYSICS_STEP;
}

void Node::set_process(bool enable) {
  internal::ensure_main_thread();
  // Either value replaces DEFAULT for good: from then on the class's own callbacks no longer
  // decide whether the node is processed.
  process_ = enable ? ProcessSetting::ON : ProcessSetting::OFF;
  if (tree_ != nullptr) tree_->structure_changed();
}

bool Node::is_processing() const {
  internal::ensure_main_thread();
  // An explicit setting wins. Otherwise the answer is whether the class implements the callback,
  // read from the bits cached at the first ready, or looked up afresh before that.
  if (process_ != ProcessSetting::DEFAULT) return process_ == ProcessSetting::ON;
  return callbacks_resolved_ ? (implemented_ & internal::OVERRIDES_PROCESS) != 0
                             : implements(name_process(), internal::OVERRIDES_PROCESS);
}

void Node::set_physics_process(bool enable) {
  internal::ensure_main_thread();
  physics_process_ = enable ? ProcessSetting::ON : ProcessSetting::OFF;
  if (tree_ != nullptr) tree_->structure_changed();
}

bool Node::is_physics_processing() const {
  internal::ensure_main_thread();
  if (physics_process_ != ProcessSetting::DEFAULT) return physics_process_ == ProcessSetting::ON;
  return callbacks_resolved_ ? (implemented_ & internal::OVERRIDES_PHYSICS_PROCESS) != 0
                             : implements(name_physics_process(), internal::OVERRIDES_PHYSICS_PROCESS);
}

void Node::set_process_internal(bool enable) {
  internal::ensure_main_thread();
  internal_processing_ = enable;
  if (tree_ != nullptr) tree_->structure_changed();
}

bool Node::is_processing_internal() const {
  internal::ensure_main_thread();
  return internal_processing_;
}

// A callback counts as implemented if C++ code overrides it or the class has a registered virtual
// for it. Either one is enough to turn processing on by default.
bool Node::implements(const StringName& name, uint32_t override_bit) const {
  if ((_overridden_virtuals() & override_bit) != 0) return true;
  const ClassInfo* info = _get_class_info();
  return info != nullptr && info->find_virtual(name) != nullptr;
}

void Node::resolve_callbacks() {
  callbacks_resolved_ = true;
  implemented_ = 0;
  if (implements(name_process(), internal::OVERRIDES_PROCESS)) implemented_ |= internal::OVERRIDES_PROCESS;
  if (implements(name_physics_process(), internal::OVERRIDES_PHYSICS_PROCESS)) {
    implemented_ |= internal::OVERRIDES_PHYSICS_PROCESS;
  }
  uses_virtual_lookup_ = false;
  // The whole parent chain is searched because a get_virtual hook may belong to a base class. One
  // hook anywhere makes later callbacks try the registered virtual first.
  for (const ClassInfo* info = _get_class_info(); info != nullptr; info = info->parent) {
    if (info->get_virtual) uses_virtual_lookup_ = true;
  }
}

void Node::run_callback(const StringName& name, void (Node::*callback)()) {
  // The context is passed as a callable, so the class and callback names are not joined into a
  // string here on each call.
  const auto context = [&] { return get_class().str() + "::" + name.str(); };
  // _enter_tree first runs before resolve_callbacks has set uses_virtual_lookup_, so until then
  // the registered virtual is looked up regardless of that flag.
  if (uses_virtual_lookup_ || !callbacks_resolved_) {
    const ClassInfo* info = _get_class_info();
    if (const VirtualCall* call = info == nullptr ? nullptr : info->find_virtual(name)) {
      internal::guarded_call([&] { (*call)(*this, {}); }, context);
      return;
    }
  }
  internal::guarded_call([&] { (this->*callback)(); }, context);
}

void Node::run_delta_callback(const StringName& name, void (Node::*callback)(double), double delta) {
  const auto context = [&] { return get_class().str() + "::" + name.str(); };
  if (uses_virtual_lookup_) {
    const ClassInfo* info = _get_class_info();
    if (const VirtualCall* call = info == nullptr ? nullptr : info->find_virtual(name)) {
      // The delta is wrapped in a Variant and passed by pointer. Both locals live only until this
      // call returns, so the callee must not keep the pointers.
      const Variant argument(delta);
      const Variant* arguments[] = {&argument};
      internal::guarded_call([&] { (*call)(*this, arguments); }, context);
      return;
    }
  }
  internal::guarded_call([&] { (this->*callback)(delta); }, context);
}

// Signals without a connection are skipped altogether, which keeps moving large subtrees cheap.
void Node::emit_if_connected(const StringName& signal) {
  if (get_connection_count(signal) > 0) emit_signal(signal);
}

void Node::propagate_enter_tree(SceneTree* tree) {
  // tree_ is set before any callback runs, so get_tree and is_inside_tree already answer correctly
  // inside _enter_tree.
  tree_ = tree;
  _notify_entered_tree();
  run_callback(name_enter_tree(), &Node::_enter_tree);
  emit_if_connected(name_tree_entered());
  const ChildSnapshot children(children_);
  for (Node* child : children) {
    if (child->parent_ == this && tree_ != nullptr) child->propagate_enter_tree(tree);
  }
}

void Node::propagate_ready() {
  // The loop walks a snapshot because a _ready callback may add or remove children of this node
  // while it runs.
  const ChildSnapshot children(children_);
  for (Node* child : children) {
    if (child->parent_ == this && child->tree_ != nullptr) child->propagate_ready();
  }
  // Children have been visited by now, so ready runs bottom-up. A node that was ready before stops
  // here, but its newly added children have still had their turn.
  if (ready_done_ || tree_ == nullptr) return;
  // The flag is set before _ready is called, so a further pass started from inside the callback
  // does not run it again.
  ready_done_ = true;
  resolve_callbacks();
  run_callback(name_ready_callback(), &Node::_ready);
  emit_if_connected(name_ready());
}

// Undoes the entry in reverse: last child first, and each node after its children. tree_ stays set
// until the end so that callbacks and the tree_exiting signal can still use the tree. ready_done_
// is left alone, so entering again does not repeat _ready.
void Node::propagate_exit_tree() {
  const ChildSnapshot children(children_);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->parent_ == this && (*it)->tree_ != nullptr) (*it)->propagate_exit_tree();
  }
  run_callback(name_exit_tree(), &Node::_exit_tree);
  emit_if_connected(name_tree_exiting());
  _notify_exiting_tree();
  tree_->forget_in_snapshots(this);
  tree_ = nullptr;
}

// The DEFVAL values repeat the C++ defaults in the header, with 0 standing for
// INTERNAL_MODE_DISABLED; a change to one side needs the same change on the other.
void Node::_bind_methods() {
  ClassDB::bind_method(D_METHOD("add_child", "node", "force_readable_name", "internal"), &Node::add_child,
                       DEFVAL(false), DEFVAL(0));
  ClassDB::bind_method(D_METHOD("remove_child", "node"), &Node::remove_child);
  ClassDB::bind_method(D_METHOD("get_parent"), &Node::get_parent);
  ClassDB::bind_method(D_METHOD("get_child_count", "include_internal"), &Node::get_child_count, DEFVAL(false));
  ClassDB::bind_method(D_METHOD("get_child", "index", "include_internal"), &Node::get_child, DEFVAL(false));
  ClassDB::bind_method(D_METHOD("get_children", "include_internal"), &Node::get_children, DEFVAL(false));
  ClassDB::bind_method(D_METHOD("get_index", "include_internal"), &Node::get_index, DEFVAL(false));
  ClassDB::bind_method(D_METHOD("get_node_or_null", "path"), &Node::get_node_or_null);
  ClassDB::bind_method(D_METHOD("has_node", "path"), &Node::has_node);
  ClassDB::bind_method(D_METHOD("get_path"), &Node::get_path);
  ClassDB::bind_method(D_METHOD("queue_free"), &Node::queue_free);
  ClassDB::bind_method(D_METHOD("is_queued_for_deletion"), &Node::is_queued_for_deletion);
  ClassDB::bind_method(D_METHOD("is_inside_tree"), &Node::is_inside_tree);
  ClassDB::bind_method(D_METHOD("is_node_ready"), &Node::is_node_ready);
  ClassDB::bind_method(D_METHOD("get_tree"), &Node::get_tree);
  ClassDB::bind_method(D_METHOD("get_viewport"), &Node::get_viewport);
  ClassDB::bind_method(D_METHOD("get_process_delta_time"), &Node::get_process_delta_time);
  ClassDB::bind_method(D_METHOD("set_process", "enable"), &Node::set_process);
  ClassDB::bind_method(D_METHOD("is_processing"), &Node::is_processing);
  ClassDB::bind_method(D_METHOD("set_physics_process", "enable"), &Node::set_physics_process);
  ClassDB::bind_method(D_METHOD("is_physics_processing"), &Node::is_physics_processing);
  BIND_PROPERTY(PropertyInfo(Variant::STRING_NAME, "name"), set_name, get_name);
  BIND_PROPERTY(PropertyInfo(Variant::BOOL, "unique_name_in_owner"), set_unique_name_in_owner, is_unique_name_in_owner);
  BIND_PROPERTY(PropertyInfo(Variant::OBJECT, "owner", PROPERTY_HINT_NODE_TYPE, "Node", PROPERTY_USAGE_NONE, "Node"),
                set_owner, get_owner);
  // These names must match the StringName accessors at the top, which are what the tree callbacks
  // emit.
  ADD_SIGNAL(MethodInfo("ready"));
  ADD_SIGNAL(MethodInfo("tree_entered"));
  ADD_SIGNAL(MethodInfo("tree_exiting"));
  ADD_SIGNAL(MethodInfo("tree_exited"));
}

}  // namespace godot
