#include "client/entities/ship_visual.h"

#include "client/entities/property_binding.h"
#include "client/entities/target_reticule.h"
#include "client/entry/register_class.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;

KEST_REGISTER_CLASS(KestShipVisual, godot::Node2D,
                    "<class name=\"KestShipVisual\"><brief_description>Ship visual node — handles sprite, thrusters, "
                    "shield flash, damage sparks, reticle, turret visuals, hardshield FX, and explosion. Zero game "
                    "logic. KestWorld&#39;s ship spawner creates this and drives state via typed methods."
                    "</brief_description></class>");

void KestShipVisual::_bind_methods() {
  using S = KestShipVisual;
  ClassDB::bind_method(D_METHOD("setup", "p_id", "p_name", "p_team", "p_ship_def_id", "x", "y", "p_is_local",
                                "p_max_velocity", "p_max_structure", "p_collider_radius", "p_turret_slots"),
                       &S::setup);
  ClassDB::bind_method(D_METHOD("flash_shield"), &S::flash_shield);
  ClassDB::bind_method(D_METHOD("show_target_reticle", "color"), &S::show_target_reticle);
  ClassDB::bind_method(D_METHOD("hide_target_reticle"), &S::hide_target_reticle);
  ClassDB::bind_method(D_METHOD("on_hardshield", "def_id"), &S::on_hardshield);
  ClassDB::bind_method(D_METHOD("_deactivate_hardshield"), &S::_deactivate_hardshield);
  ClassDB::bind_method(D_METHOD("activate_undock_shield", "duration"), &S::activate_undock_shield);
  ClassDB::bind_method(D_METHOD("on_jump_drive", "dest_x", "dest_y"), &S::on_jump_drive);
  ClassDB::bind_method(D_METHOD("on_reshield_or_restruct", "special_type_name"), &S::on_reshield_or_restruct);
  ClassDB::bind_method(D_METHOD("on_toggle_special_activated", "special_type"), &S::on_toggle_special_activated);
  ClassDB::bind_method(D_METHOD("sync_status_flags", "cloak_status", "detector_on", "rapid_on"),
                       &S::sync_status_flags);
  ClassDB::bind_method(D_METHOD("on_turret_fired", "fire_rotation"), &S::on_turret_fired);
  ClassDB::bind_method(D_METHOD("on_destroyed", "killer_id", "bounty"), &S::on_destroyed);
  ClassDB::bind_method(D_METHOD("_on_explosion_finished"), &S::_on_explosion_finished);
  ClassDB::bind_method(D_METHOD("clear_destroyed_visual_state"), &S::clear_destroyed_visual_state);
  ClassDB::bind_method(D_METHOD("is_destroyed_visual_active"), &S::is_destroyed_visual_active);

  bind_accessor_property("player_id", &S::set_player_id, &S::get_player_id, Variant::INT);
  bind_accessor_property("player_name", &S::set_player_name, &S::get_player_name, Variant::STRING);
  bind_accessor_property("team", &S::set_team, &S::get_team, Variant::INT);
  bind_accessor_property("ship_def_id", &S::set_ship_def_id, &S::get_ship_def_id, Variant::STRING);
  bind_accessor_property("is_local", &S::set_is_local, &S::get_is_local, Variant::BOOL);
  bind_accessor_property("max_velocity", &S::set_max_velocity, &S::get_max_velocity, Variant::FLOAT);
  bind_accessor_property("max_structure", &S::set_max_structure, &S::get_max_structure, Variant::FLOAT);
  bind_accessor_property("collider_radius", &S::set_collider_radius, &S::get_collider_radius, Variant::FLOAT);
  bind_accessor_property("current_velocity", &S::set_current_velocity, &S::get_current_velocity, Variant::FLOAT);
  bind_accessor_property("shield_hp", &S::set_shield_hp, &S::get_shield_hp, Variant::FLOAT);
  bind_accessor_property("structure_hp", &S::set_structure_hp, &S::get_structure_hp, Variant::FLOAT);
  bind_accessor_property("is_docked", &S::set_is_docked, &S::get_is_docked, Variant::BOOL);
  bind_accessor_property("stealth_active", &S::set_stealth_active, &S::get_stealth_active, Variant::BOOL);
  bind_accessor_property("cloak_active", &S::set_cloak_active, &S::get_cloak_active, Variant::BOOL);
  bind_accessor_property("_remote_cloak_status", &S::set__remote_cloak_status, &S::get__remote_cloak_status,
                         Variant::STRING);
  bind_accessor_property("detector_active", &S::set_detector_active, &S::get_detector_active, Variant::BOOL);
  bind_accessor_property("rapid_missile_active", &S::set_rapid_missile_active, &S::get_rapid_missile_active,
                         Variant::BOOL);
  bind_accessor_property("_local_ship_ref", &S::set__local_ship_ref, &S::get__local_ship_ref, Variant::OBJECT,
                         godot::PROPERTY_USAGE_NONE, "Node2D");
  bind_accessor_property("hardshield_active", &S::set_hardshield_active, &S::get_hardshield_active, Variant::BOOL);
  bind_accessor_property("current_target_id", &S::set_current_target_id, &S::get_current_target_id, Variant::INT);
  bind_accessor_property("_destroyed_visual_active", &S::set__destroyed_visual_active,
                         &S::get__destroyed_visual_active, Variant::BOOL);
}

void KestShipVisual::setup(int64_t p_id, const godot::String& p_name, int64_t p_team,
                           const godot::String& p_ship_def_id, float x, float y, bool p_is_local,
                           float p_max_velocity, float p_max_structure, float p_collider_radius,
                           int32_t p_turret_slots) {
  player_id_ = p_id;
  player_name_ = p_name;
  team_ = p_team;
  ship_def_id_ = p_ship_def_id;
  is_local_ = p_is_local;
  set_position(godot::Vector2(x, y));
  max_velocity_ = p_max_velocity;
  max_structure_ = p_max_structure;
  collider_radius_ = p_collider_radius;
  structure_hp_ = p_max_structure;
  turret_slots_ = p_turret_slots;
}

void KestShipVisual::load_ship_scene() {}

void KestShipVisual::reset_at_position(float x, float y) {
  is_docked_ = false;
  remote_cloak_status_ = godot::String();
  stealth_active_ = false;
  cloak_active_ = false;
  detector_active_ = false;
  rapid_missile_active_ = false;
  set_position(godot::Vector2(x, y));
}

void KestShipVisual::show_target_reticle(const godot::Color&) {}
void KestShipVisual::hide_target_reticle() {}
void KestShipVisual::sync_status_flags(const godot::String&, bool, bool) {}
void KestShipVisual::on_destroyed(int64_t, int64_t) {}
void KestShipVisual::_on_explosion_finished() {}
void KestShipVisual::clear_destroyed_visual_state() {}
void KestShipVisual::flash_shield() { shield_flash_timer_ = 0.3f; }
void KestShipVisual::on_hardshield(const godot::String&) {}
void KestShipVisual::_deactivate_hardshield() {}
void KestShipVisual::activate_undock_shield(float) {}
void KestShipVisual::on_jump_drive(float dest_x, float dest_y) { set_position(godot::Vector2(dest_x, dest_y)); }
void KestShipVisual::on_reshield_or_restruct(const godot::String&) {}
void KestShipVisual::on_toggle_special_activated(const godot::String&) {}
void KestShipVisual::on_turret_fired(float) {}

godot::Node2D* KestShipVisual::take_hardshield_node() {
  godot::Node2D* node = hardshield_node_.get_or_null();
  hardshield_node_.reset();
  return node;
}

godot::AnimatedSprite2D* KestShipVisual::get_shield_sprite() const { return nullptr; }

KestTargetReticule* KestShipVisual::get_target_reticle() const {
  return godot::Object::cast_to<KestTargetReticule>(target_reticle_.get_or_null());
}

void KestShipVisual::_physics_process(double) {}
void KestShipVisual::_draw() {}

}  // namespace kest::client
