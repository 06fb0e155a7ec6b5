/*
 * Stores a canvas layer's number and visibility, which the viewport's control search reads afresh
 * each time, so neither setter has to announce a new order.
 */
#include "engine/scene/canvas_layer.h"

#include "engine/scene/viewport.h"

namespace godot {

void CanvasLayer::set_layer(int layer) {
  internal::ensure_main_thread();
  layer_ = layer;
}

int CanvasLayer::get_layer() const {
  internal::ensure_main_thread();
  return layer_;
}

void CanvasLayer::set_visible(bool visible) {
  internal::ensure_main_thread();
  visible_ = visible;
  // Hiding inside the tree also makes the controls below lose mouse focus, hover and keyboard
  // focus; otherwise only the flag changes.
  if (Viewport* viewport = !visible && is_inside_tree() ? get_viewport() : nullptr)
    viewport->gui_drop_controls_below(this);
}

bool CanvasLayer::is_visible() const {
  internal::ensure_main_thread();
  return visible_;
}

void CanvasLayer::_bind_methods() {
  ClassDB::bind_method(D_METHOD("show"), &CanvasLayer::show);
  ClassDB::bind_method(D_METHOD("hide"), &CanvasLayer::hide);
  BIND_PROPERTY(PropertyInfo(Variant::INT, "layer"), set_layer, get_layer);
  BIND_PROPERTY(PropertyInfo(Variant::BOOL, "visible"), set_visible, is_visible);
}

}  // namespace godot
