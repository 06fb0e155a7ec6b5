/*
 * Decides whether an input event belongs to a named action and keeps the table of events bound to
 * each action. A query on an event goes to the one InputMap, which calls is_match on the bound
 * events with the incoming event as argument, so each event class defines what counts as the same
 * input. The pressed and echo states stay out of that match; is_action_pressed and
 * is_action_released add them on top. Mouse events can also be copied into another coordinate
 * space.
 */
#include "engine/core/input_event.h"

#include "engine/core/input_map.h"
#include "engine/object/class_db.h"

namespace godot {

bool InputEvent::is_action(const StringName& action, bool) const {
  internal::ensure_main_thread();
  return InputMap::get_singleton()->event_is_action(*this, action);
}

// The echo test comes first, so a repeat from a held key is turned away without a map lookup
// unless the caller allows echoes.
bool InputEvent::is_action_pressed(const StringName& action, bool allow_echo, bool exact_match) const {
  if (is_echo() && !allow_echo) return false;
  return is_pressed() && is_action(action, exact_match);
}

bool InputEvent::is_action_released(const StringName& action, bool exact_match) const {
  return !is_pressed() && is_action(action, exact_match);
}

// An event class that does not override this, such as mouse motion, matches nothing when it is
// bound to an action.
bool InputEvent::is_match(const InputEvent&) const { return false; }

// The cast yields null for another kind of event. Pressed and echo are not compared, so one
// binding for keycode 32 matches both the press and the release of that key.
bool InputEventKey::is_match(const InputEvent& other) const {
  const auto* key = Object::cast_to<InputEventKey>(&other);
  return key != nullptr && key->keycode_ == keycode_;
}

bool InputEventMouseButton::is_match(const InputEvent& other) const {
  const auto* button = Object::cast_to<InputEventMouseButton>(&other);
  return button != nullptr && button->button_index_ == button_index_;
}

// The result refers to this same object, so a change made through it also changes the original.
// The const_cast is there because Ref takes a non-const pointer.
Ref<InputEvent> InputEvent::xformed_by(const Transform2D&, const Vector2&) const {
  return Ref<InputEvent>(const_cast<InputEvent*>(this));
}

void InputEventMouse::copy_mouse_state(InputEventMouse& into, const Transform2D& xform,
                                       const Vector2& local_ofs) const {
  // The offset is added before the transform: position (5, 5) with offset (1, 0) under a pure
  // translation by (10, 0) becomes (16, 5). The global position is carried over untouched.
  into.position_ = xform.xform(position_ + local_ofs);
  into.global_position_ = global_position_;
  into.button_mask_ = button_mask_;
}

// Builds a new event and leaves the original as it was. A field added to this class must be copied
// here too, or it falls back to its default in the copy.
Ref<InputEvent> InputEventMouseButton::xformed_by(const Transform2D& xform, const Vector2& local_ofs) const {
  Ref<InputEventMouseButton> copy(memnew(InputEventMouseButton));
  copy_mouse_state(*copy.ptr(), xform, local_ofs);
  copy->button_index_ = button_index_;
  copy->pressed_ = pressed_;
  return copy;
}

Ref<InputEvent> InputEventMouseMotion::xformed_by(const Transform2D& xform, const Vector2& local_ofs) const {
  Ref<InputEventMouseMotion> copy(memnew(InputEventMouseMotion));
  copy_mouse_state(*copy.ptr(), xform, local_ofs);
  // Only the basis applies, because this is a distance and not a point: under a pure translation a
  // motion of (3, 4) stays (3, 4).
  copy->relative_ = xform.basis_xform(relative_);
  return copy;
}

bool InputEventAction::is_match(const InputEvent& other) const {
  const auto* action = Object::cast_to<InputEventAction>(&other);
  return action != nullptr && action->action_ == action_;
}

void InputEvent::_bind_methods() {
  ClassDB::bind_method(D_METHOD("is_pressed"), &InputEvent::is_pressed);
  ClassDB::bind_method(D_METHOD("is_echo"), &InputEvent::is_echo);
  ClassDB::bind_method(D_METHOD("is_action", "action", "exact_match"), &InputEvent::is_action, DEFVAL(false));
  ClassDB::bind_method(D_METHOD("is_action_pressed", "action", "allow_echo", "exact_match"),
                       &InputEvent::is_action_pressed, DEFVAL(false), DEFVAL(false));
  ClassDB::bind_method(D_METHOD("is_action_released", "action", "exact_match"), &InputEvent::is_action_released,
                       DEFVAL(false));
}

void InputEventKey::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set_keycode", "keycode"), &InputEventKey::set_keycode);
  ClassDB::bind_method(D_METHOD("get_keycode"), &InputEventKey::get_keycode);
  ClassDB::bind_method(D_METHOD("set_pressed", "pressed"), &InputEventKey::set_pressed);
  ClassDB::bind_method(D_METHOD("set_echo", "echo"), &InputEventKey::set_echo);
}

void InputEventMouse::_bind_methods() {
  BIND_PROPERTY(PropertyInfo(Variant::VECTOR2, "position"), set_position, get_position);
  BIND_PROPERTY(PropertyInfo(Variant::VECTOR2, "global_position"), set_global_position, get_global_position);
  BIND_PROPERTY(PropertyInfo(Variant::INT, "button_mask"), set_button_mask, get_button_mask);
}

void InputEventMouseMotion::_bind_methods() {
  BIND_PROPERTY(PropertyInfo(Variant::VECTOR2, "relative"), set_relative, get_relative);
}

void InputEventMouseButton::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set_button_index", "button_index"), &InputEventMouseButton::set_button_index);
  ClassDB::bind_method(D_METHOD("get_button_index"), &InputEventMouseButton::get_button_index);
  ClassDB::bind_method(D_METHOD("set_pressed", "pressed"), &InputEventMouseButton::set_pressed);
}

void InputEventAction::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set_action", "action"), &InputEventAction::set_action);
  ClassDB::bind_method(D_METHOD("get_action"), &InputEventAction::get_action);
  ClassDB::bind_method(D_METHOD("set_pressed", "pressed"), &InputEventAction::set_pressed);
}

// Allocated once and never deleted, so the map stays usable during static destruction at exit.
InputMap* InputMap::get_singleton() {
  static InputMap* map = new InputMap();
  return map;
}

void InputMap::add_action(const StringName& action) {
  internal::ensure_main_thread();
  // try_emplace leaves an existing action alone, so adding it again keeps its events.
  actions_.try_emplace(action);
}

void InputMap::erase_action(const StringName& action) {
  internal::ensure_main_thread();
  actions_.erase(action);
}

bool InputMap::has_action(const StringName& action) const {
  internal::ensure_main_thread();
  return actions_.contains(action);
}

// Both refusals report an error and change nothing. Events are not checked for duplicates.
void InputMap::action_add_event(const StringName& action, const Ref<InputEvent>& event) {
  internal::ensure_main_thread();
  ERR_FAIL_COND_MSG(event.is_null(), "A null event cannot be added to '" + action.str() + "'.");
  const auto found = actions_.find(action);
  ERR_FAIL_COND_MSG(found == actions_.end(), "The input map has no action '" + action.str() + "'.");
  found->second.push_back(event);
}

// The names come in hash map order, which is unspecified. They are copies, so the caller may
// change the map while walking them.
std::vector<StringName> InputMap::get_actions() const {
  internal::ensure_main_thread();
  std::vector<StringName> names;
  for (const auto& [name, events] : actions_) names.push_back(name);
  return names;
}

bool InputMap::event_is_action(const InputEvent& event, const StringName& action) const {
  internal::ensure_main_thread();
  // An action event is decided by its name alone, even when the map has no such action.
  if (const auto* named = Object::cast_to<InputEventAction>(&event)) return named->get_action() == action;
  const auto found = actions_.find(action);
  if (found == actions_.end()) return false;
  for (const Ref<InputEvent>& bound : found->second) {
    // No bound event is null here, since action_add_event refuses null ones.
    if (bound->is_match(event)) return true;
  }
  return false;
}

void InputMap::_bind_methods() {
  ClassDB::bind_method(D_METHOD("add_action", "action"), &InputMap::add_action);
  ClassDB::bind_method(D_METHOD("has_action", "action"), &InputMap::has_action);
  ClassDB::bind_method(D_METHOD("action_add_event", "action", "event"), &InputMap::action_add_event);
}

}  // namespace godot
