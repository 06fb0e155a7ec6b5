// KestStationVisual: setup with the project's station scenes, colouring,
// health text, turrets, shield flash, kill-on-sight and reticule looks.
#include <gtest/gtest.h>

#include <cmath>

#include "client/entities/turret.h"
#include "project/scenes/scene_registry.h"
#include "station_fixture.h"

namespace kest::client {
namespace {

using godot::Color;
using godot::Node2D;
using godot::Object;
using godot::SceneNodeDescription;
using testing::StationVisualTest;

using StationSetup = StationVisualTest;
using StationState = StationVisualTest;

// Drives a station through setup, setters and processed frames, and checks what its scene parts
// show. Setup loads the scene at a path and keeps handles to its labels, shield, docking ring and
// turrets, which stay null or empty where a part is missing. Processing then writes the health
// text, runs down the turret and shield timers, and recolours on every tenth tick. Tests that need
// a colour at once set the tint counter to 9 and process one step, since changing the team alone
// recolours nothing.
TEST_F(StationSetup, SetupShowsTheSceneThenTheReticuleWithLabelsShieldAndTurretsReady) {
  KestStationVisual* visual = station();
  ASSERT_EQ(visual->get_child_count(), 2);
  EXPECT_EQ(visual->get_child(0), visual->get_station_scene());
  EXPECT_EQ(visual->get_child(1), visual->get_target_reticule());
  EXPECT_FALSE(visual->get_shield_node()->is_visible());
  ASSERT_EQ(visual->get_turret_visuals().size(), 3u);
  Node2D* container = Object::cast_to<Node2D>(visual->get_station_scene()->get_node_or_null("Turrets"));
  for (int i = 0; i < 3; ++i) {
    // The order matters as well as the number, because shots go to the turrets in turn by index.
    EXPECT_EQ(visual->get_turret_visuals()[i].get_or_null(), container->get_child(i));
    EXPECT_FALSE(visual->get_turret_visuals()[i]->is_visible());
  }
  EXPECT_EQ(visual->get_top_label()->get_text(), godot::String("Outpost"));
  // Setup leaves this text empty; the first processed frame writes the health.
  EXPECT_TRUE(visual->get_bottom_label()->get_text().is_empty());
  EXPECT_NE(visual->get_docking_ring(), nullptr);
  EXPECT_FLOAT_EQ(visual->get_structure_hp(), 100000.0f);
  EXPECT_FLOAT_EQ(visual->get_shield_hp(), 0.0f);

  const KestTargetReticule* reticule = visual->get_target_reticule();
  // The collider radius of 60 gives a diameter of 120, and 132 is 1.1 times that.
  EXPECT_FLOAT_EQ(reticule->get_diagonal(), 132.0f);
  EXPECT_FLOAT_EQ(reticule->get_line_width(), 0.4f);
  EXPECT_FLOAT_EQ(reticule->get_corner_ratio(), 0.15f);
  EXPECT_EQ(reticule->get_reticule_color(), Color(1, 1, 0, 1));
}

TEST_F(StationSetup, AFreshNodeHasTheStationDefaults) {
  auto* fresh = memnew(KestStationVisual);
  EXPECT_FLOAT_EQ(fresh->get_collider_radius(), 60.0f);
  EXPECT_FLOAT_EQ(fresh->get_max_structure(), 100000.0f);
  EXPECT_EQ(fresh->get_local_player_id(), -1);
  EXPECT_EQ(fresh->get_team(), 0);
  EXPECT_FALSE(fresh->get_is_destroyed() || fresh->get__is_kos());
  EXPECT_EQ(fresh->get_child_count(), 0);
  // Never added to the tree, so no parent owns it and it must be freed by hand.
  godot::memdelete(fresh);
}

TEST_F(StationSetup, APathThatLoadsNothingLeavesOnlyTheReticule) {
  KestStationVisual* visual = station("res://scenes/stations/nowhere.tscn");
  EXPECT_EQ(visual->get_child_count(), 1);
  EXPECT_EQ(visual->get_top_label(), nullptr);
  EXPECT_EQ(visual->get_shield_node(), nullptr);
  EXPECT_TRUE(visual->get_turret_visuals().empty());
  // The path is kept even though nothing could be loaded from it.
  EXPECT_EQ(visual->get_visual_scene_path(), godot::String("res://scenes/stations/nowhere.tscn"));
}

TEST_F(StationSetup, PartsOfAnotherClassCountAsAbsentAndABrokenTurretLeavesNothingOnScreen) {
  // The names match what setup looks for but the classes do not, so each part must read as missing
  // instead of being used as the wrong type.
  project::register_scene("res://scenes/stations/odd.tscn", SceneNodeDescription("Node2D", "Odd")
                                                                .child(SceneNodeDescription("Node", "Shield"))
                                                                .child(SceneNodeDescription("Node2D", "TopLabel"))
                                                                .child(SceneNodeDescription("Node2D", "DockingRing")));
  KestStationVisual* odd = station("res://scenes/stations/odd.tscn");
  EXPECT_EQ(odd->get_shield_node(), nullptr);
  EXPECT_EQ(odd->get_top_label(), nullptr);
  EXPECT_EQ(odd->get_docking_ring(), nullptr);
  EXPECT_TRUE(odd->get_turret_visuals().empty());

  project::register_scene(
      "res://scenes/stations/broken.tscn",
      SceneNodeDescription("Node2D", "Broken")
          .child(SceneNodeDescription("Node2D", "Turrets").child(SceneNodeDescription("Node", "T"))));
  auto* broken = memnew(KestStationVisual);
  objects->add_child(broken);
  // Called by name, so the failure arrives as a logged error and not as an exception in the test.
  broken->call("setup", 1, "B", "Starbase", 0.0, 0.0, 1, "res://scenes/stations/broken.tscn", 60.0, 100.0);
  EXPECT_TRUE(log_.contains(godot::LogKind::ERROR, "turret 'T' is a Node, expected Node2D"));
  // Not even the reticule is left, unlike a path that loads nothing, which still leaves that one
  // child.
  EXPECT_EQ(broken->get_child_count(), 0);
  EXPECT_EQ(broken->get_station_scene(), nullptr);
}

TEST_F(StationSetup, StationsFromOneSceneNeverShareLabelColours) {
  KestStationVisual* first = station("res://scenes/stations/generic_base2.tscn", 2);
  KestStationVisual* second = station("res://scenes/stations/generic_base2.tscn", 1);
  // Only the first station reaches a tenth tick. The second is never processed, so a change from
  // white could only come through label settings shared between the two.
  first->set_tint_counter(9);
  first->_process(0.01);
  EXPECT_EQ(top_colour(first), Color(1.0f, 0.3f, 0.2f));
  EXPECT_EQ(top_colour(second), Color(1, 1, 1));
}

TEST_F(StationState, ColoursFollowTheTeamOnEveryTenthTick) {
  KestStationVisual* visual = station("res://scenes/stations/generic_base2.tscn", 2);
  // Nine frames leave the scene's white in place; the tenth recolours both labels, the docking
  // ring and the reticule together.
  for (int i = 0; i < 9; ++i) frame(1.0 / 60);
  EXPECT_EQ(top_colour(visual), Color(1, 1, 1));
  frame(1.0 / 60);
  const Color red(1.0f, 0.3f, 0.2f);
  EXPECT_EQ(top_colour(visual), red);
  EXPECT_EQ(visual->get_bottom_label()->get_label_settings()->get_font_color(), red);
  EXPECT_EQ(visual->get_docking_ring()->get_modulate(), red);
  EXPECT_EQ(visual->get_target_reticule()->get_reticule_color(), red);

  // Teams 1, 2, 3 and 255 have colours of their own. The other values tried, 0, 4 and -1, fall
  // back to yellow, so an unknown team is still drawn.
  const struct {
    int64_t team;
    Color color;
  } cases[] = {{255, Color(0.5f, 0.5f, 0.5f)}, {0, Color(1, 1, 0)},          {4, Color(1, 1, 0)},
               {-1, Color(1, 1, 0)},           {1, Color(0.2f, 0.6f, 1.0f)}, {3, Color(0.7f, 0.2f, 0.8f)}};
  for (const auto& c : cases) {
    visual->set_team(c.team);
    visual->set_tint_counter(9);
    visual->_process(0.01);
    EXPECT_EQ(top_colour(visual), c.color) << c.team;
  }
}

TEST_F(StationState, TheHealthTextRoundsThePercentageHalfAwayFromZero) {
  KestStationVisual* visual = station();
  // 12.5 of 100 lies exactly between two whole numbers and gives 13, where rounding half to even
  // would give 12. On the negative side -12.5 gives -13, where adding a half and rounding down
  // would give -12. The 150% row shows that the value is not clamped.
  const struct {
    float structure;
    float maximum;
    const char* text;
  } cases[] = {{75000, 100000, "HP: 75%"},
               {12.5f, 100, "HP: 13%"},
               {0, 100, "HP: 0%"},
               {150, 100, "HP: 150%"},
               {-12.5f, 100, "HP: -13%"}};
  for (const auto& c : cases) {
    visual->set_structure_hp(c.structure);
    visual->set_max_structure(c.maximum);
    visual->_process(0.01);
    EXPECT_EQ(visual->get_bottom_label()->get_text(), godot::String(c.text));
  }
  // A maximum of 0 cannot be divided by, so the text is left as it was. The expected "-13%" is
  // simply what the last row of the table wrote, so adding a row at the end changes this check
  // too.
  visual->set_max_structure(0);
  visual->set_structure_hp(1);
  visual->_process(0.01);
  EXPECT_EQ(visual->get_bottom_label()->get_text(), godot::String("HP: -13%"));
}

TEST_F(StationState, TheHealthTextReplacesATextSetElsewhereEveryFrame) {
  KestStationVisual* visual = station();
  visual->set_max_structure(100);
  visual->set_structure_hp(40);
  visual->_process(0.01);
  // The health stays at 40 here, so code that wrote the label only when the health changed would
  // leave the foreign text standing.
  visual->get_bottom_label()->set_text("Docking closed");
  visual->_process(0.01);
  EXPECT_EQ(visual->get_bottom_label()->get_text(), godot::String("HP: 40%"));
  visual->set_structure_hp(41);
  visual->_process(0.01);
  EXPECT_EQ(visual->get_bottom_label()->get_text(), godot::String("HP: 41%"));
}

TEST_F(StationState, KillOnSightLooksForTheLocalPlayerAndNeverForcesARecolour) {
  KestStationVisual* visual = station();
  godot::PackedInt64Array ids;
  ids.push_back(3);
  ids.push_back(7);
  visual->update_kill_on_sight(ids);
  EXPECT_TRUE(visual->get__is_kos());
  visual->update_kill_on_sight(godot::PackedInt64Array());
  EXPECT_FALSE(visual->get__is_kos());
  godot::PackedInt64Array none;
  // -1 is the ID a fresh station holds before it is told the local player, so it must not match
  // even a list that contains -1.
  none.push_back(-1);
  visual->set_local_player_id(-1);
  visual->update_kill_on_sight(none);
  EXPECT_FALSE(visual->get__is_kos());

  visual->set_team(2);
  // The update counts as one tick, 3 to 4, on the same counter that processing uses. That is not a
  // tenth tick, so the label stays white although the team is now 2.
  visual->set_tint_counter(3);
  visual->update_kill_on_sight(ids);
  EXPECT_EQ(visual->get_tint_counter(), 4u);
  EXPECT_EQ(top_colour(visual), Color(1, 1, 1));
}

TEST_F(StationState, TurretsAimInTurnAndHideThreeSecondsAfterTheLastShot) {
  KestStationVisual* visual = station();
  const auto& turrets = visual->get_turret_visuals();
  for (int shot = 0; shot < 4; ++shot) visual->on_turret_fired(0.0f);
  // The index keeps counting and is not wrapped at the three turrets: the shots went to 0, 1, 2
  // and 0 again. The next shot has index 4, and 4 modulo 3 picks turret 1.
  EXPECT_EQ(visual->get_turret_fire_index(), 4u);
  for (const auto& turret : turrets) EXPECT_TRUE(turret->is_visible());
  EXPECT_NEAR(turrets[0]->get_global_rotation(), 0.0f, 1e-5);

  visual->on_turret_fired(1.5707964f);  // turret 1: toward (g.x, g.y + 100)
  EXPECT_NEAR(turrets[1]->get_global_rotation(), 1.5707964f, 1e-4);
  // The three seconds run from the last shot and cover all turrets together. After 2.9 s there is
  // 0.1 s left and they still show; another 0.2 s hides them.
  visual->_process(2.9);
  EXPECT_TRUE(turrets[2]->is_visible());
  visual->_process(0.2);
  for (const auto& turret : turrets) EXPECT_FALSE(turret->is_visible());

  KestStationVisual* bare = station("res://scenes/stations/ruined_base.tscn");
  // With no turrets to choose from, the shot must change neither the index nor the timer.
  bare->on_turret_fired(1.0f);
  EXPECT_EQ(bare->get_turret_fire_index(), 0u);
  EXPECT_FLOAT_EQ(bare->get_turret_show_timer(), 0.0f);
}

TEST_F(StationState, TheShieldShowsInEveryFrameThatBeginsWithFlashTimeLeftAlsoWhenDestroyed) {
  for (const bool destroyed : {false, true}) {
    KestStationVisual* visual = station();
    visual->set_is_destroyed(destroyed);
    visual->flash_shield();
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
      // Visibility follows the time left when a step begins. The flash lasts more than 0.25 s and
      // at most 0.5 s, so steps one and two begin with time left and the third does not.
      visual->_process(0.25);
      shown.push_back(visual->get_shield_node()->is_visible());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false})) << destroyed;
  }
}

TEST_F(StationState, TheTargetedLookKeepsItsShapeButTakesTheRelationshipColourAtTheNextTenthTick) {
  KestStationVisual* visual = station("res://scenes/stations/generic_base2.tscn", 1);
  visual->show_target_reticle(Color(1, 0, 0));
  const KestTargetReticule* reticule = visual->get_target_reticule();
  EXPECT_EQ(reticule->get_reticule_color(), Color(1, 0, 0));
  // Ten steps include one tenth tick, which replaces the red given above with the blue of team 1
  // but leaves line width and corner ratio alone.
  for (int i = 0; i < 10; ++i) visual->_process(0.01);
  EXPECT_FLOAT_EQ(reticule->get_line_width(), 1.5f);
  EXPECT_FLOAT_EQ(reticule->get_corner_ratio(), 0.3f);
  EXPECT_EQ(reticule->get_reticule_color(), Color(0.2f, 0.6f, 1.0f));
  visual->hide_target_reticle();
  // Hiding the target look does not hide the node; it only returns to the thin untargeted shape.
  EXPECT_TRUE(reticule->is_visible());
  EXPECT_FLOAT_EQ(reticule->get_line_width(), 0.4f);
  EXPECT_FLOAT_EQ(reticule->get_corner_ratio(), 0.15f);
}

TEST_F(StationState, ATurretThatDoesNotAnswerIsReportedAndTheShotStillCounts) {
  // "T" is a Node2D, so setup accepts it as a turret, but it has no set_rotation_towards method.
  // The failed call is logged, and the index and the three-second timer still move on.
  project::register_scene(
      "res://scenes/stations/plain_turrets.tscn",
      SceneNodeDescription("Node2D", "Plain")
          .child(SceneNodeDescription("Node2D", "Turrets").child(SceneNodeDescription("Node2D", "T"))));
  KestStationVisual* visual = station("res://scenes/stations/plain_turrets.tscn");
  visual->on_turret_fired(0.5f);
  EXPECT_TRUE(log_.contains(godot::LogKind::ERROR, "set_rotation_towards"));
  EXPECT_EQ(visual->get_turret_fire_index(), 1u);
  EXPECT_FLOAT_EQ(visual->get_turret_show_timer(), 3.0f);
}

}  // namespace
}  // namespace kest::client
