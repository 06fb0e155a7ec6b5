// One turret of a ship or station scene: turns toward a world point and
// answers where its muzzle ("FireLocation", else its own origin) is.
#pragma once

#include "client/entry/class_documentation.h"
#include "engine/scene/node_2d.h"
#include "engine/variant/array.h"

namespace kest::client {

class KestTurret : public godot::Node2D {
  GDCLASS(KestTurret, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  // [muzzle global position, global rotation].
  godot::Array get_orientation() const;
  // Global rotation toward `target` (world coordinates), at once.
  void set_rotation_towards(const godot::Vector2& target);
  godot::Vector2 get_fire_location_global_position() const;

  void _ready() override {}

 protected:
  static void _bind_methods();
};

}  // namespace kest::client
