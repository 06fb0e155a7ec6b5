#include "engine/scene/viewport.h"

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
  input_handled_ = false;
}

void Viewport::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_mouse_position"), &Viewport::get_mouse_position);
  ClassDB::bind_method(D_METHOD("get_visible_rect"), &Viewport::get_visible_rect);
  ClassDB::bind_method(D_METHOD("set_input_as_handled"), &Viewport::set_input_as_handled);
  ClassDB::bind_method(D_METHOD("is_input_handled"), &Viewport::is_input_handled);
}

}  // namespace godot
