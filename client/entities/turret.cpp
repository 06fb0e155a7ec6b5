#include "client/entities/turret.h"

#include "client/entry/register_class.h"

namespace kest::client {

using godot::ClassDB;

KEST_REGISTER_CLASS(KestTurret, godot::Node2D,
                    "<class name=\"KestTurret\"><brief_description>Ship/station turret visual. Rotates toward "
                    "target.</brief_description></class>");

void KestTurret::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_orientation"), &KestTurret::get_orientation);
  ClassDB::bind_method(D_METHOD("set_rotation_towards", "target"), &KestTurret::set_rotation_towards);
  ClassDB::bind_method(D_METHOD("get_fire_location_global_position"),
                       &KestTurret::get_fire_location_global_position);
}

godot::Array KestTurret::get_orientation() const { return godot::Array(); }
void KestTurret::set_rotation_towards(const godot::Vector2&) {}
godot::Vector2 KestTurret::get_fire_location_global_position() const { return get_global_position(); }

}  // namespace kest::client
