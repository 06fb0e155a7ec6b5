// Input events: keys, mouse buttons and named actions. An event belongs to
// an action when the InputMap lists a matching event for it (an action event
// belongs to the action it names).
#pragma once

#include <cstdint>

#include "engine/core/input.h"
#include "engine/object/ref_counted.h"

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

class InputEventMouseButton : public InputEvent {
  GDCLASS(InputEventMouseButton, InputEvent)

 public:
  void set_button_index(int64_t button) { button_index_ = button; }
  int64_t get_button_index() const { return button_index_; }
  void set_pressed(bool pressed) { pressed_ = pressed; }
  bool is_pressed() const override { return pressed_; }
  bool is_match(const InputEvent& other) const override;

 protected:
  static void _bind_methods();

 private:
  int64_t button_index_ = MOUSE_BUTTON_NONE;
  bool pressed_ = false;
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
