// A proximity mine: its scene spun as a whole, faint for its own team,
// pulsing while it deploys, and a short explosion beside it on detonate.
#pragma once

#include <cstdint>

#include "client/entry/class_documentation.h"
#include "client/instance_handle.h"
#include "engine/scene/node_2d.h"

namespace kest::client {

class KestMineEffect : public godot::Node2D {
  GDCLASS(KestMineEffect, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void setup(int64_t p_fire_id, const godot::String& p_special_def_id, float x, float y);
  // Friendly exactly when `p_team` > 0 and equals `p_local_team`.
  void set_teams(int64_t p_team, int64_t p_local_team);
  void sync_transform(float x, float y, float h, float v, float e1, float e2);
  void set_deploying(bool deploying) { deploying_ = deploying; }
  // Places the explosion beside the mine and frees the mine.
  void detonate();

  int64_t get_fire_id() const { return fire_id_; }
  void set_fire_id(int64_t fire_id) { fire_id_ = fire_id; }
  godot::String get_special_def_id() const { return special_def_id_; }
  void set_special_def_id(const godot::String& special_def_id) { special_def_id_ = special_def_id; }
  int64_t get_team() const { return team_; }
  void set_team(int64_t team) { team_ = team; }
  int64_t get_local_team() const { return local_team_; }
  void set_local_team(int64_t local_team) { local_team_ = local_team; }

  // Headless inspection.
  godot::Node2D* get_visual() const { return visual_.get_or_null(); }
  bool is_friendly() const { return is_friendly_; }

  void _ready() override {}
  void _process(double delta) override;

 protected:
  static void _bind_methods();

 private:
  // Beside the mine in its parent, growing then freeing itself; freed at
  // once when the mine has no parent or the explosion no "Bullet".
  void show_explosion(godot::Node2D* explosion);

  int64_t fire_id_ = 0;
  godot::String special_def_id_;
  int64_t team_ = 0;
  int64_t local_team_ = 0;
  InstanceHandle<godot::Node2D> visual_;
  float pulse_time_ = 0.0f;
  float spin_speed_ = 1.5f;
  bool is_friendly_ = false;
  bool deploying_ = true;
};

}  // namespace kest::client
