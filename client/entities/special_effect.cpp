#include "client/entities/special_effect.h"

#include "client/entities/property_binding.h"
#include "client/entry/register_class.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;

KEST_REGISTER_CLASS(KestSpecialEffect, godot::Node2D,
                    "<class name=\"KestSpecialEffect\"><brief_description>Pulsar / expanding ring special effect. "
                    "Visual only.</brief_description></class>");

void KestSpecialEffect::_bind_methods() {
  ClassDB::bind_method(
      D_METHOD("setup", "p_fire_id", "p_special_def_id", "x", "y", "start_scale", "final_scale", "life_time"),
      &KestSpecialEffect::setup);
  ClassDB::bind_method(D_METHOD("sync_transform", "x", "y", "h", "v", "e1", "e2"),
                       &KestSpecialEffect::sync_transform);
  bind_accessor_property("fire_id", &KestSpecialEffect::set_fire_id, &KestSpecialEffect::get_fire_id, Variant::INT);
  bind_accessor_property("special_def_id", &KestSpecialEffect::set_special_def_id,
                         &KestSpecialEffect::get_special_def_id, Variant::STRING);
}

void KestSpecialEffect::setup(int64_t p_fire_id, const godot::String& p_special_def_id, float x, float y, float,
                              float, float) {
  fire_id_ = p_fire_id;
  special_def_id_ = p_special_def_id;
  set_position(godot::Vector2(x, y));
}

void KestSpecialEffect::sync_transform(float x, float y, float, float, float, float) {
  set_position(godot::Vector2(x, y));
}

}  // namespace kest::client
