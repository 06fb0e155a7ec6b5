// The clickable part of every button: pressed state, toggle mode, disabling.
//
// A click is a left-button press on the button followed by its release
// inside it (the viewport sends the release to the control that took the
// press). The click emits "pressed"; in toggle mode it first flips the
// pressed state and emits "toggled". A disabled button ignores clicks.
// Without toggle mode is_pressed() is true while a press is held.
#pragma once

#include "engine/gui/control.h"

namespace godot {

class BaseButton : public Control {
  GDCLASS(BaseButton, Control)

 public:
  BaseButton();

  void set_toggle_mode(bool enabled);
  bool is_toggle_mode() const;
  // Toggle mode only: changes the state and emits "toggled", never "pressed".
  void set_pressed(bool pressed);
  // As set_pressed, without "toggled".
  void set_pressed_no_signal(bool pressed);
  bool is_pressed() const;
  // Disabling drops a press in progress.
  void set_disabled(bool disabled);
  bool is_disabled() const;

 protected:
  static void _bind_methods();
  void _internal_gui_input(const Ref<InputEvent>& event) override;

 private:
  bool toggle_mode_ = false;
  bool pressed_ = false;        // the toggle state
  bool press_attempt_ = false;  // a press on the button is held
  bool disabled_ = false;
};

}  // namespace godot
