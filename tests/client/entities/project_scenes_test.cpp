// The game project's scenes that the visuals load: each path instantiates
// with the node names and classes the visuals look up.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/label.h"
#include "engine/resources/packed_scene.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/sprite_2d.h"
#include "project/scenes/entity_scenes.h"
#include "visual_fixture.h"

namespace kest::client {
namespace {

using godot::Node;
using godot::Object;

// One scene to load, with the class of its root and the nodes it must contain, given as paths from
// that root. An empty list checks the root alone.
struct SceneCase {
  std::string path;
  const char* root_class;
  std::vector<std::pair<const char*, const char*>> children;  // path, class
};

// Ships, pings, guns and missiles come from the project's own lists, so a new id is covered
// without a change here. The numbered families and single scenes are written out and must be
// extended by hand.
std::vector<SceneCase> scene_cases() {
  std::vector<SceneCase> cases;
  for (std::string_view ship : project::ship_def_ids) {
    SceneCase c{"res://scenes/ships/" + std::string(ship) + ".tscn", "Node2D", {{"Sprite/Shield", "AnimatedSprite2D"}}};
    // The drone is not required to have thrusters. The case only leaves the node out; it does not
    // check that it is absent.
    if (ship != "drone") c.children.emplace_back("Sprite/Thrusters", "Node2D");
    // A ship with a turret count of zero needs no Turrets node, so code that looks for one must
    // accept finding none.
    if (project::ship_turret_count(ship) > 0) c.children.emplace_back("Sprite/Turrets", "Node2D");
    cases.push_back(c);
  }
  cases.push_back({"res://scenes/vfx/ship_explosion.tscn", "Node2D", {{"Explosion", "AnimatedSprite2D"}}});
  cases.push_back({"res://scenes/vfx/station_explosion.tscn", "Node2D", {{"Explosion", "AnimatedSprite2D"}}});
  for (std::string_view ping : project::ping_scene_names) {
    cases.push_back({"res://scenes/projectiles/" + std::string(ping) + ".tscn", "Node2D", {{"Bullet", "Node2D"}}});
  }
  // This root is one of the library's own classes and not a plain Node2D, so the scene depends on
  // that class being registered with the engine.
  cases.push_back({"res://scenes/projectiles/hardshield.tscn", "KestHardshieldFx", {}});
  cases.push_back({"res://scenes/projectiles/damage_spark.tscn", "Node2D", {}});
  for (std::string_view gun : project::gun_def_ids) {
    cases.push_back({"res://scenes/projectiles/" + std::string(gun) + ".tscn", "Node2D", {}});
  }
  for (std::string_view missile : project::missile_def_ids) {
    cases.push_back({"res://scenes/missiles/" + std::string(missile) + ".tscn", "Node2D", {}});
  }
  for (const char* n : {"1", "2", "3"}) {
    cases.push_back({std::string("res://scenes/projectiles/flare") + n + ".tscn", "Node2D", {}});
    // The pulsar scenes need a Bullet because the visuals that show them scale that node; flares,
    // mines and squad bases are checked by their root only.
    cases.push_back({std::string("res://scenes/projectiles/pulsar") + n + ".tscn", "Node2D", {{"Bullet", "Node2D"}}});
    cases.push_back({std::string("res://scenes/projectiles/mine") + n + ".tscn", "Node2D", {}});
    cases.push_back({std::string("res://scenes/stations/squad_base") + n + ".tscn", "Node2D", {}});
  }
  for (const char* n : {"1", "2", "3", "4"}) {
    cases.push_back({std::string("res://scenes/stations/generic_base") + n + ".tscn",
                     "Node2D",
                     {{"Shield", "Node2D"},
                      {"TopLabel", "Label"},
                      {"BottomLabel", "Label"},
                      {"DockingRing", "Sprite2D"},
                      {"Turrets", "Node2D"}}});
  }
  // The ruined base needs only its two labels, unlike the generic bases above with their shield,
  // docking ring and turrets.
  cases.push_back(
      {"res://scenes/stations/ruined_base.tscn", "Node2D", {{"TopLabel", "Label"}, {"BottomLabel", "Label"}}});
  return cases;
}

using ProjectScenes = testing::VisualTest;

TEST_F(ProjectScenes, EveryScenePathInstantiatesWithTheNodesTheVisualsLookUp) {
  for (const SceneCase& c : scene_cases()) {
    SCOPED_TRACE(c.path);
    // The reference is empty both when nothing loads and when the resource is not a packed scene,
    // so the next check covers both.
    const godot::Ref<godot::PackedScene> scene(godot::ResourceLoader::get_singleton()->load(c.path.c_str()));
    ASSERT_TRUE(scene.is_valid());
    Node* root = scene->instantiate();
    ASSERT_NE(root, nullptr);
    // is_class() also accepts a derived class, so a scene may use a more special node than the one
    // named in its case.
    EXPECT_TRUE(root->is_class(c.root_class));
    for (const auto& [path, class_name] : c.children) {
      Node* child = root->get_node_or_null(path);
      // A missing node ends the test here, because the next line calls through the pointer.
      ASSERT_NE(child, nullptr) << path;
      EXPECT_TRUE(child->is_class(class_name)) << path;
    }
    // The instance never joined the tree, so the test owns it; deleting the root deletes its
    // children too.
    godot::memdelete(root);
  }
}

TEST_F(ProjectScenes, StationLabelsShareTheSceneSettingsAndTurretsAreKestTurretsWithAMuzzle) {
  const godot::Ref<godot::PackedScene> scene(
      godot::ResourceLoader::get_singleton()->load("res://scenes/stations/generic_base2.tscn"));
  Node* root = scene->instantiate();
  auto* top = Object::cast_to<godot::Label>(root->get_node_or_null("TopLabel"));
  auto* bottom = Object::cast_to<godot::Label>(root->get_node_or_null("BottomLabel"));
  ASSERT_TRUE(top->get_label_settings().is_valid());
  // This compares the references, not the contents: both labels hold the same settings object, so
  // changing it through one label changes the other as well.
  EXPECT_EQ(top->get_label_settings(), bottom->get_label_settings());
  Node* turrets = root->get_node_or_null("Turrets");
  ASSERT_EQ(turrets->get_child_count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(turrets->get_child(i)->is_class("KestTurret"));
    // The muzzle is looked up by name from each turret, so it has to be the turret's direct child.
    EXPECT_NE(turrets->get_child(i)->get_node_or_null("FireLocation"), nullptr);
  }
  godot::memdelete(root);
}

TEST_F(ProjectScenes, TheExplosionPlaysByItselfWithoutLooping) {
  const godot::Ref<godot::PackedScene> scene(
      godot::ResourceLoader::get_singleton()->load("res://scenes/vfx/ship_explosion.tscn"));
  Node* explosion = scene->instantiate();
  // Autoplay starts when the sprite enters the tree, so the scene must be added before the check.
  // The tree then owns the explosion, and no deletion is needed here.
  root()->add_child(explosion);
  auto* sprite = Object::cast_to<godot::AnimatedSprite2D>(explosion->get_node_or_null("Explosion"));
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->is_playing());
  // Without a loop the animation comes to an end by itself, so code waiting for that end is not
  // left waiting.
  EXPECT_FALSE(sprite->get_sprite_frames()->get_animation_loop("default"));
}

}  // namespace
}  // namespace kest::client
