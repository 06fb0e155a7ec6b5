/*
 * Turns left-button events into button state and signals. A press sets press_attempt_, and the
 * release consumes it and decides whether a click happened. pressed_ is separate and matters only
 * in toggle mode, where both clicks and set_pressed change it.
 */
#include "engine/gui/base_button.h"

namespace godot {

BaseButton::BaseButton() { set_focus_mode(FOCUS_ALL); }

void BaseButton::set_toggle_mode(bool enabled) {
  internal::ensure_main_thread();
  // Clears the state without emitting "toggled".
  if (!enabled) pressed_ = false;
  toggle_mode_ = enabled;
}

bool BaseButton::is_toggle_mode() const {
  internal::ensure_main_thread();
  return toggle_mode_;
}

void BaseButton::set_pressed(bool pressed) {
  internal::ensure_main_thread();
  // Outside toggle mode the call has no effect, so toggle_mode must be set before button_pressed.
  if (!toggle_mode_ || pressed == pressed_) return;
  pressed_ = pressed;
  queue_redraw();
  emit_signal("toggled", pressed_);
}

void BaseButton::set_pressed_no_signal(bool pressed) {
  internal::ensure_main_thread();
  if (!toggle_mode_) return;
  pressed_ = pressed;
  queue_redraw();
}

bool BaseButton::is_pressed() const {
  internal::ensure_main_thread();
  // Without toggle mode this reports the held press, not a stored state.
  return toggle_mode_ ? pressed_ : press_attempt_;
}

void BaseButton::set_disabled(bool disabled) {
  internal::ensure_main_thread();
  if (disabled == disabled_) return;
  disabled_ = disabled;
  if (disabled_) press_attempt_ = false;
  queue_redraw();
}

bool BaseButton::is_disabled() const {
  internal::ensure_main_thread();
  return disabled_;
}

void BaseButton::_internal_gui_input(const Ref<InputEvent>& event) {
  const auto* button = Object::cast_to<InputEventMouseButton>(event.ptr());
  if (button == nullptr || button->get_button_index() != MOUSE_BUTTON_LEFT || disabled_) return;
  if (button->is_pressed()) {
    press_attempt_ = true;
    queue_redraw();
    emit_signal("button_down");
    return;
  }
  // A press dropped by disabling ends here: if the button is enabled again before the release, no
  // click results.
  if (!press_attempt_) return;
  // Cleared before the signals, so handlers no longer see a held press.
  press_attempt_ = false;
  queue_redraw();
  emit_signal("button_up");
  if (!_has_point(button->get_position())) return;  // released outside: no click
  if (toggle_mode_) {
    // Flipped before both signals, so handlers of "toggled" and "pressed" read the new state.
    pressed_ = !pressed_;
    emit_signal("toggled", pressed_);
  }
  emit_signal("pressed");
}

void BaseButton::_bind_methods() {
  BIND_PROPERTY(PropertyInfo(Variant::BOOL, "disabled"), set_disabled, is_disabled);
  BIND_PROPERTY(PropertyInfo(Variant::BOOL, "toggle_mode"), set_toggle_mode, is_toggle_mode);
  BIND_PROPERTY(PropertyInfo(Variant::BOOL, "button_pressed"), set_pressed, is_pressed);
  ClassDB::bind_method(D_METHOD("set_pressed_no_signal", "pressed"), &BaseButton::set_pressed_no_signal);
  ADD_SIGNAL(MethodInfo("pressed"));
  ADD_SIGNAL(MethodInfo("button_down"));
  ADD_SIGNAL(MethodInfo("button_up"));
  ADD_SIGNAL(MethodInfo("toggled", PropertyInfo(Variant::BOOL, "toggled_on")));
}

}  // namespace godot
