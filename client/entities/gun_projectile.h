// The on-screen node of one gun projectile: the gun's scene at the
// projectile's position and heading. The world moves and frees it.
#pragma once

#include <cstdint>

#include "client/entry/class_documentation.h"
#include "engine/scene/node_2d.h"

namespace kest::client {

class KestGunProjectile : public godot::Node2D {
  GDCLASS(KestGunProjectile, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void setup(int64_t p_fire_id, const godot::String& p_gun_def_id, float x, float y, float p_rotation);

  int64_t get_fire_id() const { return fire_id_; }
  void set_fire_id(int64_t fire_id) { fire_id_ = fire_id; }
  godot::String get_gun_def_id() const { return gun_def_id_; }
  void set_gun_def_id(const godot::String& gun_def_id) { gun_def_id_ = gun_def_id; }

  void _ready() override {}

 protected:
  static void _bind_methods();

 private:
  int64_t fire_id_ = 0;
  godot::String gun_def_id_;
};

}  // namespace kest::client
