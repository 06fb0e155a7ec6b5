#include "client/entities/cargo_drop.h"

#include "client/entities/property_binding.h"
#include "client/entry/register_class.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;

KEST_REGISTER_CLASS(KestCargoDrop, godot::Node2D,
                    "<class name=\"KestCargoDrop\"><brief_description>Floating cargo drop. No process, just a "
                    "placeholder circle.</brief_description></class>");

void KestCargoDrop::_bind_methods() {
  ClassDB::bind_method(D_METHOD("setup", "p_fire_id", "p_def_id", "p_quantity", "x", "y"), &KestCargoDrop::setup);
  bind_accessor_property("fire_id", &KestCargoDrop::set_fire_id, &KestCargoDrop::get_fire_id, Variant::INT);
  bind_accessor_property("def_id", &KestCargoDrop::set_def_id, &KestCargoDrop::get_def_id, Variant::STRING);
  bind_accessor_property("quantity", &KestCargoDrop::set_quantity, &KestCargoDrop::get_quantity, Variant::INT);
}

void KestCargoDrop::setup(int64_t p_fire_id, const godot::String& p_def_id, int64_t p_quantity, float x, float y) {
  fire_id_ = p_fire_id;
  def_id_ = p_def_id;
  quantity_ = p_quantity;
  set_position(godot::Vector2(x, y));
  queue_redraw();
}

void KestCargoDrop::_draw() {
  draw_circle(godot::Vector2(0, 0), 3.0f, godot::Color(1.0f, 0.65f, 0.0f, 1.0f), true, -1.0f, false);
}

}  // namespace kest::client
