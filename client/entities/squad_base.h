// A player-built squad base: the scene of its level (1 to 3) and the last
// state the server reported for it.
#pragma once

#include <cstdint>

#include "client/entry/class_documentation.h"
#include "client/instance_handle.h"
#include "engine/scene/node_2d.h"
#include "engine/variant/packed_arrays.h"

namespace kest::client {

class KestSquadBase : public godot::Node2D {
  GDCLASS(KestSquadBase, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  // Shows the level 1 scene without writing the stored level.
  void setup(const godot::String& p_base_id, float x, float y);
  // Stores the report and changes the scene if the level is new; `guns` is not read.
  void on_base_info(float x, float y, int64_t p_level, float p_structure_hp, const godot::PackedStringArray& guns,
                    int64_t p_shield_level, int64_t p_missile_ammo);
  void on_base_action_ok(const godot::String& action, float new_value);

  godot::String get_base_id() const { return base_id_; }
  void set_base_id(const godot::String& base_id) { base_id_ = base_id; }
  int64_t get_base_level() const { return base_level_; }
  // Changes the number only. The scene follows from on_base_info, which compares the reported
  // level with this field.
  void set_base_level(int64_t base_level) { base_level_ = base_level; }
  float get_structure_hp() const { return structure_hp_; }
  void set_structure_hp(float structure_hp) { structure_hp_ = structure_hp; }
  int64_t get_shield_level() const { return shield_level_; }
  void set_shield_level(int64_t shield_level) { shield_level_ = shield_level; }
  int64_t get_missile_ammo() const { return missile_ammo_; }
  void set_missile_ammo(int64_t missile_ammo) { missile_ammo_ = missile_ammo; }

  // The shown level scene, or null.
  godot::Node2D* get_visual() const { return visual_.get_or_null(); }

  void _ready() override {}

 protected:
  static void _bind_methods();

 private:
  // Accepts any level and clamps it to the scenes that exist, 1 to 3.
  void load_base_scene(int64_t level);

  godot::String base_id_;
  // Starts at 1 to match the scene setup loads, so a first report of level 1 reloads nothing.
  int64_t base_level_ = 1;
  float structure_hp_ = 0.0f;
  int64_t shield_level_ = 0;
  int64_t missile_ammo_ = 0;
  // Refers to the scene without owning it: the scene is a child of this node, and the handle reads
  // null once it is freed.
  InstanceHandle<godot::Node2D> visual_;
};

}  // namespace kest::client
