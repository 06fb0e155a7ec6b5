#include "client/entities/target_reticule.h"

#include "client/entities/property_binding.h"
#include "client/entry/register_class.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;

KEST_REGISTER_CLASS(KestTargetReticule, godot::Node2D,
                    "<class name=\"KestTargetReticule\"><brief_description>Target reticle — corner bracket overlay "
                    "drawn around targeted entity.</brief_description></class>");

void KestTargetReticule::_bind_methods() {
  bind_accessor_property("diagonal", &KestTargetReticule::set_diagonal, &KestTargetReticule::get_diagonal,
                         Variant::FLOAT, godot::PROPERTY_USAGE_DEFAULT);
  bind_accessor_property("reticule_color", &KestTargetReticule::set_reticule_color,
                         &KestTargetReticule::get_reticule_color, Variant::COLOR, godot::PROPERTY_USAGE_DEFAULT);
  bind_accessor_property("line_width", &KestTargetReticule::set_line_width, &KestTargetReticule::get_line_width,
                         Variant::FLOAT, godot::PROPERTY_USAGE_DEFAULT);
  bind_accessor_property("corner_ratio", &KestTargetReticule::set_corner_ratio,
                         &KestTargetReticule::get_corner_ratio, Variant::FLOAT, godot::PROPERTY_USAGE_DEFAULT);
  ClassDB::bind_method(D_METHOD("set_from_bounds", "bounds"), &KestTargetReticule::set_from_bounds);
  ClassDB::bind_method(D_METHOD("show_with_color", "color"), &KestTargetReticule::show_with_color);
  ClassDB::bind_method(D_METHOD("pulse", "duration"), &KestTargetReticule::pulse);
}

void KestTargetReticule::set_from_bounds(const godot::Rect2&) {}
void KestTargetReticule::show_with_color(const godot::Color&) {}
void KestTargetReticule::pulse(float) {}
void KestTargetReticule::_ready() {}
void KestTargetReticule::_draw() {}

}  // namespace kest::client
