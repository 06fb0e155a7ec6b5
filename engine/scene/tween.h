// Tweens: a sequence of steps (property interpolations, callbacks) run by
// the scene tree in its tween phase, after the process phase. A property
// step starts from the value current when it begins and moves linearly to
// its final value, which it sets exactly at the end; loops replay the whole
// sequence. A tween made by Node::create_tween is bound to that node: it
// does not advance while the node is outside the tree and dies with it.
// Made during a frame's physics or process phase, a tween first advances in
// that frame's tween phase; made inside the tween phase, in the next frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/ref_counted.h"
#include "engine/variant/callable.h"
#include "engine/variant/node_path.h"
#include "engine/variant/variant.h"

namespace godot {

class Node;
class SceneTree;

class Tweener : public RefCounted {
  GDCLASS(Tweener, RefCounted)

 public:
  // Called when the step begins.
  virtual void start() {}
  // Consumes time from `delta`; true once the step is done, with the time
  // left over in `delta`.
  virtual bool step(double& delta) = 0;

 protected:
  static void _bind_methods() {}
};

class PropertyTweener : public Tweener {
  GDCLASS(PropertyTweener, Tweener)

 public:
  PropertyTweener() = default;
  PropertyTweener(Object* target, const NodePath& property, const Variant& final_value, double duration);

  void start() override;
  bool step(double& delta) override;

 protected:
  static void _bind_methods() {}

 private:
  void apply(const Variant& value) const;

  ObjectID target_;
  std::vector<StringName> chain_;  // property, then sub-names ("modulate", "a")
  Variant initial_;
  Variant final_;
  double duration_ = 0.0;
  double elapsed_ = 0.0;
};

class CallbackTweener : public Tweener {
  GDCLASS(CallbackTweener, Tweener)

 public:
  CallbackTweener() = default;
  explicit CallbackTweener(const Callable& callback) : callback_(callback) {}

  bool step(double& delta) override;

 protected:
  static void _bind_methods() {}

 private:
  Callable callback_;
};

class Tween : public RefCounted {
  GDCLASS(Tween, RefCounted)

 public:
  Ref<PropertyTweener> tween_property(Object* object, const NodePath& property, const Variant& final_value,
                                      double duration);
  Ref<CallbackTweener> tween_callback(const Callable& callback);
  // How many times the sequence plays; 0 loops until the tween is killed.
  Ref<Tween> set_loops(int64_t loops = 0);
  void kill() { valid_ = false; }
  // False once it finished or was killed.
  bool is_valid() const { return valid_; }
  bool is_running() const { return valid_ && started_; }
  double get_total_elapsed_time() const { return total_elapsed_; }

  // Binds to `node` (create_tween does it).
  void bind_node(const Node* node);
  // Runs `delta` seconds; false once done (it is then invalid).
  bool advance(double delta);

 protected:
  static void _bind_methods();

 private:
  std::vector<Ref<Tweener>> steps_;
  ObjectID bound_node_;
  bool bound_ = false;
  std::size_t current_ = 0;
  bool current_started_ = false;
  int64_t loops_ = 1;
  int64_t loops_done_ = 0;
  double loop_elapsed_ = 0.0;
  double total_elapsed_ = 0.0;
  bool valid_ = true;
  bool started_ = false;
};

namespace internal {
// The tween made by `node`: bound to it and run by its tree (or the running
// tree when the node is outside one); null when there is no tree.
Ref<Tween> create_tween_for(Node* node);
// Tweens of the running tree still to be run (headless inspection).
int64_t running_tween_count(const SceneTree* tree);
}  // namespace internal

}  // namespace godot
