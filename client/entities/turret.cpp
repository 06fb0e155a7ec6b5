/*
 * Points a turret at a world position and reports where its shots start, working in global space
 * throughout so that a parent's own rotation does not disturb the aim.
 */
#include "client/entities/turret.h"

#include <cmath>

#include "client/class_binding.h"

namespace kest::client {

using godot::ClassDB;

ClassDocumentation KestTurret::class_documentation() {
  return {KEST_CLASS_DOC(KestTurret, "Ship/station turret visual. Rotates toward target."), {}};
}

void KestTurret::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_orientation"), &KestTurret::get_orientation);
  ClassDB::bind_method(D_METHOD("set_rotation_towards", "target"), &KestTurret::set_rotation_towards);
  ClassDB::bind_method(D_METHOD("get_fire_location_global_position"), &KestTurret::get_fire_location_global_position);
}

godot::Array KestTurret::get_orientation() const {
  godot::Array orientation;
  orientation.push_back(get_fire_location_global_position());
  orientation.push_back(get_global_rotation());
  return orientation;
}

// atan2 takes the y difference first: from (10, 10) to (10, 20) it gets (10, 0) and gives about
// 1.571 radians, a quarter turn. A target equal to the origin gives 0.
void KestTurret::set_rotation_towards(const godot::Vector2& target) {
  const godot::Vector2 origin = get_global_position();
  set_global_rotation(std::atan2(target.y - origin.y, target.x - origin.x));
}

godot::Vector2 KestTurret::get_fire_location_global_position() const {
  // A missing child and a child of another type both come out as null here, so both fall back to
  // the turret's own position.
  const auto* muzzle = godot::Object::cast_to<godot::Node2D>(get_node_or_null("FireLocation"));
  return muzzle != nullptr ? muzzle->get_global_position() : get_global_position();
}

}  // namespace kest::client
