/*
 * Builds a station's look from its scene and takes it apart again. setup stores the state, then
 * attach_intact_scene instances the scene and keeps handles to its shield, labels, docking ring
 * and turrets, which the per-frame code later reads. clear_scene_parts undoes this and has to come
 * before another scene is attached. The reticule hangs on the station itself rather than on the
 * scene, so it survives such a swap.
 */
#include "client/entities/station_visual.h"

#include "client/class_binding.h"
#include "client/entities/scene_loading.h"
#include "client/entities/target_reticule.h"
#include "client/entities/team_colors.h"
#include "client/entities/turret_visuals.h"
#include "engine/gui/label.h"
#include "engine/scene/sprite_2d.h"

namespace kest::client {

using godot::ClassDB;
using godot::Label;
using godot::Node2D;
using godot::Object;

using godot::Sprite2D;
using godot::String;
using godot::Variant;

ClassDocumentation KestStationVisual::class_documentation() {
  return {KEST_CLASS_DOC(KestStationVisual,
                         "Station visual node — handles scene loading, shield flash, turret rotation, "
                         "relationship coloring, reticle, and explosion. Zero game logic."),
          {}};
}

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
  // Has to be bound: destroy connects the explosion's signal to this method by its name.
  ClassDB::bind_method(D_METHOD("_on_explosion_finished"), &S::_on_explosion_finished);
  ClassDB::bind_method(D_METHOD("on_turret_fired", "fire_rotation"), &S::on_turret_fired);

  bind_property(get_class_static(), script_property(Variant::INT, "station_id"), &S::set_station_id,
                &S::get_station_id);
  bind_property(get_class_static(), script_property(Variant::STRING, "station_name"), &S::set_station_name,
                &S::get_station_name);
  bind_property(get_class_static(), script_property(Variant::STRING, "object_type"), &S::set_object_type,
                &S::get_object_type);
  bind_property(get_class_static(), script_property(Variant::INT, "level"), &S::set_level, &S::get_level);
  bind_property(get_class_static(), script_property(Variant::INT, "team"), &S::set_team, &S::get_team);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "collider_radius"), &S::set_collider_radius,
                &S::get_collider_radius);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "shield_hp"), &S::set_shield_hp, &S::get_shield_hp);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "structure_hp"), &S::set_structure_hp,
                &S::get_structure_hp);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "max_structure"), &S::set_max_structure,
                &S::get_max_structure);
  bind_property(get_class_static(), script_property(Variant::BOOL, "is_destroyed"), &S::set_is_destroyed,
                &S::get_is_destroyed);
  bind_property(get_class_static(), script_property(Variant::INT, "local_player_id"), &S::set_local_player_id,
                &S::get_local_player_id);
  // The setter's parameter drops the leading underscore.
  bind_property(get_class_static(), script_property(Variant::BOOL, "_is_kos"), &S::set__is_kos, &S::get__is_kos,
                "is_kos");
}

// The fields are filled before the two calls at the end, which read them: the scene path and name
// go into the scene, the radius into the reticule. The team is not a parameter, so the reticule
// takes the colour of whatever team_ holds at this moment.
void KestStationVisual::setup(int64_t p_id, const godot::String& p_name, const godot::String& p_type, float x, float y,
                              int64_t p_level, const godot::String& visual_scene_path, float p_collider_radius,
                              float p_max_structure) {
  station_id_ = p_id;
  station_name_ = p_name;
  object_type_ = p_type;
  level_ = p_level;
  set_position(godot::Vector2(x, y));
  collider_radius_ = p_collider_radius;
  max_structure_ = p_max_structure;
  // A station starts at full structure, so its health text begins at 100%.
  structure_hp_ = p_max_structure;
  visual_scene_path_ = visual_scene_path;
  attach_intact_scene();
  // Made even when the scene could not be loaded.
  make_reticule();
}

void KestStationVisual::make_reticule() {
  KestTargetReticule* reticule = make_owned_reticule(collider_radius_);
  reticule->set_visible(true);
  reticule->set_reticule_color(team_color(team_));
  // From here the station owns the reticule and frees it along with itself; the handle only refers
  // to it.
  add_child(reticule);
  target_reticule_ = reticule;
}

// Used by both setup and restore_intact_visual. Every part may be missing from a scene: its handle
// then stays empty and the code that uses it skips the step.
void KestStationVisual::attach_intact_scene() {
  Node2D* root = instantiate_scene_2d(visual_scene_path_);
  // No handle has been touched yet, so after clear_scene_parts they all stay empty.
  if (root == nullptr) return;
  // Checked before the scene is shown, so a broken scene leaves nothing on screen.
  std::vector<InstanceHandle<Node2D>> turrets;
  if (const auto* container = find_part<Node2D>(root, "Turrets")) {
    turrets = collect_turrets(root, visual_scene_path_, container);
  }
  add_child(root);
  shield_node_ = find_part<Node2D>(root, "Shield");
  // Hidden until the flash timer runs; update_shield_flash decides the visibility from then on.
  if (Node2D* shield = shield_node_.get_or_null()) shield->set_visible(false);
  top_label_ = label_with_own_settings(root, "TopLabel", station_name_);
  // Left blank here, since update_health_text fills it on the next frame of a station that is not
  // destroyed.
  bottom_label_ = label_with_own_settings(root, "BottomLabel", String());
  docking_ring_ = find_part<Sprite2D>(root, "DockingRing");
  // Turrets appear only when on_turret_fired shows them.
  set_turrets_visible(turrets, false);
  // Appends rather than replaces, so handles from an earlier scene must have been cleared first or
  // they would stay in the firing rotation.
  turret_visuals_.insert(turret_visuals_.end(), turrets.begin(), turrets.end());
  station_scene_ = root;
}

godot::Label* KestStationVisual::label_with_own_settings(Node2D* root, const char* path, const String& text) {
  Label* label = find_part<Label>(root, path);
  if (label == nullptr) return nullptr;
  // Stations built from one scene share its settings; recolouring must not.
  if (const godot::Ref<godot::LabelSettings> shared = label->get_label_settings(); shared.is_valid()) {
    // The copy is shallow: nested resources such as the font stay shared, while the font colour
    // belongs to this label alone.
    label->set_label_settings(shared->duplicate(false));
  }
  label->set_text(text);
  return label;
}

void KestStationVisual::clear_scene_parts() {
  // Frees the whole scene with the parts inside it, but not before the end of the frame. The
  // handles are therefore emptied here, so that nothing later in the frame works on a scene that
  // is going away.
  if (Node2D* scene = station_scene_.get_or_null()) scene->queue_free();
  station_scene_.reset();
  shield_node_.reset();
  docking_ring_.reset();
  top_label_.reset();
  bottom_label_.reset();
  // turret_fire_index_ keeps its value; on_turret_fired takes it modulo the new count, so it stays
  // in range.
  turret_visuals_.clear();
}

}  // namespace kest::client
