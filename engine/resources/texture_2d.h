// A 2D texture. Headless it is a placeholder of a given size: nothing is
// decoded or drawn, tests tell textures apart by their resource path.
#pragma once

#include <cstdint>

#include "engine/resources/resource.h"
#include "engine/variant/vector2.h"

namespace godot {

class Texture2D : public Resource {
  GDCLASS(Texture2D, Resource)

 public:
  static Ref<Texture2D> make_placeholder(int64_t width, int64_t height);

  int64_t get_width() const { return width_; }
  int64_t get_height() const { return height_; }
  Vector2 get_size() const { return Vector2(static_cast<float>(width_), static_cast<float>(height_)); }
  void set_placeholder_size(int64_t width, int64_t height);

 protected:
  static void _bind_methods();

 private:
  int64_t width_ = 0;
  int64_t height_ = 0;
};

}  // namespace godot
