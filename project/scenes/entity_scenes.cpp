#include "project/scenes/entity_scenes.h"

#include <cmath>
#include <string>

#include "engine/gui/label_settings.h"
#include "engine/io/project_files.h"
#include "engine/resources/sprite_frames.h"
#include "engine/resources/texture_2d.h"
#include "project/scenes/scene_registry.h"

namespace kest::project {

using godot::Color;
using godot::Ref;
using godot::SceneNodeDescription;
using godot::SpriteFrames;
using godot::StringName;
using godot::Texture2D;
using godot::Variant;
using godot::Vector2;

namespace {

// One size serves as both width and height, so all textures made through this helper are square.
SceneNodeDescription sprite(const char* name, int size) {
  return SceneNodeDescription("Sprite2D", name).with("texture", Texture2D::make_placeholder(size, size));
}

// All frames go into a single animation called "default", and autoplay names that same animation,
// so the two strings must change together. Without autoplay the property is left unset.
SceneNodeDescription animated(const char* name, int frames, double fps, bool loop, bool autoplay) {
  SceneNodeDescription node("AnimatedSprite2D", name);
  node.with("sprite_frames", SpriteFrames::with_frames("default", frames, fps, loop));
  if (autoplay) node.with("autoplay", "default");
  return node;
}

// Places turret number index of count evenly on a circle around the parent. The index is
// zero-based while the node name is one-based: index 1 of 4 at radius 20 is "Turret2" at a quarter
// turn, about (0, 20). count must not be zero, since the angle is divided by it.
SceneNodeDescription turret(int index, int count, float radius) {
  const float angle = 6.2831855f * static_cast<float>(index) / static_cast<float>(count);
  return SceneNodeDescription("KestTurret", StringName("Turret" + std::to_string(index + 1)))
      .with("position", Vector2(radius * std::cos(angle), radius * std::sin(angle)))
      .child(SceneNodeDescription("Node2D", "FireLocation").with("position", Vector2(12, 0)))
      .child(sprite("Barrel", 16));
}

// A count of zero skips the loop, so turret never divides by zero, but it still yields an empty
// "Turrets" node.
SceneNodeDescription turret_container(int count, float radius) {
  SceneNodeDescription turrets("Node2D", "Turrets");
  for (int i = 0; i < count; ++i) turrets.child(turret(i, count, radius));
  return turrets;
}

// The settings are held by reference: labels given the same Ref share one resource, and a later
// change to it shows in each of them.
SceneNodeDescription label(const char* name, const Ref<godot::LabelSettings>& settings, float y) {
  return SceneNodeDescription("Label", name).with("label_settings", settings).with("position", Vector2(-60, y));
}

std::string path_of(std::string_view folder, std::string_view name) {
  return "res://scenes/" + std::string(folder) + "/" + std::string(name) + ".tscn";
}

}  // namespace

// Ids are matched exactly, case included. A ship added to ship_def_ids but not listed here falls
// through to 0 and is built without turrets.
int ship_turret_count(std::string_view ship_def_id) {
  if (ship_def_id == "carrier") return 4;
  if (ship_def_id == "desolator") return 3;
  if (ship_def_id == "light_destroyer" || ship_def_id == "missile_destroyer" || ship_def_id == "human_frigate" ||
      ship_def_id == "super_freighter") {
    return 2;
  }
  if (ship_def_id == "armed_freighter" || ship_def_id == "feral_marauder" || ship_def_id == "tuskan_avenger" ||
      ship_def_id == "bird_of_prey") {
    return 1;
  }
  return 0;
}

// Everything hangs below "Sprite" rather than the root, so node paths start there, as in
// "Sprite/Shield". "carrier" gives a root named "Carrier" with four turrets at about (20, 0), (0,
// 20), (-20, 0) and (0, -20).
SceneNodeDescription ship_scene(std::string_view ship_def_id) {
  SceneNodeDescription art = sprite("Sprite", 64);
  // The shield loops once played, but has no autoplay and so does not start by itself.
  art.child(animated("Shield", 4, 12.0, true, false));
  // The drone is the one ship without a "Thrusters" node, so a lookup of it has to allow for its
  // absence.
  if (ship_def_id != "drone") {
    SceneNodeDescription thrusters("Node2D", "Thrusters");
    thrusters.child(animated("ThrusterLeft", 5, 10.0, true, false).with("position", Vector2(-24, -6)));
    thrusters.child(animated("ThrusterRight", 5, 10.0, true, false).with("position", Vector2(-24, 6)));
    art.child(std::move(thrusters));
  }
  if (const int turrets = ship_turret_count(ship_def_id); turrets > 0) art.child(turret_container(turrets, 20.0f));
  return SceneNodeDescription("Node2D", pascal_case(ship_def_id)).child(std::move(art));
}

// At 16 frames a second, 8 frames last half a second and 12 frames three quarters.
SceneNodeDescription explosion_scene(std::string_view root_name, int frame_count) {
  return SceneNodeDescription("Node2D", pascal_case(root_name))
      .child(animated("Explosion", frame_count, 16.0, false, true));
}

// The scale shrinks the 32 by 32 texture to 6.4 units a side.
SceneNodeDescription bullet_scene(std::string_view root_name) {
  return SceneNodeDescription("Node2D", pascal_case(root_name))
      .child(sprite("Bullet", 32).with("scale", Vector2(0.2f, 0.2f)));
}

SceneNodeDescription hardshield_scene() {
  SceneNodeDescription root("KestHardshieldFx", "Hardshield");
  for (const char* ring : {"RingInner", "RingMiddle", "RingOuter"}) root.child(sprite(ring, 48));
  return root;
}

// The turret count follows from the level: level 1 gives two turrets, at about (50, 0) and (-50,
// 0), and level 4 gives five.
SceneNodeDescription station_scene(int level) {
  Ref<godot::LabelSettings> settings;
  // A Ref starts out null, so the object must be created before its colour is set.
  settings.instantiate();
  settings->set_font_color(Color(1, 1, 1, 1));
  return SceneNodeDescription("Node2D", StringName("GenericBase" + std::to_string(level)))
      .child(sprite("Base", 128))
      .child(sprite("Shield", 160))
      .child(label("TopLabel", settings, -110))
      .child(label("BottomLabel", settings, 90))
      .child(sprite("DockingRing", 96))
      .child(turret_container(level + 1, 50.0f));
}

// Has no "Shield", "DockingRing" or "Turrets", unlike station_scene, and its label text is grey
// instead of white.
SceneNodeDescription ruined_base_scene() {
  Ref<godot::LabelSettings> settings;
  settings.instantiate();
  settings->set_font_color(Color(0.6f, 0.6f, 0.6f, 1));
  return SceneNodeDescription("Node2D", "RuinedBase")
      .child(sprite("Wreck", 128))
      .child(label("TopLabel", settings, -110))
      .child(label("BottomLabel", settings, 90));
}

SceneNodeDescription sprite_scene(std::string_view root_name) {
  return SceneNodeDescription("Node2D", pascal_case(root_name)).child(sprite("Sprite", 16));
}

// The paths are all distinct, so no registration here replaces another and their order is free.
void register_entity_scenes() {
  for (const std::string_view ship : ship_def_ids) {
    register_scene(path_of("ships", ship), ship_scene(ship));
    godot::ProjectFiles::add_file(std::string(ship_art_directory) + "/ship_" + std::string(ship) + ".svg",
                                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                                  "<title>" +
                                      std::string(ship) + "</title></svg>\n");
  }
  register_scene(path_of("projectiles", "damage_spark"), sprite_scene("damage_spark"));
  register_scene(path_of("vfx", "ship_explosion"), explosion_scene("ship_explosion", 8));
  register_scene(path_of("vfx", "station_explosion"), explosion_scene("station_explosion", 12));
  for (const std::string_view ping : ping_scene_names) register_scene(path_of("projectiles", ping), bullet_scene(ping));
  register_scene(path_of("projectiles", "hardshield"), hardshield_scene());
  for (const std::string_view gun : gun_def_ids) register_scene(path_of("projectiles", gun), sprite_scene(gun));
  for (const std::string_view missile : missile_def_ids) {
    register_scene(path_of("missiles", missile), sprite_scene(missile));
  }
  // Pulsars take the scaled "Bullet" tree, while flares, mines and squad bases take the plain
  // "Sprite" one.
  for (const std::string_view level : {"1", "2", "3"}) {
    register_scene(path_of("projectiles", "flare" + std::string(level)), sprite_scene("flare" + std::string(level)));
    register_scene(path_of("projectiles", "pulsar" + std::string(level)), bullet_scene("pulsar" + std::string(level)));
    register_scene(path_of("projectiles", "mine" + std::string(level)), sprite_scene("mine" + std::string(level)));
    register_scene(path_of("stations", "squad_base" + std::string(level)),
                   sprite_scene("squad_base" + std::string(level)));
  }
  for (int level = 1; level <= 4; ++level) {
    register_scene(path_of("stations", "generic_base" + std::to_string(level)), station_scene(level));
  }
  register_scene(path_of("stations", "ruined_base"), ruined_base_scene());
}

}  // namespace kest::project
