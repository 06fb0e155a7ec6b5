/*
 * Stores the texture a 2D sprite shows, asks for a redraw when it is replaced, and registers the
 * sprite's accessors and properties with ClassDB.
 */
#include "engine/scene/sprite_2d.h"

namespace godot {

void Sprite2D::set_texture(const Ref<Texture2D>& texture) {
  internal::ensure_main_thread();
  texture_ = texture;
  // Only queues the item; the drawing itself happens later, in the tree's drawing phase.
  queue_redraw();
}

void Sprite2D::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set_texture", "texture"), &Sprite2D::set_texture);
  ClassDB::bind_method(D_METHOD("get_texture"), &Sprite2D::get_texture);
  ClassDB::bind_method(D_METHOD("set_centered", "centered"), &Sprite2D::set_centered);
  ClassDB::bind_method(D_METHOD("is_centered"), &Sprite2D::is_centered);
  ClassDB::bind_method(D_METHOD("set_offset", "offset"), &Sprite2D::set_offset);
  ClassDB::bind_method(D_METHOD("get_offset"), &Sprite2D::get_offset);
  // Properties refer to their accessors by name, so the methods are bound first. The resource hint
  // narrows the object type to Texture2D.
  ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "texture", PROPERTY_HINT_RESOURCE_TYPE, "Texture2D",
                            PROPERTY_USAGE_DEFAULT, "Texture2D"),
               "set_texture", "get_texture");
  ADD_PROPERTY(PropertyInfo(Variant::BOOL, "centered"), "set_centered", "is_centered");
  ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "offset"), "set_offset", "get_offset");
}

}  // namespace godot
