// A 2D node: position, rotation (radians, unwrapped) and scale relative to
// its parent, and the global forms through the canvas-item ancestors.
#pragma once

#include "engine/scene/canvas_item.h"

namespace godot {

class Node2D : public CanvasItem {
  GDCLASS(Node2D, CanvasItem)

 public:
  void set_position(const Vector2& position);
  Vector2 get_position() const;
  void set_rotation(float radians);
  float get_rotation() const;
  void set_rotation_degrees(float degrees);
  float get_rotation_degrees() const;
  void set_scale(const Vector2& scale);
  Vector2 get_scale() const;
  void rotate(float radians);
  void translate(const Vector2& offset);

  Transform2D get_transform() const override;
  Vector2 get_global_position() const;
  void set_global_position(const Vector2& position);
  float get_global_rotation() const;
  void set_global_rotation(float radians);
  // Global point to this node's local space and back.
  Vector2 to_local(const Vector2& global_point) const;
  Vector2 to_global(const Vector2& local_point) const;

 protected:
  static void _bind_methods();

 private:
  // The parent canvas item's global transform (identity without one).
  Transform2D parent_global_transform() const;

  Vector2 position_;
  float rotation_ = 0;
  Vector2 scale_ = Vector2(1, 1);
};

}  // namespace godot
