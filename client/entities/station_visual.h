// The node that shows one station: its scene (shield, name and health
// labels, docking ring, turrets), its own target reticule, relationship
// colouring, and the explosion, ruin and restoration. No game logic: the
// world writes its state and calls its operations.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "client/entities/target_reticule.h"
#include "client/entry/class_documentation.h"
#include "client/instance_handle.h"
#include "engine/gui/label.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/sprite_2d.h"
#include "engine/variant/color.h"
#include "engine/variant/packed_arrays.h"

namespace kest::client {

class KestStationVisual : public godot::Node2D {
  GDCLASS(KestStationVisual, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void setup(int64_t p_id, const godot::String& p_name, const godot::String& p_type, float x, float y, int64_t p_level,
             const godot::String& visual_scene_path, float p_collider_radius, float p_max_structure);
  void flash_shield() { shield_flash_timer_ = 0.3f; }
  // Whether `local_player_id` is among `ids`, then one colouring tick.
  void update_kill_on_sight(const godot::PackedInt64Array& ids);
  void show_target_reticle(const godot::Color& color);
  void hide_target_reticle();
  // Scripts: hides the scene, plays the explosion, frees the station after it.
  void destroy();
  void _on_explosion_finished();
  // Shows every turret and turns the next one (round robin) toward the shot.
  void on_turret_fired(float fire_rotation);

  // Called by the world's station spawner.
  void spawn_explosion();
  void swap_to_ruined_visual();
  void restore_intact_visual();
  // The colouring tick: colours are applied on every tenth.
  void apply_relationship_color();

  // Properties: the accessors only read or write the field.
  int64_t get_station_id() const { return station_id_; }
  void set_station_id(int64_t station_id) { station_id_ = station_id; }
  godot::String get_station_name() const { return station_name_; }
  void set_station_name(const godot::String& station_name) { station_name_ = station_name; }
  godot::String get_object_type() const { return object_type_; }
  void set_object_type(const godot::String& object_type) { object_type_ = object_type; }
  int64_t get_level() const { return level_; }
  void set_level(int64_t level) { level_ = level; }
  int64_t get_team() const { return team_; }
  void set_team(int64_t team) { team_ = team; }
  float get_collider_radius() const { return collider_radius_; }
  void set_collider_radius(float collider_radius) { collider_radius_ = collider_radius; }
  float get_shield_hp() const { return shield_hp_; }
  void set_shield_hp(float shield_hp) { shield_hp_ = shield_hp; }
  float get_structure_hp() const { return structure_hp_; }
  void set_structure_hp(float structure_hp) { structure_hp_ = structure_hp; }
  float get_max_structure() const { return max_structure_; }
  void set_max_structure(float max_structure) { max_structure_ = max_structure; }
  bool get_is_destroyed() const { return is_destroyed_; }
  void set_is_destroyed(bool is_destroyed) { is_destroyed_ = is_destroyed; }
  int64_t get_local_player_id() const { return local_player_id_; }
  void set_local_player_id(int64_t local_player_id) { local_player_id_ = local_player_id; }
  bool get__is_kos() const { return is_kos_; }
  void set__is_kos(bool is_kos) { is_kos_ = is_kos; }

  // Fields without a property, written by the world.
  float get_shield_flash_timer() const { return shield_flash_timer_; }
  void set_shield_flash_timer(float value) { shield_flash_timer_ = value; }
  uint32_t get_tint_counter() const { return tint_counter_; }
  void set_tint_counter(uint32_t value) { tint_counter_ = value; }

  // Headless inspection; each is null once absent or freed.
  godot::Node2D* get_station_scene() const { return station_scene_.get_or_null(); }
  godot::Node2D* get_shield_node() const { return shield_node_.get_or_null(); }
  godot::Label* get_top_label() const { return top_label_.get_or_null(); }
  godot::Label* get_bottom_label() const { return bottom_label_.get_or_null(); }
  godot::Sprite2D* get_docking_ring() const { return docking_ring_.get_or_null(); }
  KestTargetReticule* get_target_reticule() const { return target_reticule_.get_or_null(); }
  const std::vector<InstanceHandle<godot::Node2D>>& get_turret_visuals() const { return turret_visuals_; }
  godot::String get_visual_scene_path() const { return visual_scene_path_; }
  uint64_t get_turret_fire_index() const { return turret_fire_index_; }
  float get_turret_show_timer() const { return turret_show_timer_; }

  void _ready() override {}
  void _process(double delta) override;

 protected:
  static void _bind_methods();

 private:
  // Instances `visual_scene_path` and takes its parts; turrets are appended.
  void attach_intact_scene();
  // Empties every part handle and frees the scene (at the end of the frame).
  void clear_scene_parts();
  // The Label at `path` with its own copy of its settings and `text`, or null.
  static godot::Label* label_with_own_settings(godot::Node2D* root, const char* path, const godot::String& text);
  void make_reticule();
  void update_health_text();
  void update_shield_flash(float delta);

  int64_t station_id_ = 0;
  godot::String station_name_;
  godot::String object_type_;
  int64_t level_ = 0;
  int64_t team_ = 0;
  float collider_radius_ = 60.0f;
  float shield_hp_ = 0.0f;
  float structure_hp_ = 0.0f;
  float max_structure_ = 100000.0f;
  bool is_destroyed_ = false;
  int64_t local_player_id_ = -1;
  bool is_kos_ = false;

  InstanceHandle<godot::Node2D> station_scene_;
  InstanceHandle<godot::Node2D> shield_node_;
  InstanceHandle<godot::Label> top_label_;
  InstanceHandle<godot::Label> bottom_label_;
  InstanceHandle<godot::Sprite2D> docking_ring_;
  InstanceHandle<KestTargetReticule> target_reticule_;
  std::vector<InstanceHandle<godot::Node2D>> turret_visuals_;
  godot::String visual_scene_path_;
  uint64_t turret_fire_index_ = 0;
  float turret_show_timer_ = 0.0f;
  float shield_flash_timer_ = 0.0f;
  uint32_t tint_counter_ = 0;
  // The health text last made and its percentage: rebuilt only when that changes.
  godot::String health_text_;
  std::optional<int32_t> health_text_percentage_;
};

}  // namespace kest::client
