// A special-device shot shown as a pulsar or expanding ring: the device's
// scene whose "Bullet" grows from a start to a final scale over its life.
#pragma once

#include <cstdint>

#include "client/entry/class_documentation.h"
#include "engine/scene/node_2d.h"

namespace kest::client {

class KestSpecialEffect : public godot::Node2D {
  GDCLASS(KestSpecialEffect, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void setup(int64_t p_fire_id, const godot::String& p_special_def_id, float x, float y, float start_scale,
             float final_scale, float life_time);
  // Moves the node; the other values are accepted and ignored.
  void sync_transform(float x, float y, float h, float v, float e1, float e2);

  int64_t get_fire_id() const { return fire_id_; }
  void set_fire_id(int64_t fire_id) { fire_id_ = fire_id; }
  godot::String get_special_def_id() const { return special_def_id_; }
  void set_special_def_id(const godot::String& special_def_id) { special_def_id_ = special_def_id; }

  void _ready() override {}

 protected:
  static void _bind_methods();

 private:
  int64_t fire_id_ = 0;
  godot::String special_def_id_;
};

}  // namespace kest::client
