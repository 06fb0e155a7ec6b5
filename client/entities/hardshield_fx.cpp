#include "client/entities/hardshield_fx.h"

#include "client/entities/property_binding.h"
#include "client/entry/register_class.h"

namespace kest::client {

using godot::Variant;

KEST_REGISTER_CLASS(KestHardshieldFx, godot::Node2D,
                    "<class name=\"KestHardshieldFx\"><brief_description>Hardshield visual effect: rotating "
                    "gradient rings. Each child rotates at its own random speed; the gradient texture is set up in "
                    "the scene, no hue rebuilding.</brief_description></class>");

void KestHardshieldFx::_bind_methods() {
  bind_accessor_property("mean_speed", &KestHardshieldFx::set_mean_speed, &KestHardshieldFx::get_mean_speed,
                         Variant::FLOAT, godot::PROPERTY_USAGE_DEFAULT);
  bind_accessor_property("std_dev", &KestHardshieldFx::set_std_dev, &KestHardshieldFx::get_std_dev, Variant::FLOAT,
                         godot::PROPERTY_USAGE_DEFAULT);
  bind_accessor_property("shield_color", &KestHardshieldFx::set_shield_color, &KestHardshieldFx::get_shield_color,
                         Variant::COLOR, godot::PROPERTY_USAGE_DEFAULT);
  bind_accessor_property("hue_spread", &KestHardshieldFx::set_hue_spread, &KestHardshieldFx::get_hue_spread,
                         Variant::FLOAT, godot::PROPERTY_USAGE_DEFAULT);
  bind_accessor_property("radius", &KestHardshieldFx::set_radius, &KestHardshieldFx::get_radius, Variant::FLOAT,
                         godot::PROPERTY_USAGE_DEFAULT);
}

void KestHardshieldFx::_process(double) {}

}  // namespace kest::client
