/*
 * Drives the scene frame by frame: process_frame is the entry point, starts the tree if nobody
 * has, and runs input, physics, processing, hooks, deletions and drawing in a fixed order.
 * run_phase calls nodes from a cached list per phase, which collect rebuilds only when
 * structure_version_ has moved on. forget_in_snapshots blanks the entries of departing nodes, so a
 * list stays usable while callbacks change the tree. Deletions and redraws are queued as object
 * ids and resolved only when their turn comes, so a queued object may die earlier.
 */
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/scene/canvas_item.h"

namespace godot {

namespace {

SceneTree*& current_tree() {
  static SceneTree* tree = nullptr;
  return tree;
}

// Tolerance for accumulated deltas that should add up to whole steps.
constexpr double step_epsilon = 1e-9;

}  // namespace

SceneTree::SceneTree() {
  // One tree per process: nodes, the frame lists and the singletons all belong to it.
  CRASH_COND_MSG(current_tree() != nullptr, "A scene tree already exists; a process has only one.");
  current_tree() = this;
  root_ = memnew(Window);
  root_->set_name("root");
}

// The root goes first, since exit callbacks may queue further deletions, which the flush then
// handles. The singleton is cleared last, so get_singleton still answers during all of that.
SceneTree::~SceneTree() {
  if (root_ != nullptr) {
    internal::delete_object(root_);
    root_ = nullptr;
  }
  flush_deletions();
  if (current_tree() == this) current_tree() = nullptr;
}

SceneTree* SceneTree::get_singleton() { return current_tree(); }

Window* SceneTree::get_root() const {
  internal::ensure_main_thread();
  return root_;
}

Node* SceneTree::add_autoload(const StringName& name, const StringName& class_name) {
  internal::ensure_main_thread();
  Object* object = ClassDB::instantiate(class_name);
  if (object == nullptr) {
    ERR_PRINT("Cannot create autoload '" + name.str() + "' of class '" + class_name.str() + "'.");
    return nullptr;
  }
  Node* node = Object::cast_to<Node>(object);
  if (node == nullptr) {
    ERR_PRINT("Cannot create autoload '" + name.str() + "': class '" + class_name.str() + "' is not a Node.");
    // The instance was created here and no parent has taken it, so it would leak if it were not
    // deleted.
    internal::delete_object(object);
    return nullptr;
  }
  node->set_name(name);
  root_->add_child(node);
  return node;
}

void SceneTree::set_current_scene(Node* scene) {
  internal::ensure_main_thread();
  // Kept as an id and not a pointer, so that freeing the scene elsewhere leaves nothing dangling;
  // the getter looks it up anew on each call.
  current_scene_ = scene == nullptr ? ObjectID() : scene->get_instance_id();
}

Node* SceneTree::get_current_scene() const {
  internal::ensure_main_thread();
  return Object::cast_to<Node>(ObjectDB::get_instance(current_scene_));
}

// Only the first call has an effect. The whole tree is entered before the first ready callback
// runs, so ready code can rely on nodes elsewhere in the tree having entered.
void SceneTree::start() {
  internal::ensure_main_thread();
  if (started_) return;
  started_ = true;
  structure_changed();
  root_->propagate_enter_tree(this);
  root_->propagate_ready();
}

bool SceneTree::is_started() const {
  internal::ensure_main_thread();
  return started_;
}

void SceneTree::quit(int exit_code) {
  internal::ensure_main_thread();
  // Only sets a flag, which process_frame returns after finishing its frame. A second call before
  // then replaces the exit code.
  quit_requested_ = true;
  exit_code_ = exit_code;
}

bool SceneTree::is_quit_requested() const {
  internal::ensure_main_thread();
  return quit_requested_;
}

int SceneTree::get_exit_code() const {
  internal::ensure_main_thread();
  return exit_code_;
}

double SceneTree::get_process_delta_time() const {
  internal::ensure_main_thread();
  return process_delta_;
}

double SceneTree::get_physics_delta_time() const {
  internal::ensure_main_thread();
  // Constant whatever the frame's delta, because time is fed to physics in whole steps.
  return PHYSICS_STEP;
}

uint64_t SceneTree::get_process_frames() const {
  internal::ensure_main_thread();
  return process_frames_;
}

uint64_t SceneTree::get_physics_frames() const {
  internal::ensure_main_thread();
  return physics_frames_;
}

bool SceneTree::is_in_physics_frame() const {
  internal::ensure_main_thread();
  return in_physics_;
}

bool SceneTree::is_in_process_phase() const {
  internal::ensure_main_thread();
  return in_process_;
}

void SceneTree::add_frame_hook(FrameHook hook) {
  internal::ensure_main_thread();
  frame_hooks_.push_back(std::move(hook));
}

bool SceneTree::process_frame(double delta) {
  internal::ensure_main_thread();
  if (!started_) start();
  if (!(delta >= 0)) delta = 0;  // negative or NaN deltas count as no time
  Engine::get_singleton()->record_frame(delta);
  for (const Ref<InputEvent>& event : Input::get_singleton()->take_buffered_events()) root_->push_input(event);

  accumulator_ += delta;
  int steps = 0;
  // The epsilon lets deltas that sum to a hair under a step still trigger it. A delta of 0.04 s
  // from an empty accumulator runs two steps and carries about 0.0067 s into the next frame.
  while (accumulator_ + step_epsilon >= PHYSICS_STEP && steps < MAX_PHYSICS_STEPS_PER_FRAME) {
    accumulator_ -= PHYSICS_STEP;
    ++steps;
    run_physics_step();
  }
  // A step taken thanks to the epsilon can leave a tiny negative remainder, which must not count
  // as debt.
  if (accumulator_ < 0) accumulator_ = 0;
  // After a long stall the backlog is dropped so it cannot slow the following frames too: 0.5 s is
  // worth 30 steps, 8 run and the other 22 are discarded. A remainder shorter than one step is
  // kept.
  if (steps == MAX_PHYSICS_STEPS_PER_FRAME && accumulator_ >= PHYSICS_STEP) accumulator_ = 0;

  // Set after the physics steps, so during them get_process_delta_time still reports the previous
  // frame's delta.
  process_delta_ = delta;
  ++process_frames_;
  in_process_ = true;
  run_phase(PROCESS, delta);
  run_phase(INTERNAL_PROCESS, delta);
  in_process_ = false;
  // Iterates over a copy because a hook may add another hook, which could reallocate the vector
  // mid-loop. The new hook first runs in the next frame.
  const std::vector<FrameHook> hooks = frame_hooks_;
  for (const FrameHook& hook : hooks) hook(delta);
  flush_deletions();
  draw_pending();
  return quit_requested_;
}

void SceneTree::run_physics_step() {
  ++physics_frames_;
  in_physics_ = true;
  run_phase(PHYSICS, PHYSICS_STEP);
  in_physics_ = false;
}

// Appends wanted nodes in pre-order, parents before children and siblings in child order. A node
// that is not ready yet is left out, but its children are still visited.
void SceneTree::collect(Node* node, Phase phase, Snapshot& snapshot) {
  bool wanted = false;
  if (node->ready_done_) {
    switch (phase) {
      case PHYSICS: wanted = node->is_physics_processing(); break;
      case PROCESS: wanted = node->is_processing(); break;
      case INTERNAL_PROCESS: wanted = node->internal_processing_; break;
      case PHASE_COUNT: break;
    }
  }
  if (wanted) {
    // Remembering the position lets forget_in_snapshots blank the entry without searching the
    // list.
    node->snapshot_index_[phase] = static_cast<int64_t>(snapshot.nodes.size());
    const internal::FrameCallbacks callbacks = node->_frame_callbacks();
    // Classes answering callbacks by name, and phases without a C++ override, take the general road.
    internal::FrameCallback call = nullptr;
    // The exact type must match: a subclass that inherits _frame_callbacks would report its base's
    // type, and calling the base's function directly would bypass the subclass's override.
    if (!node->uses_virtual_lookup_ && callbacks.type != nullptr && *callbacks.type == typeid(*node)) {
      call = phase == PHYSICS ? callbacks.physics_process : phase == PROCESS ? callbacks.process : nullptr;
    }
    snapshot.nodes.push_back(SnapshotEntry{node, call});
  }
  for (Node* child : node->children_) collect(child, phase, snapshot);
}

void SceneTree::run_phase(Phase phase, double delta) {
  Snapshot& snapshot = snapshots_[phase];
  // Snapshots begin at version 0 and the tree at 1, so the first run of each phase always builds
  // its list. Changes made by callbacks raise the version but leave the current list in place
  // until the phase runs again.
  if (snapshot.version != structure_version_) {
    snapshot.nodes.clear();
    collect(root_, phase, snapshot);
    snapshot.version = structure_version_;
  }
  static const StringName process_name("_process");
  static const StringName physics_name("_physics_process");
  // Indexed: callbacks may free nodes, which then become null entries.
  const std::size_t count = snapshot.nodes.size();
  for (std::size_t i = 0; i < count; ++i) {
    const SnapshotEntry entry = snapshot.nodes[i];
    Node* node = entry.node;
    if (node == nullptr) continue;  // freed or gone from the tree before its turn
    const StringName& name = phase == PHYSICS ? physics_name : process_name;
    if (entry.call != nullptr) {
      internal::guarded_call([&] { entry.call(*node, delta); },
                             [&] { return node->get_class().str() + "::" + name.str(); });
      continue;
    }
    switch (phase) {
      case PHYSICS: node->run_delta_callback(physics_name, &Node::_physics_process, delta); break;
      case PROCESS: node->run_delta_callback(process_name, &Node::_process, delta); break;
      case INTERNAL_PROCESS:
        internal::guarded_call([&] { node->_internal_process(delta); },
                               [&] { return node->get_class().str() + "::internal process"; });
        break;
      case PHASE_COUNT: break;
    }
  }
}

void SceneTree::forget_in_snapshots(Node* node) {
  structure_changed();
  for (int phase = 0; phase < PHASE_COUNT; ++phase) {
    const int64_t index = node->snapshot_index_[phase];
    auto& nodes = snapshots_[phase].nodes;
    // The index can be stale: a node that stopped processing keeps its old position after a
    // rebuild, and another node may now sit there. Hence both the range check and the identity
    // check.
    if (index >= 0 && static_cast<std::size_t>(index) < nodes.size() && nodes[index].node == node) {
      nodes[index].node = nullptr;
    }
    node->snapshot_index_[phase] = -1;
  }
}

void SceneTree::queue_delete(Node* node) {
  internal::ensure_main_thread();
  // Queuing the same node twice is harmless, since its id no longer resolves after the first
  // deletion.
  deletions_.push_back(node->get_instance_id());
}

void SceneTree::flush_deletions() {
  internal::ensure_main_thread();
  // Deleting may queue more (exit callbacks); keep going until empty.
  while (!deletions_.empty()) {
    const std::vector<ObjectID> batch = std::move(deletions_);
    // A moved-from vector is valid but its contents are unspecified, so it is cleared before
    // callbacks push into it again.
    deletions_.clear();
    for (const ObjectID id : batch) {
      if (Object* object = ObjectDB::get_instance(id)) internal::delete_object(object);
    }
  }
}

void SceneTree::queue_redraw(CanvasItem* item) {
  internal::ensure_main_thread();
  redraws_.push_back(item->get_instance_id());
}

void SceneTree::draw_pending() {
  // Requests made while drawing wait for the next frame.
  const std::vector<ObjectID> pending = std::move(redraws_);
  redraws_.clear();
  for (const ObjectID id : pending) {
    // Only canvas items queue, and ids are never reused: a live object is the item.
    auto* item = static_cast<CanvasItem*>(ObjectDB::get_instance(id));
    if (item != nullptr) item->run_draw();
  }
}

void SceneTree::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_root"), &SceneTree::get_root);
  ClassDB::bind_method(D_METHOD("quit", "exit_code"), &SceneTree::quit, DEFVAL(0));
  ClassDB::bind_method(D_METHOD("get_current_scene"), &SceneTree::get_current_scene);
  // Scripts see the process frame counter as get_frame; physics steps do not advance it.
  ClassDB::bind_method(D_METHOD("get_frame"), &SceneTree::get_process_frames);
}

}  // namespace godot
