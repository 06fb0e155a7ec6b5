/*
 * Stores a local position, rotation and scale and builds transforms from them on demand. No global
 * value is kept: each global getter goes through get_global_transform, and each global setter
 * converts its argument to the parent's space and stores a local value. Changes to an ancestor
 * therefore show up at the next read without any update step. The degree, rotate and translate
 * helpers go through the basic setters and getters and so share their main-thread check.
 */
#include "engine/scene/node_2d.h"

#include <numbers>

namespace godot {

void Node2D::set_position(const Vector2& position) {
  internal::ensure_main_thread();
  position_ = position;
}

Vector2 Node2D::get_position() const {
  internal::ensure_main_thread();
  return position_;
}

void Node2D::set_rotation(float radians) {
  internal::ensure_main_thread();
  rotation_ = radians;
}

float Node2D::get_rotation() const {
  internal::ensure_main_thread();
  return rotation_;
}

// Only radians are stored: 90 degrees becomes about 1.5708, and reading it back converts again, so
// tiny rounding differences are possible.
void Node2D::set_rotation_degrees(float degrees) { set_rotation(degrees * std::numbers::pi_v<float> / 180.0f); }

float Node2D::get_rotation_degrees() const { return get_rotation() * 180.0f / std::numbers::pi_v<float>; }

void Node2D::set_scale(const Vector2& scale) {
  internal::ensure_main_thread();
  scale_ = scale;
}

Vector2 Node2D::get_scale() const {
  internal::ensure_main_thread();
  return scale_;
}

// The sum is not wrapped, so repeated calls can go past a full turn.
void Node2D::rotate(float radians) { set_rotation(get_rotation() + radians); }

void Node2D::translate(const Vector2& offset) { set_position(get_position() + offset); }

Transform2D Node2D::get_transform() const {
  internal::ensure_main_thread();
  return Transform2D(rotation_, scale_, 0, position_);
}

Transform2D Node2D::parent_global_transform() const {
  // A parent that is not a CanvasItem ends the chain: the identity is used, and the node's local
  // values then count as global even if a canvas item sits higher up.
  const CanvasItem* parent = Object::cast_to<CanvasItem>(get_parent());
  return parent == nullptr ? Transform2D() : parent->get_global_transform();
}

Vector2 Node2D::get_global_position() const { return get_global_transform().get_origin(); }

void Node2D::set_global_position(const Vector2& position) {
  // With a parent at (100, 0) and scale 2, the global point (140, 0) becomes the local position
  // (20, 0). The parent transform must be invertible, so neither scale axis may be 0.
  set_position(parent_global_transform().affine_inverse().xform(position));
}

float Node2D::get_global_rotation() const { return get_global_transform().get_rotation(); }

// Under a parent with positive, uniform scale rotations simply add up: with the parent at 0.5,
// asking for 2.0 stores 1.5.
void Node2D::set_global_rotation(float radians) { set_rotation(radians - parent_global_transform().get_rotation()); }

Vector2 Node2D::to_local(const Vector2& global_point) const {
  return get_global_transform().affine_inverse().xform(global_point);
}

Vector2 Node2D::to_global(const Vector2& local_point) const { return get_global_transform().xform(local_point); }

void Node2D::_bind_methods() {
  ClassDB::bind_method(D_METHOD("to_local", "global_point"), &Node2D::to_local);
  ClassDB::bind_method(D_METHOD("to_global", "local_point"), &Node2D::to_global);
  ClassDB::bind_method(D_METHOD("rotate", "radians"), &Node2D::rotate);
  ClassDB::bind_method(D_METHOD("translate", "offset"), &Node2D::translate);
  BIND_PROPERTY(PropertyInfo(Variant::VECTOR2, "position"), set_position, get_position);
  BIND_PROPERTY(PropertyInfo(Variant::FLOAT, "rotation"), set_rotation, get_rotation);
  BIND_PROPERTY(PropertyInfo(Variant::VECTOR2, "scale"), set_scale, get_scale);
  // The global forms have usage NONE because they are derived from the local properties; storing
  // them as well would save the same state twice.
  BIND_PROPERTY(PropertyInfo(Variant::VECTOR2, "global_position", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
                set_global_position, get_global_position);
  BIND_PROPERTY(PropertyInfo(Variant::FLOAT, "global_rotation", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
                set_global_rotation, get_global_rotation);
}

}  // namespace godot
