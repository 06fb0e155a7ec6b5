/*
 * Builds size-only textures and keeps their dimensions from going negative.
 */
#include "engine/resources/texture_2d.h"

#include "engine/object/class_db.h"

namespace godot {

Ref<Texture2D> Texture2D::make_placeholder(int64_t width, int64_t height) {
  Ref<Texture2D> texture;
  texture.instantiate();
  texture->set_placeholder_size(width, height);
  return texture;
}

// Each side is clamped on its own, so -5 by 32 becomes 0 by 32. make_placeholder goes through here
// and follows the same rule.
void Texture2D::set_placeholder_size(int64_t width, int64_t height) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
}

void Texture2D::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_width"), &Texture2D::get_width);
  ClassDB::bind_method(D_METHOD("get_height"), &Texture2D::get_height);
  ClassDB::bind_method(D_METHOD("get_size"), &Texture2D::get_size);
}

}  // namespace godot
