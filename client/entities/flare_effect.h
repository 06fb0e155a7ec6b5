// The on-screen node of one flare: the flare's scene, turning at 1.5 rad/s.
#pragma once

#include <cstdint>

#include "client/entry/class_documentation.h"
#include "engine/scene/node_2d.h"

namespace kest::client {

class KestFlareEffect : public godot::Node2D {
  GDCLASS(KestFlareEffect, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void setup(int64_t p_fire_id, const godot::String& p_special_def_id, float x, float y);
  // Moves the node; the other values are accepted and ignored.
  void sync_transform(float x, float y, float h, float v, float e1, float e2);

  int64_t get_fire_id() const { return fire_id_; }
  void set_fire_id(int64_t fire_id) { fire_id_ = fire_id; }

  void _ready() override {}
  void _process(double delta) override;

 protected:
  static void _bind_methods();

 private:
  int64_t fire_id_ = 0;
};

}  // namespace kest::client
