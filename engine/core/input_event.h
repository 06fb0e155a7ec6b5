// Input events: keys, mouse buttons and named actions. An event belongs to
// an action when the InputMap lists a matching event for it (an action event
// belongs to the action it names).
#pragma once

#include <cstdint>

#include "engine/core/input.h"
#include "engine/object/ref_counted.h"
#include "engine/variant/transform2d.h"

namespace godot {

class InputEvent : public RefCounted {
  GDCLASS(InputEvent, RefCounted)

 public:
  virtual bool is_pressed() const { return false; }
  virtual bool is_echo() const { return false; }
  bool is_action(const StringName& action, bool exact_match = false) const;
  // An echo matches only with `allow_echo`.
  bool is_action_pressed(const StringName& action, bool allow_echo = false, bool exact_match = false) const;
  bool is_action_released(const StringName& action, bool exact_match = false) const;
  // The same physical input (key, button or action) as `other`, pressed or not.
  virtual bool is_match(const InputEvent& other) const;
  // The event with its positions moved into the space of `xform` (a copy for
  // mouse events; other events are returned as they are).
  virtual Ref<InputEvent> xformed_by(const Transform2D& xform, const Vector2& local_ofs = Vector2()) const;

 protected:
  static void _bind_methods();
};

class InputEventKey : public InputEvent {
  GDCLASS(InputEventKey, InputEvent)

 public:
  void set_keycode(int64_t keycode) { keycode_ = keycode; }
  int64_t get_keycode() const { return keycode_; }
  void set_pressed(bool pressed) { pressed_ = pressed; }
  bool is_pressed() const override { return pressed_; }
  void set_echo(bool echo) { echo_ = echo; }
  bool is_echo() const override { return echo_; }
  bool is_match(const InputEvent& other) const override;

 protected:
  static void _bind_methods();

 private:
  int64_t keycode_ = KEY_NONE;
  bool pressed_ = false;
  bool echo_ = false;
};

// A mouse event: the pointer's position (local to the control receiving it,
// in viewport pixels before the GUI), its viewport position and the held buttons.
class InputEventMouse : public InputEvent {
  GDCLASS(InputEventMouse, InputEvent)

 public:
  void set_position(const Vector2& position) { position_ = position; }
  Vector2 get_position() const { return position_; }
  void set_global_position(const Vector2& position) { global_position_ = position; }
  Vector2 get_global_position() const { return global_position_; }
  // Bit (button index - 1) per held button.
  void set_button_mask(int64_t mask) { button_mask_ = mask; }
  int64_t get_button_mask() const { return button_mask_; }

 protected:
  static void _bind_methods();
  void copy_mouse_state(InputEventMouse& into, const Transform2D& xform, const Vector2& local_ofs) const;

 private:
  Vector2 position_;
  Vector2 global_position_;
  int64_t button_mask_ = 0;
};

class InputEventMouseButton : public InputEventMouse {
  GDCLASS(InputEventMouseButton, InputEventMouse)

 public:
  void set_button_index(int64_t button) { button_index_ = button; }
  int64_t get_button_index() const { return button_index_; }
  void set_pressed(bool pressed) { pressed_ = pressed; }
  bool is_pressed() const override { return pressed_; }
  bool is_match(const InputEvent& other) const override;
  Ref<InputEvent> xformed_by(const Transform2D& xform, const Vector2& local_ofs = Vector2()) const override;

 protected:
  static void _bind_methods();

 private:
  int64_t button_index_ = MOUSE_BUTTON_NONE;
  bool pressed_ = false;
};

class InputEventMouseMotion : public InputEventMouse {
  GDCLASS(InputEventMouseMotion, InputEventMouse)

 public:
  void set_relative(const Vector2& relative) { relative_ = relative; }
  Vector2 get_relative() const { return relative_; }
  Ref<InputEvent> xformed_by(const Transform2D& xform, const Vector2& local_ofs = Vector2()) const override;

 protected:
  static void _bind_methods();

 private:
  Vector2 relative_;
};

class InputEventAction : public InputEvent {
  GDCLASS(InputEventAction, InputEvent)

 public:
  void set_action(const StringName& action) { action_ = action; }
  StringName get_action() const { return action_; }
  void set_pressed(bool pressed) { pressed_ = pressed; }
  bool is_pressed() const override { return pressed_; }
  bool is_match(const InputEvent& other) const override;

 protected:
  static void _bind_methods();

 private:
  StringName action_;
  bool pressed_ = false;
};

}  // namespace godot
