// The node that shows one ship: its scene (art, thrusters, shield sprite,
// turrets), a target reticule, damage sparks, and the explosion, hardshield
// and special-device effects. No game logic: the world places the node,
// writes its state and calls its hooks.
#pragma once

#include <cstdint>
#include <vector>

#include "client/entities/target_reticule.h"
#include "client/entry/class_documentation.h"
#include "client/instance_handle.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/node_2d.h"
#include "engine/variant/color.h"

namespace kest::client {

class KestShipVisual : public godot::Node2D {
  GDCLASS(KestShipVisual, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void setup(int64_t p_id, const godot::String& p_name, int64_t p_team, const godot::String& p_ship_def_id, float x,
             float y, bool p_is_local, float p_max_velocity, float p_max_structure, float p_collider_radius,
             int32_t p_turret_slots);
  // (Re)builds the art for the current `ship_def_id`, freeing the old scene.
  void load_ship_scene();
  // Undock and respawn: clears `is_docked`, the device flags and the cloak
  // status, then moves the node.
  void reset_at_position(float x, float y);
  void show_target_reticle(const godot::Color& color);
  // The idle look: a thin bracket in the colour of the relation to the local ship.
  void hide_target_reticle();

  // Status.
  void sync_status_flags(const godot::String& cloak_status, bool detector_on, bool rapid_on);
  bool is_destroyed_visual_active() const { return destroyed_visual_active_; }

  // Destruction.
  void on_destroyed(int64_t killer_id, int64_t bounty);
  void _on_explosion_finished();
  void clear_destroyed_visual_state();

  // Shield and special effects.
  void flash_shield();
  void on_hardshield(const godot::String& def_id);
  void _deactivate_hardshield();
  // `duration` is accepted and not read: the effect stays until removed.
  void activate_undock_shield(float duration);
  void on_jump_drive(float dest_x, float dest_y);
  void on_reshield_or_restruct(const godot::String& special_type_name);
  void on_toggle_special_activated(const godot::String& special_type);
  void on_turret_fired(float fire_rotation);

  // Properties: the accessors only read or write the field.
  int64_t get_player_id() const { return player_id_; }
  void set_player_id(int64_t value) { player_id_ = value; }
  godot::String get_player_name() const { return player_name_; }
  void set_player_name(const godot::String& value) { player_name_ = value; }
  int64_t get_team() const { return team_; }
  void set_team(int64_t value) { team_ = value; }
  godot::String get_ship_def_id() const { return ship_def_id_; }
  void set_ship_def_id(const godot::String& value) { ship_def_id_ = value; }
  bool get_is_local() const { return is_local_; }
  void set_is_local(bool value) { is_local_ = value; }
  float get_max_velocity() const { return max_velocity_; }
  void set_max_velocity(float value) { max_velocity_ = value; }
  float get_max_structure() const { return max_structure_; }
  void set_max_structure(float value) { max_structure_ = value; }
  float get_collider_radius() const { return collider_radius_; }
  void set_collider_radius(float value) { collider_radius_ = value; }
  float get_current_velocity() const { return current_velocity_; }
  void set_current_velocity(float value) { current_velocity_ = value; }
  float get_shield_hp() const { return shield_hp_; }
  void set_shield_hp(float value) { shield_hp_ = value; }
  float get_structure_hp() const { return structure_hp_; }
  void set_structure_hp(float value) { structure_hp_ = value; }
  bool get_is_docked() const { return is_docked_; }
  void set_is_docked(bool value) { is_docked_ = value; }
  bool get_stealth_active() const { return stealth_active_; }
  void set_stealth_active(bool value) { stealth_active_ = value; }
  bool get_cloak_active() const { return cloak_active_; }
  void set_cloak_active(bool value) { cloak_active_ = value; }
  godot::String get__remote_cloak_status() const { return remote_cloak_status_; }
  void set__remote_cloak_status(const godot::String& value) { remote_cloak_status_ = value; }
  bool get_detector_active() const { return detector_active_; }
  void set_detector_active(bool value) { detector_active_ = value; }
  bool get_rapid_missile_active() const { return rapid_missile_active_; }
  void set_rapid_missile_active(bool value) { rapid_missile_active_ = value; }
  // The local player's ship visual, or null (also once that node is freed).
  godot::Node2D* get__local_ship_ref() const { return local_ship_ref_.get_or_null(); }
  void set__local_ship_ref(godot::Node2D* value) { local_ship_ref_ = value; }
  bool get_hardshield_active() const { return hardshield_active_; }
  void set_hardshield_active(bool value) { hardshield_active_ = value; }
  int64_t get_current_target_id() const { return current_target_id_; }
  void set_current_target_id(int64_t value) { current_target_id_ = value; }
  bool get__destroyed_visual_active() const { return destroyed_visual_active_; }
  void set__destroyed_visual_active(bool value) { destroyed_visual_active_ = value; }

  // Fields without a property, written and read by the world.
  int32_t get_turret_slots() const { return turret_slots_; }
  void set_turret_slots(int32_t value) { turret_slots_ = value; }
  float get_shield_flash_timer() const { return shield_flash_timer_; }
  void set_shield_flash_timer(float value) { shield_flash_timer_ = value; }
  float get_turret_show_timer() const { return turret_show_timer_; }
  bool get_debug_server_pos() const { return debug_server_pos_; }
  void set_debug_server_pos(bool value) { debug_server_pos_ = value; }
  godot::Vector2 get_server_position() const { return server_position_; }
  void set_server_position(const godot::Vector2& value) { server_position_ = value; }
  // The instanced ship scene (the world sets its modulate), or null.
  godot::Node2D* get_ship_scene() const { return ship_scene_.get_or_null(); }
  // The hardshield effect now attached, or null.
  godot::Node2D* get_hardshield_node() const { return hardshield_node_.get_or_null(); }
  // Empties the field and hands the effect to the caller (who may free it).
  godot::Node2D* take_hardshield_node();

  // Headless inspection.
  godot::AnimatedSprite2D* get_shield_sprite() const { return shield_sprite_.get_or_null(); }
  godot::Node2D* get_thrusters_node() const { return thrusters_node_.get_or_null(); }
  const std::vector<InstanceHandle<godot::Node2D>>& get_turret_visuals() const { return turret_visuals_; }
  KestTargetReticule* get_target_reticule() const { return target_reticule_.get_or_null(); }
  const std::vector<InstanceHandle<godot::Node2D>>& get_damage_sparks() const { return damage_sparks_; }
  const std::vector<float>& get_damage_spark_timers() const { return damage_spark_timers_; }
  float get_damage_spark_cooldown() const { return damage_spark_cooldown_; }
  uint32_t get_reticule_tint_counter() const { return reticule_tint_counter_; }
  uint64_t get_turret_fire_index() const { return turret_fire_index_; }
  godot::Node2D* get_explosion_node() const { return explosion_node_.get_or_null(); }

  void _ready() override {}
  void _physics_process(double delta) override;
  void _draw() override;

 protected:
  static void _bind_methods();

 private:
  // The idle colour of a remote ship's reticule: its relation to the local ship.
  godot::Color relation_color() const;
  static constexpr std::size_t max_damage_sparks = 4;
  void make_reticule();
  void make_damage_sparks();
  void update_reticule_tint();
  void update_thrusters();
  // The thruster frame for the current speed, of `frames` (at least 2).
  int64_t thruster_frame(int64_t frames) const;
  void update_shield_flash(float delta);
  void update_damage_sparks(float delta);
  // The spark slots that have both a spark and a timer.
  std::size_t spark_slots() const;
  void spawn_damage_spark();
  void spawn_ping_effect(const char* path);
  void show_hardshield(const godot::Color& color);
  void free_explosion();

  // Properties.
  int64_t player_id_ = 0;
  godot::String player_name_;
  godot::String ship_def_id_;
  float shield_hp_ = 0.0f;
  bool stealth_active_ = false;
  bool cloak_active_ = false;
  godot::String remote_cloak_status_;
  bool detector_active_ = false;
  bool rapid_missile_active_ = false;
  InstanceHandle<godot::Node2D> local_ship_ref_;
  bool hardshield_active_ = false;
  int64_t current_target_id_ = -1;
  bool destroyed_visual_active_ = false;

  // Fields.
  InstanceHandle<godot::Node2D> ship_scene_;
  InstanceHandle<godot::AnimatedSprite2D> shield_sprite_;
  InstanceHandle<godot::Node2D> thrusters_node_;
  std::vector<InstanceHandle<godot::Node2D>> turret_visuals_;
  int32_t turret_slots_ = 0;
  InstanceHandle<KestTargetReticule> target_reticule_;
  std::vector<InstanceHandle<godot::Node2D>> damage_sparks_;
  std::vector<float> damage_spark_timers_;
  uint64_t turret_fire_index_ = 0;
  InstanceHandle<godot::Node2D> hardshield_node_;
  InstanceHandle<godot::Node2D> explosion_node_;
  godot::Vector2 server_position_;

  // What every physics frame reads.
  float collider_radius_ = 10.0f;
  float damage_spark_cooldown_ = 0.0f;
  uint32_t reticule_tint_counter_ = 0;
  float turret_show_timer_ = 0.0f;
  float shield_flash_timer_ = 0.0f;
  int64_t team_ = 0;
  float max_velocity_ = 200.0f;
  float current_velocity_ = 0.0f;
  float max_structure_ = 100.0f;
  float structure_hp_ = 0.0f;
  uint8_t sparks_alive_ = 0;  // timers of `damage_spark_timers_` above 0
  bool is_docked_ = false;
  bool is_local_ = false;
  bool debug_server_pos_ = false;
  bool marker_drawn_ = false;  // the last _draw drew the marker
};

}  // namespace kest::client
