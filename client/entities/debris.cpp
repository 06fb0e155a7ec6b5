#include "client/entities/debris.h"

#include "client/entities/property_binding.h"
#include "client/entry/register_class.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;

KEST_REGISTER_CLASS(KestDebris, godot::Node2D,
                    "<class name=\"KestDebris\"><brief_description>Visual representation of ship debris — the ship "
                    "SVG rendered via DpiTexture with saturation=0 (greyscale) at low alpha.</brief_description>"
                    "</class>");

void KestDebris::_bind_methods() {
  ClassDB::bind_method(D_METHOD("setup", "id", "visual", "ship_def_id", "x", "y", "heading", "fade_in"),
                       &KestDebris::setup);
  bind_accessor_property("debris_id", &KestDebris::set_debris_id, &KestDebris::get_debris_id, Variant::INT);
  bind_accessor_property("visual_id", &KestDebris::set_visual_id, &KestDebris::get_visual_id, Variant::INT);
  bind_accessor_property("ship_def_id", &KestDebris::set_ship_def_id, &KestDebris::get_ship_def_id, Variant::STRING);
}

void KestDebris::setup(int64_t id, int64_t visual, const godot::String& ship_def_id, float x, float y, float heading,
                       bool) {
  debris_id_ = id;
  visual_id_ = visual;
  ship_def_id_ = ship_def_id;
  set_position(godot::Vector2(x, y));
  set_rotation(heading);
}

void KestDebris::_draw() {}

}  // namespace kest::client
