/*
 * Stores the fill colour behind the "color" property; assigning an equal colour returns early and
 * requests no redraw.
 */
#include "engine/gui/color_rect.h"

namespace godot {

void ColorRect::set_color(const Color& color) {
  internal::ensure_main_thread();
  if (color == color_) return;
  color_ = color;
  queue_redraw();
}

Color ColorRect::get_color() const {
  internal::ensure_main_thread();
  return color_;
}

void ColorRect::_bind_methods() { BIND_PROPERTY(PropertyInfo(Variant::COLOR, "color"), set_color, get_color); }

}  // namespace godot
