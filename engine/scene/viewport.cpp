/*
 * Holds the viewport's plain state: canvas transform, mouse position, size, the handled flag, the
 * focused control and the current camera. The control and camera are stored as ObjectIDs and
 * looked up in ObjectDB on each read, so the viewport owns neither of them. Focus changes run
 * through gui_set_focus_owner, which updates the stored id before it notifies the old and then the
 * new owner.
 */
#include "engine/scene/viewport.h"

#include "engine/gui/control.h"
#include "engine/scene/camera_2d.h"

namespace godot {

Transform2D Viewport::get_canvas_transform() const {
  internal::ensure_main_thread();
  return canvas_transform_;
}

void Viewport::set_canvas_transform(const Transform2D& transform) {
  internal::ensure_main_thread();
  canvas_transform_ = transform;
}

Vector2 Viewport::get_mouse_position() const {
  internal::ensure_main_thread();
  return mouse_position_;
}

void Viewport::warp_mouse(const Vector2& position) {
  internal::ensure_main_thread();
  // Only the stored position changes; no motion event is pushed from here.
  mouse_position_ = position;
}

Rect2 Viewport::get_visible_rect() const {
  internal::ensure_main_thread();
  return Rect2(Vector2(), size_);
}

void Viewport::set_visible_rect_size(const Vector2& size) {
  internal::ensure_main_thread();
  size_ = size;
}

void Viewport::set_input_as_handled() {
  internal::ensure_main_thread();
  input_handled_ = true;
}

bool Viewport::is_input_handled() const {
  internal::ensure_main_thread();
  return input_handled_;
}

void Viewport::begin_input_event() {
  internal::ensure_main_thread();
  // Clears the mark left by the previous event; otherwise one handled event would make the next
  // look handled before any node saw it.
  input_handled_ = false;
}

Control* Viewport::gui_get_focus_owner() const {
  internal::ensure_main_thread();
  return Object::cast_to<Control>(ObjectDB::get_instance(focus_owner_));
}

// With no focus owner this does nothing, as null then equals the current owner.
void Viewport::gui_release_focus() { gui_set_focus_owner(nullptr); }

void Viewport::gui_set_focus_owner(Control* control) {
  internal::ensure_main_thread();
  Control* previous = gui_get_focus_owner();
  // Grabbing the focus again on its current owner emits no signals.
  if (previous == control) return;
  // Stored before the notifications, so a handler of "focus_exited" that asks for the focus owner
  // already gets the new one.
  focus_owner_ = control != nullptr ? control->get_instance_id() : ObjectID();
  if (previous != nullptr) {
    previous->_focus_changed(false);
    previous->emit_signal("focus_exited");
  }
  if (control != nullptr) {
    control->_focus_changed(true);
    control->emit_signal("focus_entered");
  }
}

Camera2D* Viewport::get_camera_2d() const {
  internal::ensure_main_thread();
  return Object::cast_to<Camera2D>(ObjectDB::get_instance(camera_2d_));
}

void Viewport::set_camera_2d(Camera2D* camera) {
  internal::ensure_main_thread();
  // A null camera stores an empty id, which clears the current camera.
  camera_2d_ = camera != nullptr ? camera->get_instance_id() : ObjectID();
}

// The strings are the names callers use for lookup by name, so renaming one breaks them even
// though the C++ still compiles. Setters such as warp_mouse and set_camera_2d are not registered
// here.
void Viewport::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_camera_2d"), &Viewport::get_camera_2d);
  ClassDB::bind_method(D_METHOD("gui_is_dragging"), &Viewport::gui_is_dragging);
  ClassDB::bind_method(D_METHOD("gui_get_drag_data"), &Viewport::gui_get_drag_data);
  ClassDB::bind_method(D_METHOD("gui_is_drag_successful"), &Viewport::gui_is_drag_successful);
  ClassDB::bind_method(D_METHOD("push_input", "event"), &Viewport::push_input);
  ClassDB::bind_method(D_METHOD("gui_get_focus_owner"), &Viewport::gui_get_focus_owner);
  ClassDB::bind_method(D_METHOD("gui_release_focus"), &Viewport::gui_release_focus);
  ClassDB::bind_method(D_METHOD("get_mouse_position"), &Viewport::get_mouse_position);
  ClassDB::bind_method(D_METHOD("get_visible_rect"), &Viewport::get_visible_rect);
  ClassDB::bind_method(D_METHOD("set_input_as_handled"), &Viewport::set_input_as_handled);
  ClassDB::bind_method(D_METHOD("is_input_handled"), &Viewport::is_input_handled);
}

}  // namespace godot
