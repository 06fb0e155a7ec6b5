// The scene tree and its frame.
//
// One frame: buffered input is applied, then 0..n fixed physics steps of
// 1/60 s from the accumulated deltas (_physics_process in tree order), one
// process phase with the frame's delta (_process, then the engine's own
// per-node processing), the frame hooks (tweens), the deferred-free flush
// and drawing. Each phase walks a snapshot taken when it starts: a node
// added during a phase is first called in the next one, a node freed or
// removed before its turn is skipped. A snapshot is kept until the tree's
// structure changes, so steady frames walk no tree.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/viewport.h"

namespace godot {

class CanvasItem;

class SceneTree : public Object {
  GDCLASS(SceneTree, Object)

 public:
  static constexpr double PHYSICS_STEP = 1.0 / 60.0;
  // At most this many physics steps per frame; older accumulated time is dropped.
  static constexpr int MAX_PHYSICS_STEPS_PER_FRAME = 8;

  // Records the calling thread as the main thread (unless one is recorded)
  // and becomes the engine's main loop. The root is outside the tree until start().
  SceneTree();
  // Frees the whole tree.
  ~SceneTree() override;

  // The tree of the running engine, or null.
  static SceneTree* get_singleton();

  Window* get_root() const;
  // Creates an instance of `class_name` through ClassDB, names it and adds it
  // under the root, in call order. Null (reported) when the class is unknown
  // or not a Node.
  Node* add_autoload(const StringName& name, const StringName& class_name);
  void set_current_scene(Node* scene);
  Node* get_current_scene() const;

  // The root enters the tree: enter-tree top-down and ready bottom-up for
  // everything already under it.
  void start();
  bool is_started() const;

  // Runs one frame; answers whether quit was requested.
  bool process_frame(double delta);
  // Lets the current frame finish; the host then stops with the last code.
  void quit(int exit_code = 0);
  bool is_quit_requested() const;
  int get_exit_code() const;

  double get_process_delta_time() const;
  double get_physics_delta_time() const;
  uint64_t get_process_frames() const;
  uint64_t get_physics_frames() const;
  bool is_in_physics_frame() const;
  // Inside the process phase (_process or the engine's own processing).
  bool is_in_process_phase() const;

  // Runs each frame after the process phase, before the deferred-free flush
  // (the place of tweens).
  using FrameHook = std::function<void(double delta)>;
  void add_frame_hook(FrameHook hook);

  // Deferred free: queues the node (called by Node::queue_free).
  void queue_delete(Node* node);
  // Frees every queued node that still exists (also run by each frame).
  void flush_deletions();
  // Asks for a _draw of the item in this frame's drawing phase.
  void queue_redraw(CanvasItem* item);

 protected:
  static void _bind_methods();

 private:
  friend class Node;
  enum Phase { PHYSICS = 0, PROCESS = 1, INTERNAL_PROCESS = 2, PHASE_COUNT = 3 };
  // A node of a phase with what its call needs, so that running the phase
  // touches little of the node itself.
  struct SnapshotEntry {
    Node* node;                    // null once freed or gone from the tree
    internal::FrameCallback call;  // the class's own callback, else null
  };
  struct Snapshot {
    std::vector<SnapshotEntry> nodes;
    uint64_t version = 0;  // the structure version it was taken at
  };

  void run_physics_step();
  void run_phase(Phase phase, double delta);
  void collect(Node* node, Phase phase, Snapshot& snapshot);
  void draw_pending();
  // Called when nodes enter, leave or change what they process.
  void structure_changed() { ++structure_version_; }
  // A node leaving the tree (or freed) leaves every snapshot it is in.
  void forget_in_snapshots(Node* node);

  Window* root_ = nullptr;
  ObjectID current_scene_;
  bool started_ = false;
  bool quit_requested_ = false;
  int exit_code_ = 0;
  bool in_physics_ = false;
  bool in_process_ = false;
  double accumulator_ = 0;
  double process_delta_ = 0;
  uint64_t process_frames_ = 0;
  uint64_t physics_frames_ = 0;
  Snapshot snapshots_[PHASE_COUNT];
  uint64_t structure_version_ = 1;
  std::vector<ObjectID> deletions_;
  std::vector<ObjectID> redraws_;
  std::vector<FrameHook> frame_hooks_;
};

}  // namespace godot
