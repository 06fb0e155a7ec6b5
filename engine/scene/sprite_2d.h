// A 2D node showing one texture, centred on its origin by default.
#pragma once

#include "engine/resources/texture_2d.h"
#include "engine/scene/node_2d.h"

namespace godot {

class Sprite2D : public Node2D {
  GDCLASS(Sprite2D, Node2D)

 public:
  void set_texture(const Ref<Texture2D>& texture);
  Ref<Texture2D> get_texture() const { return texture_; }
  void set_centered(bool centered) { centered_ = centered; }
  bool is_centered() const { return centered_; }
  void set_offset(const Vector2& offset) { offset_ = offset; }
  Vector2 get_offset() const { return offset_; }

 protected:
  static void _bind_methods();

 private:
  Ref<Texture2D> texture_;
  Vector2 offset_;
  bool centered_ = true;
};

}  // namespace godot
