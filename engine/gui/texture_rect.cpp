/*
 * Holds a texture and two mode numbers, and derives the control's minimum size from the texture
 * and the expand mode. Setting a texture asks for a redraw, while the mode setters just store
 * their number.
 */
#include "engine/gui/texture_rect.h"

namespace godot {

void TextureRect::set_texture(const Ref<Texture2D>& texture) {
  internal::ensure_main_thread();
  texture_ = texture;
  queue_redraw();
}

Ref<Texture2D> TextureRect::get_texture() const {
  internal::ensure_main_thread();
  return texture_;
}

void TextureRect::set_expand_mode(int mode) {
  internal::ensure_main_thread();
  expand_mode_ = mode;
}

int TextureRect::get_expand_mode() const {
  internal::ensure_main_thread();
  return expand_mode_;
}

void TextureRect::set_stretch_mode(int mode) {
  internal::ensure_main_thread();
  stretch_mode_ = mode;
}

int TextureRect::get_stretch_mode() const {
  internal::ensure_main_thread();
  return stretch_mode_;
}

// The null check comes first because the size is read through the texture. For a 64 by 32 texture,
// EXPAND_KEEP_SIZE gives (64, 32) and any other mode (0, 0), which leaves the control free to
// shrink.
Vector2 TextureRect::_get_minimum_size() const {
  // Keeping its size, the control is at least as large as its texture.
  if (texture_.is_null() || expand_mode_ != EXPAND_KEEP_SIZE) return Vector2();
  return texture_->get_size();
}

void TextureRect::_bind_methods() {
  BIND_PROPERTY(PropertyInfo(Variant::OBJECT, "texture", PROPERTY_HINT_RESOURCE_TYPE, "Texture2D"), set_texture,
                get_texture);
  BIND_PROPERTY(PropertyInfo(Variant::INT, "expand_mode"), set_expand_mode, get_expand_mode);
  BIND_PROPERTY(PropertyInfo(Variant::INT, "stretch_mode"), set_stretch_mode, get_stretch_mode);
}

}  // namespace godot
