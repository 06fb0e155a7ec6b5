/*
 * Plays tweens: each holds a list of steps, and advance feeds a frame's time through them, each
 * step taking what it needs and leaving the rest for the next. A TweenRunner per scene tree holds
 * the tweens and is called by a frame hook that runner_of installs on first use. Property steps
 * read and write their target through a chain of names, so a single component such as a colour's
 * alpha can be animated. Targets and bound nodes are held by id, so they may be freed while a
 * tween still refers to them.
 */
#include "engine/scene/tween.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/object/class_db.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/variant/color.h"
#include "engine/variant/vector2.h"

namespace godot {

namespace {

// Time within this of a step's end counts as reaching it, so frames whose
// deltas add up to the duration end the step despite rounding.
constexpr double end_tolerance = 1e-9;

// One component of a value ("a" of a Color, "x" of a Vector2), or nil.
Variant component(const Variant& value, const StringName& name) {
  const std::string& key = name.str();
  if (const Color* color = value.get_if<Color>()) {
    if (key == "r") return color->r;
    if (key == "g") return color->g;
    if (key == "b") return color->b;
    if (key == "a") return color->a;
  }
  if (const Vector2* vector = value.get_if<Vector2>()) {
    if (key == "x") return vector->x;
    if (key == "y") return vector->y;
  }
  return Variant();
}

// Returns a copy of the value with one component replaced. An unknown component name, or a value
// that is neither Color nor Vector2, comes back unchanged.
Variant with_component(const Variant& value, const StringName& name, const Variant& part) {
  const std::string& key = name.str();
  const float number = static_cast<float>(static_cast<double>(part));
  if (const Color* color = value.get_if<Color>()) {
    Color changed = *color;
    if (key == "r") changed.r = number;
    if (key == "g") changed.g = number;
    if (key == "b") changed.b = number;
    if (key == "a") changed.a = number;
    return changed;
  }
  if (const Vector2* vector = value.get_if<Vector2>()) {
    Vector2 changed = *vector;
    if (key == "x") changed.x = number;
    if (key == "y") changed.y = number;
    return changed;
  }
  return value;
}

// Reads the first depth names of the chain; depth 1 is the property itself. The chain must not be
// empty, which the callers check.
Variant read_chain(const Object& object, const std::vector<StringName>& chain, std::size_t depth) {
  Variant value = object.get(chain.front());
  for (std::size_t i = 1; i < depth; ++i) value = component(value, chain[i]);
  return value;
}

void write_chain(Object& object, const std::vector<StringName>& chain, std::size_t depth, const Variant& value) {
  if (depth == 1) {
    object.set(chain.front(), value);
    return;
  }
  // Object::set takes a whole property, so a component is written by rebuilding what encloses it.
  // For ("modulate", "a") at depth 2 this reads modulate, replaces a in the copy, then recurses at
  // depth 1 to set modulate.
  const Variant outer = read_chain(object, chain, depth - 1);
  write_chain(object, chain, depth - 1, with_component(outer, chain[depth - 1], value));
}

// Linear interpolation of the kinds tweens move; other kinds jump at the end.
Variant interpolate(const Variant& from, const Variant& to, double weight) {
  const auto number = [](const Variant& value) { return static_cast<double>(value); };
  const Variant::Type type = to.get_type();
  if ((type == Variant::FLOAT || type == Variant::INT) &&
      (from.get_type() == Variant::FLOAT || from.get_type() == Variant::INT)) {
    const double value = number(from) + (number(to) - number(from)) * weight;
    // The result takes the final value's type. Integers truncate toward zero: from 0 to 10 at
    // weight 0.25 gives 2.5, stored as 2.
    return type == Variant::INT ? Variant(static_cast<int64_t>(value)) : Variant(value);
  }
  if (const Vector2* end = to.get_if<Vector2>(); end != nullptr && from.get_if<Vector2>() != nullptr) {
    return from.get_if<Vector2>()->lerp(*end, static_cast<float>(weight));
  }
  if (const Color* end = to.get_if<Color>(); end != nullptr && from.get_if<Color>() != nullptr) {
    return from.get_if<Color>()->lerp(*end, static_cast<float>(weight));
  }
  return weight >= 1.0 ? to : from;
}

// The tweens of one scene tree, run by its frame hook.
struct TweenRunner {
  std::vector<Ref<Tween>> tweens;

  void run(double delta) {
    // Tweens made while these run are first run in the next frame.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
      // The copied reference keeps the tween alive while it runs, and indexing stays valid if a
      // callback creates a tween and the vector reallocates.
      Ref<Tween> tween = tweens[i];
      if (tween.is_valid() && !tween->advance(delta)) tweens[i] = Ref<Tween>();
    }
    // Removal waits until the loop is over so that indices do not shift. It also catches tweens
    // that were killed without advance returning false.
    std::erase_if(tweens, [](const Ref<Tween>& tween) { return tween.is_null() || !tween->is_valid(); });
  }
};

// Weak pointers, so that this table does not keep a runner alive after its tree has gone.
std::unordered_map<ObjectID, std::weak_ptr<TweenRunner>>& runners() {
  static std::unordered_map<ObjectID, std::weak_ptr<TweenRunner>> by_tree;
  return by_tree;
}

std::shared_ptr<TweenRunner> runner_of(SceneTree* tree) {
  auto& by_tree = runners();
  // Entries of destroyed trees are swept here, so whatever find returns below still has a live
  // runner to lock.
  std::erase_if(by_tree, [](const auto& entry) { return entry.second.expired(); });
  if (auto found = by_tree.find(tree->get_instance_id()); found != by_tree.end()) return found->second.lock();
  auto runner = std::make_shared<TweenRunner>();
  // The tree owns its runner through the hook; the runner goes with the tree.
  tree->add_frame_hook([runner](double delta) { runner->run(delta); });
  by_tree[tree->get_instance_id()] = runner;
  return runner;
}

}  // namespace

// A negative duration becomes 0, which makes the step finish the first time it runs.
PropertyTweener::PropertyTweener(Object* target, const NodePath& property, const Variant& final_value, double duration)
    : target_(target == nullptr ? ObjectID() : target->get_instance_id()), final_(final_value),
      duration_(std::max(0.0, duration)) {
  chain_ = property.names();
  chain_.insert(chain_.end(), property.subnames().begin(), property.subnames().end());
}

void PropertyTweener::start() {
  // Runs again on each loop, so the clock restarts and the initial value is read afresh from the
  // target.
  elapsed_ = 0.0;
  Object* target = ObjectDB::get_instance(target_);
  if (target != nullptr && !chain_.empty()) initial_ = read_chain(*target, chain_, chain_.size());
}

void PropertyTweener::apply(const Variant& value) const {
  Object* target = ObjectDB::get_instance(target_);
  if (target != nullptr && !chain_.empty()) write_chain(*target, chain_, chain_.size(), value);
}

bool PropertyTweener::step(double& delta) {
  // With the target gone or no property named, the step ends without touching delta, and the next
  // step gets all the time.
  if (ObjectDB::get_instance(target_) == nullptr || chain_.empty()) return true;
  elapsed_ += delta;
  if (elapsed_ >= duration_ - end_tolerance) {
    apply(final_);
    // Hands the overshoot to the next step: with a duration of 0.5 s, 0.48 s elapsed and a delta
    // of 0.05 s, 0.03 s is left. The clamp covers a step ended slightly early by the tolerance.
    delta = std::max(0.0, elapsed_ - duration_);
    return true;
  }
  // The division is sound because a zero duration has already returned through the branch above.
  apply(interpolate(initial_, final_, elapsed_ / duration_));
  delta = 0.0;
  return false;
}

// Leaves delta alone, so a callback takes no time and the following step starts in the same frame.
bool CallbackTweener::step(double&) {
  callback_.call();
  return true;
}

Ref<PropertyTweener> Tween::tween_property(Object* object, const NodePath& property, const Variant& final_value,
                                           double duration) {
  internal::ensure_main_thread();
  Ref<PropertyTweener> tweener(new PropertyTweener(object, property, final_value, duration));
  steps_.push_back(tweener);
  return tweener;
}

Ref<CallbackTweener> Tween::tween_callback(const Callable& callback) {
  internal::ensure_main_thread();
  Ref<CallbackTweener> tweener(new CallbackTweener(callback));
  steps_.push_back(tweener);
  return tweener;
}

Ref<Tween> Tween::set_loops(int64_t loops) {
  internal::ensure_main_thread();
  // Negative counts become 0, which means endless looping.
  loops_ = std::max<int64_t>(0, loops);
  return Ref<Tween>(this);
}

void Tween::bind_node(const Node* node) {
  // The flag is needed beside the id because a freed node and no node at all both look up as null;
  // only the first should end the tween.
  bound_ = node != nullptr;
  bound_node_ = node == nullptr ? ObjectID() : node->get_instance_id();
}

bool Tween::advance(double delta) {
  if (!valid_) return false;
  if (bound_) {
    const Node* node = Object::cast_to<Node>(ObjectDB::get_instance(bound_node_));
    if (node == nullptr) return valid_ = false;
    // Pauses while the node is outside the tree: the runner keeps the tween, and no time is
    // counted.
    if (!node->is_inside_tree()) return true;
  }
  if (steps_.empty()) return valid_ = false;
  started_ = true;
  total_elapsed_ += delta;
  double remaining = delta;
  while (true) {
    // The size is read again on each pass, so steps appended by a callback still play in this
    // sequence.
    while (current_ < steps_.size()) {
      if (!current_started_) {
        steps_[current_]->start();
        current_started_ = true;
      }
      const double before = remaining;
      const bool done = steps_[current_]->step(remaining);
      // Adds up the time this pass through the sequence has used, which the check after the pass
      // relies on.
      loop_elapsed_ += before - remaining;
      if (!done) return true;
      ++current_;
      current_started_ = false;
      if (!valid_) return false;  // killed by a callback
    }
    ++loops_done_;
    // A sequence that takes no time cannot loop forever.
    if ((loops_ != 0 && loops_done_ >= loops_) || loop_elapsed_ <= 0.0) return valid_ = false;
    // Leftover time carries into the next pass. With one 0.2 s step, endless loops and a delta of
    // 0.5 s, two passes complete and the third is 0.1 s in.
    current_ = 0;
    loop_elapsed_ = 0.0;
  }
}

void Tween::_bind_methods() {
  ClassDB::bind_method(D_METHOD("tween_property", "object", "property", "final_val", "duration"),
                       &Tween::tween_property);
  ClassDB::bind_method(D_METHOD("tween_callback", "callback"), &Tween::tween_callback);
  ClassDB::bind_method(D_METHOD("set_loops", "loops"), &Tween::set_loops, DEFVAL(int64_t{0}));
  ClassDB::bind_method(D_METHOD("kill"), &Tween::kill);
  ClassDB::bind_method(D_METHOD("is_valid"), &Tween::is_valid);
  ClassDB::bind_method(D_METHOD("is_running"), &Tween::is_running);
}

Ref<Tween> Node::create_tween() { return internal::create_tween_for(this); }

namespace internal {

Ref<Tween> create_tween_for(Node* node) {
  ensure_main_thread();
  SceneTree* tree = node->get_tree();
  if (tree == nullptr) tree = SceneTree::get_singleton();
  if (tree == nullptr) return Ref<Tween>();
  Ref<Tween> tween;
  tween.instantiate();
  tween->bind_node(node);
  // The runner's reference keeps the tween playing even if the caller drops the returned one.
  runner_of(tree)->tweens.push_back(tween);
  return tween;
}

int64_t running_tween_count(const SceneTree* tree) {
  const auto found = runners().find(tree->get_instance_id());
  if (found == runners().end()) return 0;
  // The entry may outlive its runner until the next sweep in runner_of, so a failed lock counts as
  // no tweens.
  const auto runner = found->second.lock();
  return runner == nullptr ? 0 : static_cast<int64_t>(runner->tweens.size());
}

}  // namespace internal

}  // namespace godot
