#include "client/entities/station_visual.h"

#include "client/entities/property_binding.h"
#include "client/entities/target_reticule.h"
#include "client/entry/register_class.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;

KEST_REGISTER_CLASS(KestStationVisual, godot::Node2D,
                    "<class name=\"KestStationVisual\"><brief_description>Station visual node — handles scene "
                    "loading, shield flash, turret rotation, relationship coloring, reticle, and explosion. Zero game "
                    "logic.</brief_description></class>");

void KestStationVisual::_bind_methods() {
  using S = KestStationVisual;
  ClassDB::bind_method(D_METHOD("setup", "p_id", "p_name", "p_type", "x", "y", "p_level", "visual_scene_path",
                                "p_collider_radius", "p_max_structure"),
                       &S::setup);
  ClassDB::bind_method(D_METHOD("flash_shield"), &S::flash_shield);
  ClassDB::bind_method(D_METHOD("update_kill_on_sight", "ids"), &S::update_kill_on_sight);
  ClassDB::bind_method(D_METHOD("show_target_reticle", "color"), &S::show_target_reticle);
  ClassDB::bind_method(D_METHOD("hide_target_reticle"), &S::hide_target_reticle);
  ClassDB::bind_method(D_METHOD("destroy"), &S::destroy);
  ClassDB::bind_method(D_METHOD("_on_explosion_finished"), &S::_on_explosion_finished);
  ClassDB::bind_method(D_METHOD("on_turret_fired", "fire_rotation"), &S::on_turret_fired);

  bind_accessor_property("station_id", &S::set_station_id, &S::get_station_id, Variant::INT);
  bind_accessor_property("station_name", &S::set_station_name, &S::get_station_name, Variant::STRING);
  bind_accessor_property("object_type", &S::set_object_type, &S::get_object_type, Variant::STRING);
  bind_accessor_property("level", &S::set_level, &S::get_level, Variant::INT);
  bind_accessor_property("team", &S::set_team, &S::get_team, Variant::INT);
  bind_accessor_property("collider_radius", &S::set_collider_radius, &S::get_collider_radius, Variant::FLOAT);
  bind_accessor_property("shield_hp", &S::set_shield_hp, &S::get_shield_hp, Variant::FLOAT);
  bind_accessor_property("structure_hp", &S::set_structure_hp, &S::get_structure_hp, Variant::FLOAT);
  bind_accessor_property("max_structure", &S::set_max_structure, &S::get_max_structure, Variant::FLOAT);
  bind_accessor_property("is_destroyed", &S::set_is_destroyed, &S::get_is_destroyed, Variant::BOOL);
  bind_accessor_property("local_player_id", &S::set_local_player_id, &S::get_local_player_id, Variant::INT);
  // The setter's parameter drops the leading underscore.
  ClassDB::bind_method(D_METHOD("set__is_kos", "is_kos"), &S::set__is_kos);
  ClassDB::bind_method(D_METHOD("get__is_kos"), &S::get__is_kos);
  ClassDB::add_property(get_class_static(), godot::PropertyInfo(Variant::BOOL, "_is_kos", godot::PROPERTY_HINT_NONE,
                                                                "", godot::PROPERTY_USAGE_NONE),
                        "set__is_kos", "get__is_kos");
}

void KestStationVisual::setup(int64_t p_id, const godot::String& p_name, const godot::String& p_type, float x,
                              float y, int64_t p_level, const godot::String& visual_scene_path,
                              float p_collider_radius, float p_max_structure) {
  station_id_ = p_id;
  station_name_ = p_name;
  object_type_ = p_type;
  level_ = p_level;
  set_position(godot::Vector2(x, y));
  collider_radius_ = p_collider_radius;
  max_structure_ = p_max_structure;
  structure_hp_ = p_max_structure;
  visual_scene_path_ = visual_scene_path;
}

void KestStationVisual::update_kill_on_sight(const godot::PackedInt64Array&) {}
void KestStationVisual::show_target_reticle(const godot::Color&) {}
void KestStationVisual::hide_target_reticle() {}
void KestStationVisual::destroy() {}
void KestStationVisual::_on_explosion_finished() { queue_free(); }
void KestStationVisual::on_turret_fired(float) {}
void KestStationVisual::spawn_explosion() { shield_hp_ = 0.0f; }
void KestStationVisual::swap_to_ruined_visual() {}
void KestStationVisual::restore_intact_visual() {}
void KestStationVisual::apply_relationship_color() { ++tint_counter_; }

godot::Label* KestStationVisual::get_top_label() const { return nullptr; }
godot::Label* KestStationVisual::get_bottom_label() const { return nullptr; }
godot::Sprite2D* KestStationVisual::get_docking_ring() const { return nullptr; }

KestTargetReticule* KestStationVisual::get_target_reticle() const {
  return godot::Object::cast_to<KestTargetReticule>(target_reticle_.get_or_null());
}

void KestStationVisual::_process(double) {}

}  // namespace kest::client
