/*
 * Keeps which actions, keys and mouse buttons are held and answers queries about them. Each change
 * of an action between up and down is stamped with a physics and a process frame number, and the
 * "just" queries compare that stamp with the current frame, so no flags need clearing when a frame
 * ends. The three collections are independent: setting a key does not press an action.
 */
#include "engine/core/input.h"

#include "engine/object/class_db.h"
#include "engine/scene/scene_tree.h"

namespace godot {

Input* Input::get_singleton() {
  static Input* input = new Input();
  return input;
}

// Stamps a change with the frame that can first see it: the current one while its phase runs,
// otherwise the next. With counters at physics 10 and process 20 and neither phase running, the
// stamp is {11, 21}, so physics frame 11 and process frame 21 both see the press.
Input::FrameStamp Input::current_stamp() {
  const SceneTree* tree = SceneTree::get_singleton();
  // Equals what a tree with both counters at 0 would give outside its phases.
  if (tree == nullptr) return FrameStamp{1, 1};
  const uint64_t physics = tree->get_physics_frames();
  const uint64_t process = tree->get_process_frames();
  return FrameStamp{tree->is_in_physics_frame() ? physics : physics + 1,
                    tree->is_in_process_phase() ? process : process + 1};
}

bool Input::matches_now(uint64_t physics_frame, uint64_t process_frame) {
  const SceneTree* tree = SceneTree::get_singleton();
  if (tree == nullptr) return false;
  // Physics code compares physics frames and all other code process frames, so one press is seen
  // once by each side even when their rates differ.
  if (tree->is_in_physics_frame()) return physics_frame == tree->get_physics_frames();
  return process_frame == tree->get_process_frames();
}

bool Input::is_action_pressed(const StringName& action, bool) const {
  internal::ensure_main_thread();
  const auto it = actions_.find(action);
  return it != actions_.end() && it->second.pressed;
}

bool Input::is_action_just_pressed(const StringName& action, bool) const {
  internal::ensure_main_thread();
  const auto it = actions_.find(action);
  // A press that was released again before this query no longer counts as just pressed.
  if (it == actions_.end() || !it->second.pressed) return false;
  return matches_now(it->second.pressed_physics_frame, it->second.pressed_process_frame);
}

bool Input::is_action_just_released(const StringName& action, bool) const {
  internal::ensure_main_thread();
  const auto it = actions_.find(action);
  if (it == actions_.end() || it->second.pressed) return false;
  return matches_now(it->second.released_physics_frame, it->second.released_process_frame);
}

float Input::get_action_strength(const StringName& action, bool) const {
  internal::ensure_main_thread();
  const auto it = actions_.find(action);
  return it == actions_.end() || !it->second.pressed ? 0.0f : it->second.strength;
}

void Input::action_press(const StringName& action, float strength) {
  internal::ensure_main_thread();
  ActionState& state = actions_[action];
  // Set before the held test, so an analogue input can change its strength while the action stays
  // down.
  state.strength = strength;
  if (state.pressed) return;  // held: the first press keeps its frames
  state.pressed = true;
  const FrameStamp stamp = current_stamp();
  state.pressed_physics_frame = stamp.physics;
  state.pressed_process_frame = stamp.process;
}

void Input::action_release(const StringName& action) {
  internal::ensure_main_thread();
  const auto it = actions_.find(action);
  // Releasing an action that is not down leaves its stamps alone, so it cannot appear as just
  // released a second time.
  if (it == actions_.end() || !it->second.pressed) return;
  ActionState& state = it->second;
  state.pressed = false;
  state.strength = 0;
  const FrameStamp stamp = current_stamp();
  state.released_physics_frame = stamp.physics;
  state.released_process_frame = stamp.process;
}

bool Input::is_key_pressed(Key keycode) const {
  internal::ensure_main_thread();
  return keys_.contains(keycode);
}

bool Input::is_mouse_button_pressed(MouseButton button) const {
  internal::ensure_main_thread();
  return mouse_buttons_.contains(button);
}

void Input::set_key_pressed(Key keycode, bool pressed) {
  internal::ensure_main_thread();
  if (pressed) {
    keys_.insert(keycode);
  } else {
    keys_.erase(keycode);
  }
}

int64_t Input::get_mouse_button_mask() const {
  internal::ensure_main_thread();
  int64_t mask = 0;
  // Combines one mask per held button; with none held the result is 0.
  for (const int64_t button : mouse_buttons_) mask |= mouse_button_to_mask(button);
  return mask;
}

void Input::set_mouse_button_pressed(MouseButton button, bool pressed) {
  internal::ensure_main_thread();
  if (pressed) {
    mouse_buttons_.insert(button);
  } else {
    mouse_buttons_.erase(button);
  }
}

void Input::reset_state() {
  internal::ensure_main_thread();
  // Dropping the entries also drops their frame stamps, so a held action ends without being
  // reported as just released.
  actions_.clear();
  keys_.clear();
  mouse_buttons_.clear();
}

void Input::_bind_methods() {
  ClassDB::bind_method(D_METHOD("is_action_pressed", "action", "exact_match"), &Input::is_action_pressed,
                       DEFVAL(false));
  ClassDB::bind_method(D_METHOD("is_action_just_pressed", "action", "exact_match"), &Input::is_action_just_pressed,
                       DEFVAL(false));
  ClassDB::bind_method(D_METHOD("is_action_just_released", "action", "exact_match"), &Input::is_action_just_released,
                       DEFVAL(false));
  ClassDB::bind_method(D_METHOD("get_action_strength", "action", "exact_match"), &Input::get_action_strength,
                       DEFVAL(false));
  // Scripts may leave out the strength, which then is 1.0, a full press.
  ClassDB::bind_method(D_METHOD("action_press", "action", "strength"), &Input::action_press, DEFVAL(1.0));
  ClassDB::bind_method(D_METHOD("action_release", "action"), &Input::action_release);
  ClassDB::bind_method(D_METHOD("is_key_pressed", "keycode"), &Input::is_key_pressed);
  ClassDB::bind_method(D_METHOD("is_mouse_button_pressed", "button"), &Input::is_mouse_button_pressed);
}

}  // namespace godot
