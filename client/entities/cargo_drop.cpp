/*
 * Registers the cargo drop with Godot's ClassDB, stores what the drop contains and paints it as a
 * dot. setup fills all fields in one call and places the node; _draw uses none of them.
 */
#include "client/entities/cargo_drop.h"

#include "client/class_binding.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;

ClassDocumentation KestCargoDrop::class_documentation() {
  return {KEST_CLASS_DOC(KestCargoDrop, "Floating cargo drop. No process, just a placeholder circle."), {}};
}

void KestCargoDrop::_bind_methods() {
  // The names are matched to the arguments of setup by position, so both lists must keep the same
  // order.
  ClassDB::bind_method(D_METHOD("setup", "p_fire_id", "p_def_id", "p_quantity", "x", "y"), &KestCargoDrop::setup);
  bind_property(get_class_static(), script_property(Variant::INT, "fire_id"), &KestCargoDrop::set_fire_id,
                &KestCargoDrop::get_fire_id);
  bind_property(get_class_static(), script_property(Variant::STRING, "def_id"), &KestCargoDrop::set_def_id,
                &KestCargoDrop::get_def_id);
  bind_property(get_class_static(), script_property(Variant::INT, "quantity"), &KestCargoDrop::set_quantity,
                &KestCargoDrop::get_quantity);
}

void KestCargoDrop::setup(int64_t p_fire_id, const godot::String& p_def_id, int64_t p_quantity, float x, float y) {
  fire_id_ = p_fire_id;
  def_id_ = p_def_id;
  quantity_ = p_quantity;
  set_position(godot::Vector2(x, y));
  queue_redraw();
}

void KestCargoDrop::_draw() {
  // Drawn around the node's own origin, so set_position alone moves the dot. A filled circle has
  // no outline, hence the width of -1.
  draw_circle(godot::Vector2(0, 0), 3.0f, godot::Color(1.0f, 0.65f, 0.0f, 1.0f), true, -1.0f, false);
}

}  // namespace kest::client
