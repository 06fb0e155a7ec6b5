// Input state: actions, keys and mouse buttons.
//
// "Just pressed" holds for the physics step in progress at the press (a
// press outside physics: the next physics step) and for the process phase in
// progress (a press before it: that frame's process phase); "pressed" holds
// until the release. Tests set the state directly.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/object/object.h"
#include "engine/object/ref_counted.h"

namespace godot {

class InputEvent;

enum Key : int64_t {
  KEY_NONE = 0,
  KEY_SPACE = 32,
  KEY_0 = 48,
  KEY_1 = 49,
  KEY_2 = 50,
  KEY_3 = 51,
  KEY_4 = 52,
  KEY_5 = 53,
  KEY_6 = 54,
  KEY_7 = 55,
  KEY_8 = 56,
  KEY_9 = 57,
  KEY_A = 65,
  KEY_Z = 90,
  KEY_ESCAPE = 4194305,
  KEY_TAB = 4194306,
  KEY_ENTER = 4194309,
  KEY_KP_ENTER = 4194310,
};

enum MouseButton : int64_t {
  MOUSE_BUTTON_NONE = 0,
  MOUSE_BUTTON_LEFT = 1,
  MOUSE_BUTTON_RIGHT = 2,
  MOUSE_BUTTON_MIDDLE = 3,
};

// The button's bit in a button mask, bit (index - 1); 0 for an index outside 1..63.
inline int64_t mouse_button_to_mask(int64_t button) {
  return button >= 1 && button <= 63 ? int64_t(1) << (button - 1) : 0;
}

class Input : public Object {
  GDCLASS(Input, Object)

 public:
  static Input* get_singleton();

  bool is_action_pressed(const StringName& action, bool exact_match = false) const;
  bool is_action_just_pressed(const StringName& action, bool exact_match = false) const;
  bool is_action_just_released(const StringName& action, bool exact_match = false) const;
  float get_action_strength(const StringName& action, bool exact_match = false) const;
  // Change the action state only; nothing is dispatched.
  void action_press(const StringName& action, float strength = 1.0f);
  void action_release(const StringName& action);

  bool is_key_pressed(Key keycode) const;
  bool is_mouse_button_pressed(MouseButton button) const;
  // Bit (button index - 1) per pressed mouse button.
  int64_t get_mouse_button_mask() const;
  // Headless: set the raw state directly.
  void set_key_pressed(Key keycode, bool pressed);
  void set_mouse_button_pressed(MouseButton button, bool pressed);
  // Headless: forget every pressed action, key and button.
  void reset_state();

  // Buffers the event; the next frame applies and dispatches it first.
  void parse_input_event(const Ref<InputEvent>& event);
  // Key, button and action state from the event (actions through the InputMap).
  void apply_event(const InputEvent& event);
  // The buffered events, oldest first, leaving none.
  std::vector<Ref<InputEvent>> take_buffered_events();

 protected:
  static void _bind_methods();

 private:
  struct ActionState {
    bool pressed = false;
    float strength = 0;
    uint64_t pressed_physics_frame = 0;
    uint64_t pressed_process_frame = 0;
    uint64_t released_physics_frame = 0;
    uint64_t released_process_frame = 0;
  };
  // The physics step and process phase a change made now belongs to.
  struct FrameStamp {
    uint64_t physics;
    uint64_t process;
  };
  static FrameStamp current_stamp();
  static bool matches_now(uint64_t physics_frame, uint64_t process_frame);

  std::unordered_map<StringName, ActionState> actions_;
  std::unordered_set<int64_t> keys_;
  std::unordered_set<int64_t> mouse_buttons_;
  std::vector<Ref<RefCounted>> buffered_events_;
};

}  // namespace godot
