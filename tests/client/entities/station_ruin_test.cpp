// KestStationVisual destroyed by the world (explosion and ruin), restored on
// capture, and blown up by scripts.
#include <gtest/gtest.h>

#include "engine/scene/animated_sprite_2d.h"
#include "project/scenes/scene_registry.h"
#include "station_fixture.h"

namespace kest::client {
namespace {

using godot::AnimatedSprite2D;
using godot::Node;
using godot::Node2D;
using godot::Object;
using godot::ObjectDB;
using godot::ObjectID;
using testing::StationVisualTest;

using StationRuin = StationVisualTest;

// What the world's station spawner does when the server reports the station destroyed.
void destroy_as_the_world_does(KestStationVisual* visual) {
  // The explosion is added before the swap adds the ruin, which gives the child order the next
  // test expects: reticule, explosion, ruin.
  visual->spawn_explosion();
  visual->set_team(255);
  visual->set_structure_hp(0);
  visual->set_shield_hp(0);
  visual->set_is_destroyed(true);
  visual->swap_to_ruined_visual();
}

TEST_F(StationRuin, TheWorldsDestructionLeavesAnExplosionAndALabelledRuin) {
  KestStationVisual* visual = station();
  // Setup leaves the shield at 0, so a nonzero value is needed first for the later zero to prove
  // anything.
  visual->set_shield_hp(500);
  destroy_as_the_world_does(visual);
  // A frame of no length lets queued frees run, so the old scene is gone before the children are
  // counted.
  frame(0.0);
  ASSERT_EQ(visual->get_child_count(), 3);
  EXPECT_EQ(visual->get_child(0), visual->get_target_reticule());
  EXPECT_EQ(visual->get_child(1)->get_name(), godot::StringName("StationExplosion"));
  EXPECT_EQ(visual->get_child(2), visual->get_station_scene());
  EXPECT_EQ(visual->get_station_scene()->get_name(), godot::StringName("RuinedBase"));
  // The ruin has none of these parts, so the handles must be emptied rather than keep pointing
  // into the freed intact scene.
  EXPECT_TRUE(visual->get_turret_visuals().empty());
  EXPECT_EQ(visual->get_shield_node(), nullptr);
  EXPECT_EQ(visual->get_docking_ring(), nullptr);
  EXPECT_EQ(visual->get_top_label()->get_text(), godot::String("Outpost"));
  EXPECT_EQ(visual->get_bottom_label()->get_text(), godot::String("(Ruined)"));
  EXPECT_FLOAT_EQ(visual->get_shield_hp(), 0.0f);
  EXPECT_TRUE(log_.contains(godot::LogKind::PRINT, "[station_visual] swap_to_ruined_visual for 'Outpost'"));

  const ObjectID explosion = visual->get_child(1)->get_instance_id();
  // The animation lasts 12 / 16 = 0.75 s and the loop runs for one second, which leaves a quarter
  // of a second to spare.
  for (int i = 0; i < 60; ++i) frame(1.0 / 60);  // 12 frames at 16 fps
  EXPECT_EQ(ObjectDB::get_instance(explosion), nullptr);
  EXPECT_EQ(visual->get_child_count(), 2);
  EXPECT_EQ(visual->get_bottom_label()->get_text(), godot::String("(Ruined)"));  // no health text while destroyed
}

TEST_F(StationRuin, RestoringARuinBringsBackTheIntactSceneWithOnlyItsOwnTurrets) {
  KestStationVisual* visual = station();
  // Built from the same scene, to show whether recolouring one station leaks into another through
  // shared label settings.
  KestStationVisual* neighbour = station();
  destroy_as_the_world_does(visual);
  frame(0.0);
  visual->set_team(1);
  visual->set_structure_hp(visual->get_max_structure());
  // The flag has to be cleared for the health text to return; while it is set the label keeps
  // "(Ruined)".
  visual->set_is_destroyed(false);
  visual->restore_intact_visual();
  // With the counter at 9, the single frame below is the tenth tick and applies the team colour.
  visual->set_tint_counter(9);
  frame(0.0);
  EXPECT_EQ(visual->get_station_scene()->get_name(), godot::StringName("GenericBase2"));
  // Three and not six: turrets of the scene shown before the destruction must not stay in the
  // list.
  EXPECT_EQ(visual->get_turret_visuals().size(), 3u);
  for (const auto& turret : visual->get_turret_visuals()) EXPECT_FALSE(turret->is_visible());
  EXPECT_FALSE(visual->get_shield_node()->is_visible());
  EXPECT_EQ(visual->get_top_label()->get_text(), godot::String("Outpost"));
  EXPECT_EQ(visual->get_bottom_label()->get_text(), godot::String("HP: 100%"));
  EXPECT_EQ(top_colour(visual), godot::Color(0.2f, 0.6f, 1.0f));
  // Still white because the neighbour has not reached its own tenth tick.
  EXPECT_EQ(top_colour(neighbour), godot::Color(1, 1, 1));
}

TEST_F(StationRuin, ASwapWhoseSceneLoadsNothingLeavesNoSceneAndNoHandles) {
  KestStationVisual* visual = station();
  // Unregistered only after station() has loaded the intact scene, so the restore drops a real
  // scene and finds nothing to put in its place. The one child left is the reticule.
  project::unregister("res://scenes/stations/generic_base2.tscn");
  visual->restore_intact_visual();
  frame(0.0);
  EXPECT_EQ(visual->get_station_scene(), nullptr);
  EXPECT_EQ(visual->get_top_label(), nullptr);
  EXPECT_EQ(visual->get_bottom_label(), nullptr);
  EXPECT_EQ(visual->get_child_count(), 1);

  KestStationVisual* other = station();
  project::unregister("res://scenes/stations/ruined_base.tscn");
  other->swap_to_ruined_visual();
  frame(0.0);
  EXPECT_EQ(other->get_station_scene(), nullptr);
  EXPECT_EQ(other->get_top_label(), nullptr);
  other->_process(0.1);  // nothing left to reach into
}

TEST_F(StationRuin, ABrokenRuinSceneLeavesNoHandleToTheFreedLabels) {
  KestStationVisual* visual = station();
  // The root is a plain Node, which cannot serve as the Node2D a station scene has to be, so the
  // swap throws. By then the old scene is already given up, so the label handles must have been
  // cleared before the throw.
  project::register_scene("res://scenes/stations/ruined_base.tscn", godot::SceneNodeDescription("Node", "NotArt"));
  EXPECT_THROW(visual->swap_to_ruined_visual(), godot::FatalError);
  frame(0.0);
  EXPECT_EQ(visual->get_top_label(), nullptr);
  EXPECT_EQ(visual->get_bottom_label(), nullptr);
  EXPECT_EQ(visual->get_child_count(), 1);
  // Passes by not crashing: a frame after the failed swap must cope without labels.
  visual->_process(0.1);
}

TEST_F(StationRuin, DestroyHidesTheStationAndFreesItWhenTheExplosionEnds) {
  KestStationVisual* visual = station();
  // The station frees itself during the frames below, so only its ID may be used afterwards.
  const ObjectID id = visual->get_instance_id();
  visual->destroy();
  visual->destroy();
  int explosions = 0;
  for (int i = 0; i < visual->get_child_count(); ++i) {
    explosions += visual->get_child(i)->get_name() == godot::StringName("StationExplosion");
  }
  EXPECT_EQ(explosions, 1);
  EXPECT_TRUE(visual->get_is_destroyed());
  EXPECT_FALSE(visual->get_station_scene()->is_visible());
  for (int i = 0; i < 60; ++i) frame(1.0 / 60);
  EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
}

TEST_F(StationRuin, DestroyWithoutAnExplosionSpriteKeepsTheHiddenStation) {
  // This root is a bare Node2D with no animated sprite, so no animation can end and trigger the
  // free. The station outlives the 60 frames until the handler is called by hand.
  project::register_scene("res://scenes/vfx/station_explosion.tscn", godot::SceneNodeDescription("Node2D", "Boom"));
  KestStationVisual* visual = station();
  const ObjectID id = visual->get_instance_id();
  visual->destroy();
  for (int i = 0; i < 60; ++i) frame(1.0 / 60);
  EXPECT_NE(ObjectDB::get_instance(id), nullptr);
  visual->_on_explosion_finished();
  frame(0.0);
  EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
}

}  // namespace
}  // namespace kest::client
