/*
 * Manages which camera the viewport follows and moves the canvas to match. The viewport holds the
 * current camera, and is_current() asks it instead of keeping a flag here. A camera claims an
 * empty slot on entering the tree or being enabled, and frees it when disabled or leaving.
 */
#include "engine/scene/camera_2d.h"

#include "engine/scene/viewport.h"

namespace godot {

Camera2D::Camera2D() { set_process_internal(true); }

void Camera2D::set_enabled(bool enabled) {
  internal::ensure_main_thread();
  if (enabled == enabled_) return;
  if (!enabled && is_current()) get_viewport()->set_camera_2d(nullptr);
  enabled_ = enabled;
  // enabled_ is already updated here because make_current() refuses a disabled camera. An existing
  // current camera is not displaced.
  if (enabled_ && is_inside_tree() && get_viewport()->get_camera_2d() == nullptr) make_current();
}

bool Camera2D::is_enabled() const {
  internal::ensure_main_thread();
  return enabled_;
}

void Camera2D::make_current() {
  internal::ensure_main_thread();
  ERR_FAIL_COND_MSG(!is_inside_tree() || !enabled_, "Only an enabled camera inside the tree can be made current.");
  get_viewport()->set_camera_2d(this);
}

bool Camera2D::is_current() const {
  internal::ensure_main_thread();
  const Viewport* viewport = is_inside_tree() ? get_viewport() : nullptr;
  return viewport != nullptr && viewport->get_camera_2d() == this;
}

void Camera2D::_notify_entered_tree() {
  Node2D::_notify_entered_tree();
  Viewport* viewport = get_viewport();
  if (enabled_ && viewport != nullptr && viewport->get_camera_2d() == nullptr) viewport->set_camera_2d(this);
}

void Camera2D::_notify_exiting_tree() {
  // Must happen while the node still counts as inside the tree, since is_current() is false
  // outside it and the viewport would keep its pointer.
  if (is_current()) get_viewport()->set_camera_2d(nullptr);
  Node2D::_notify_exiting_tree();
}

void Camera2D::_internal_process(double) {
  if (!is_current()) return;
  Viewport* viewport = get_viewport();
  Transform2D transform;
  // With a visible size of 800 x 600 and the camera at (100, 50), the origin is (300, 250), which
  // puts the camera's point at (400, 300), the centre.
  transform.set_origin(viewport->get_visible_rect().size * 0.5f - get_global_position());
  viewport->set_canvas_transform(transform);
}

void Camera2D::_bind_methods() {
  BIND_PROPERTY(PropertyInfo(Variant::BOOL, "enabled"), set_enabled, is_enabled);
  ClassDB::bind_method(D_METHOD("make_current"), &Camera2D::make_current);
  ClassDB::bind_method(D_METHOD("is_current"), &Camera2D::is_current);
}

}  // namespace godot
