/*
 * Holds the margin code and the script bindings of the style boxes; each class binds only what it
 * adds to its base.
 */
#include "engine/resources/style_box.h"

#include "engine/object/class_db.h"

namespace godot {

void StyleBox::set_content_margin_all(float margin) {
  internal::ensure_main_thread();
  for (float& side : content_margins_) side = margin;
}

// Sides run from 0 to 3; another index is reported and gives 0. A box whose margins were never set
// returns the stored -1, with no fallback put in its place.
float StyleBox::get_content_margin(int side) const {
  internal::ensure_main_thread();
  ERR_FAIL_INDEX_V(side, 4, 0.0f);
  return content_margins_[side];
}

void StyleBox::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set_content_margin_all", "offset"), &StyleBox::set_content_margin_all);
  ClassDB::bind_method(D_METHOD("get_content_margin", "margin"), &StyleBox::get_content_margin);
}

void StyleBoxFlat::_bind_methods() {
  BIND_PROPERTY(PropertyInfo(Variant::COLOR, "bg_color"), set_bg_color, get_bg_color);
  BIND_PROPERTY(PropertyInfo(Variant::COLOR, "border_color"), set_border_color, get_border_color);
  // Width and radius are bound as setters only, so their getters are reachable from C++ but not
  // through these bindings.
  ClassDB::bind_method(D_METHOD("set_border_width_all", "width"), &StyleBoxFlat::set_border_width_all);
  ClassDB::bind_method(D_METHOD("set_corner_radius_all", "radius"), &StyleBoxFlat::set_corner_radius_all);
}

void StyleBoxTexture::_bind_methods() {
  BIND_PROPERTY(PropertyInfo(Variant::OBJECT, "texture", PROPERTY_HINT_RESOURCE_TYPE, "Texture2D"), set_texture,
                get_texture);
  ClassDB::bind_method(D_METHOD("set_texture_margin_all", "size"), &StyleBoxTexture::set_texture_margin_all);
}

}  // namespace godot
