// The on-screen node of one missile: the missile's scene at its position
// and heading. The world moves and frees it.
#pragma once

#include <cstdint>

#include "client/entry/class_documentation.h"
#include "engine/scene/node_2d.h"

namespace kest::client {

class KestMissileProjectile : public godot::Node2D {
  GDCLASS(KestMissileProjectile, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  // `p_target_id` is accepted and not kept.
  void setup(int64_t p_fire_id, const godot::String& p_missile_def_id, int64_t p_target_id, float x, float y,
             float p_rotation);

  int64_t get_fire_id() const { return fire_id_; }
  void set_fire_id(int64_t fire_id) { fire_id_ = fire_id; }
  godot::String get_missile_def_id() const { return missile_def_id_; }
  void set_missile_def_id(const godot::String& missile_def_id) { missile_def_id_ = missile_def_id; }

  void _ready() override {}

 protected:
  static void _bind_methods();

 private:
  int64_t fire_id_ = 0;
  godot::String missile_def_id_;
};

}  // namespace kest::client
