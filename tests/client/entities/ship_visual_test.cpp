// KestShipVisual on a scene tree with the project's ship scenes: setup, the
// per-frame update, destruction and the effect hooks.
#include "client/entities/ship_visual.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/entities/hardshield_fx.h"
#include "client/entities/target_reticule.h"
#include "engine/core/utility_functions.h"
#include "engine/scene/animated_sprite_2d.h"
#include "project/scenes/entity_scenes.h"
#include "project/scenes/scene_registry.h"
#include "ship_fixture.h"

namespace kest::client {
namespace {

using godot::AnimatedSprite2D;
using godot::Color;
using godot::Node;
using godot::Node2D;
using godot::Object;
using godot::SceneNodeDescription;
using godot::Vector2;
using testing::ShipVisualTest;

// Six children are one ship scene, one reticule and four sparks. The order matters because later
// siblings draw over earlier ones at the same z index.
TEST_F(ShipVisualTest, SetupBuildsTheSceneThenTheReticuleThenFourHiddenSparks) {
  KestShipVisual* visual = ship("carrier");
  ASSERT_EQ(visual->get_child_count(), 6);
  EXPECT_EQ(visual->get_child(0), visual->get_ship_scene());
  EXPECT_EQ(visual->get_child(1), visual->get_target_reticule());
  for (int i = 2; i < 6; ++i) {
    EXPECT_FALSE(Object::cast_to<Node2D>(visual->get_child(i))->is_visible());
  }
  // Comparing whole vectors checks the count as well as the values: four timers, one for each
  // spark, all at rest.
  EXPECT_EQ(visual->get_damage_spark_timers(), std::vector<float>(4, 0.0f));
  // Only the range is checked, so other tests must read the starting cooldown and not assume a
  // value.
  EXPECT_GE(visual->get_damage_spark_cooldown(), 0.3f);
  EXPECT_LE(visual->get_damage_spark_cooldown(), 1.2f);
  EXPECT_EQ(visual->get_position(), Vector2(100, 50));
  EXPECT_FLOAT_EQ(visual->get_structure_hp(), 100.0f);

  const KestTargetReticule* reticule = visual->get_target_reticule();
  EXPECT_FLOAT_EQ(reticule->get_diagonal(), 22.0f);
  // A line width of 0.4 and a corner ratio of 0.15 are the untargeted look; show_target_reticle
  // raises them to 1.5 and 0.3.
  EXPECT_FLOAT_EQ(reticule->get_line_width(), 0.4f);
  EXPECT_FLOAT_EQ(reticule->get_corner_ratio(), 0.15f);
  EXPECT_TRUE(reticule->is_visible());
  // The local player's own ship starts with its reticule hidden, while remote ships show theirs
  // from the start.
  EXPECT_FALSE(ship("carrier", true)->get_target_reticule()->is_visible());
}

// Setup leaves the scene at rest. The thrusters are stopped because the physics update picks their
// frame from the speed, and a playing animation would overwrite that choice.
TEST_F(ShipVisualTest, TheSceneHasItsShieldHiddenThrustersStoppedAndTurretsCollectedHidden) {
  KestShipVisual* visual = ship("carrier");
  ASSERT_NE(visual->get_shield_sprite(), nullptr);
  EXPECT_FALSE(visual->get_shield_sprite()->is_visible());
  Node2D* thrusters = visual->get_thrusters_node();
  ASSERT_NE(thrusters, nullptr);
  for (int i = 0; i < thrusters->get_child_count(); ++i) {
    auto* thruster = Object::cast_to<AnimatedSprite2D>(thrusters->get_child(i));
    EXPECT_FALSE(thruster->is_playing());
    EXPECT_EQ(thruster->get_frame(), 0);
  }
  // The size is asserted first, since the loop below would pass without checking anything on an
  // empty list.
  ASSERT_EQ(visual->get_turret_visuals().size(), 4u);
  for (const auto& turret : visual->get_turret_visuals()) EXPECT_FALSE(turret->is_visible());
}

// Collecting the turrets is also what hides them. With zero slots neither happens, so they stay
// visible as the scene defines them.
TEST_F(ShipVisualTest, WithoutTurretSlotsTheSceneKeepsItsTurretsAndNoneAreCollected) {
  KestShipVisual* visual = ship("carrier", false, 0);
  EXPECT_TRUE(visual->get_turret_visuals().empty());
  Node* turrets = visual->get_ship_scene()->get_node_or_null("Sprite/Turrets");
  for (int i = 0; i < turrets->get_child_count(); ++i)
    EXPECT_TRUE(Object::cast_to<Node2D>(turrets->get_child(i))->is_visible());
}

// The five children are the reticule and four sparks, so the ship can still be targeted and show
// damage. Without art the shield sprite is null, and users of it have to allow for that.
TEST_F(ShipVisualTest, AnIdWithoutASceneGivesAReticuleAndSparksButNoArt) {
  KestShipVisual* visual = ship("no_such_ship");
  EXPECT_EQ(visual->get_ship_scene(), nullptr);
  EXPECT_EQ(visual->get_child_count(), 5);
  EXPECT_NE(visual->get_target_reticule(), nullptr);
  EXPECT_TRUE(visual->get_turret_visuals().empty());
  EXPECT_EQ(visual->get_shield_sprite(), nullptr);
}

TEST_F(ShipVisualTest, ReloadingTheSceneFreesTheOldOneAndKeepsOnlyTheNewTurrets) {
  KestShipVisual* visual = ship("carrier");
  Node2D* first = visual->get_ship_scene();
  const godot::ObjectID first_id = first->get_instance_id();
  visual->set_ship_def_id("desolator");
  // The id is set first because the load takes it from the ship. The new id has no effect on the
  // art until this call.
  visual->load_ship_scene();
  // The count is checked before a frame runs, so the old turrets must leave the list during the
  // load, not when their nodes are freed. Had they stayed, the list would hold 4 + 3 = 7.
  EXPECT_EQ(visual->get_turret_visuals().size(), 3u);
  frame();
  EXPECT_EQ(godot::ObjectDB::get_instance(first_id), nullptr);
  EXPECT_NE(visual->get_ship_scene(), nullptr);
}

// A scene that is missing only leaves the ship without art, but one that exists and is malformed
// throws. The failed load must clean up after itself at whatever stage it stopped.
TEST_F(ShipVisualTest, BrokenShipScenesAreFatalAndLeaveNoArtBehind) {
  KestShipVisual* visual = ship("carrier");
  struct Broken {
    const char* what;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*make)(const std::string& path);
  };
  const Broken cases[] = {
      {"not a scene", [](const std::string& path) { project::register_non_scene(path); }},
      {"does not instantiate", [](const std::string& path) { project::register_uninstantiable_scene(path); }},
      {"root of another class",
       [](const std::string& path) { project::register_scene(path, SceneNodeDescription("Node", "Plain")); }},
      {"turret that is not a Node2D",
       [](const std::string& path) {
         // The good turret comes first, so one turret may already be collected when the bad one is
         // met. The list must then be emptied, or it would point into a scene that is thrown away.
         project::register_scene(path, SceneNodeDescription("Node2D", "Ship")
                                           .child(SceneNodeDescription("Node2D", "Sprite")
                                                      .child(SceneNodeDescription("Node2D", "Turrets")
                                                                 .child(SceneNodeDescription("Node2D", "Good"))
                                                                 .child(SceneNodeDescription("Node", "Bad")))));
       }},
  };
  for (const Broken& broken : cases) {
    SCOPED_TRACE(broken.what);
    broken.make("res://scenes/ships/broken.tscn");
    visual->set_ship_def_id("broken");
    // The loader keeps the resource cached; count the nodes only.
    const godot::Ref<godot::Resource> cached =
        godot::ResourceLoader::get_singleton()->load("res://scenes/ships/broken.tscn");
    const int64_t objects = godot::ObjectDB::get_object_count();
    EXPECT_THROW(visual->load_ship_scene(), godot::FatalError);
    // The frame lets queued deletions finish, so that the child and object counts below see the
    // final state.
    frame();
    EXPECT_EQ(visual->get_ship_scene(), nullptr);
    EXPECT_TRUE(visual->get_turret_visuals().empty());
    EXPECT_EQ(visual->get_child_count(), 5);  // reticule and sparks only
    // The bound is not an equality because one ship serves all rows: in the first, the working
    // carrier scene is freed as well and the count drops. A rise would mean a half-built scene had
    // leaked.
    EXPECT_LE(godot::ObjectDB::get_object_count(), objects);
  }
}

// Without a local ship the result is yellow whatever the team. With one, 255 gives grey and 0
// gives yellow, although both also differ from the local team and would otherwise be red.
TEST_F(ShipVisualTest, HideTargetReticleColoursByTheRelationToTheLocalShip) {
  struct Case {
    const char* what;
    bool with_local;
    int64_t local_team;
    int64_t team;
    Color expected;
  };
  const Case cases[] = {
      {"no local ship", false, 0, 2, Color(1, 1, 0)}, {"same team", true, 2, 2, Color(0, 1, 0)},
      {"other team", true, 1, 2, Color(1, 0, 0)},     {"no team", true, 1, 255, Color(0.5f, 0.5f, 0.5f)},
      {"team zero", true, 1, 0, Color(1, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KestShipVisual* visual = ship("human_scout", false, 0, c.team);
    KestShipVisual* local = ship("human_scout", true, 0, c.local_team);
    visual->set__local_ship_ref(c.with_local ? local : nullptr);
    // The targeted look is applied first, so the colour and line width checked below can only come
    // from hide_target_reticle and not from setup.
    visual->show_target_reticle(Color(0, 0, 1));
    visual->hide_target_reticle();
    EXPECT_EQ(reticule_color(visual), c.expected);
    EXPECT_FLOAT_EQ(visual->get_target_reticule()->get_line_width(), 0.4f);
    // Despite its name, the call on a remote ship only takes back the targeted look; the reticule
    // stays on screen.
    EXPECT_TRUE(visual->get_target_reticule()->is_visible());
  }
}

// Both ships are on team 2, so a live reference would give green. Yellow shows that the freed ship
// was treated as no local ship at all.
TEST_F(ShipVisualTest, AFreedLocalShipReferenceCountsAsNone) {
  KestShipVisual* visual = ship("human_scout", false, 0, 2);
  KestShipVisual* local = ship("human_scout", true, 0, 2);
  visual->set__local_ship_ref(local);
  local->queue_free();
  frame();
  // The getter must notice that the object is gone. A bare stored pointer would still be non-null
  // here and would dangle.
  EXPECT_EQ(visual->get__local_ship_ref(), nullptr);
  visual->hide_target_reticle();
  EXPECT_EQ(reticule_color(visual), Color(1, 1, 0));
}

TEST_F(ShipVisualTest, ALocalShipReferenceWithoutAnIntegerTeamIsABrokenContract) {
  KestShipVisual* visual = ship("human_scout");
  auto* stranger = memnew(Node2D);
  ships->add_child(stranger);
  visual->set__local_ship_ref(stranger);
  // The method is called by name through the object system, as a script would do it. The broken
  // reference then ends as a logged error that mentions the team, and no exception reaches the
  // test.
  visual->call("hide_target_reticle");
  EXPECT_TRUE(log_.contains(godot::LogKind::ERROR, "team"));
}

// A local ship is used because its reticule starts hidden, so the visibility check proves that the
// call showed it.
TEST_F(ShipVisualTest, ShowTargetReticleGivesTheTargetedLookAndDoesNothingBeforeSetup) {
  KestShipVisual* visual = ship("human_scout", true);
  visual->show_target_reticle(Color(1, 0, 1, 0.5f));
  const KestTargetReticule* reticule = visual->get_target_reticule();
  EXPECT_TRUE(reticule->is_visible());
  EXPECT_FLOAT_EQ(reticule->get_line_width(), 1.5f);
  EXPECT_FLOAT_EQ(reticule->get_corner_ratio(), 0.3f);
  EXPECT_EQ(reticule->get_reticule_color(), Color(1, 0, 1, 0.5f));
  // Before setup there is no reticule, and the call must neither create one nor use a null
  // pointer. This ship never joins the tree, so the test deletes it itself.
  auto* fresh = memnew(KestShipVisual);
  fresh->show_target_reticle(Color(1, 0, 0));
  EXPECT_EQ(fresh->get_child_count(), 0);
  godot::memdelete(fresh);
}

// A respawn takes two calls: this one clears docking and the device flags, while
// clear_destroyed_visual_state ends the destroyed state and leaves the ship docked.
TEST_F(ShipVisualTest, ResetAtPositionClearsDockingAndDevicesOnly) {
  KestShipVisual* visual = ship();
  visual->set_is_docked(true);
  visual->set_cloak_active(true);
  visual->set_stealth_active(true);
  visual->set_detector_active(true);
  visual->set_rapid_missile_active(true);
  visual->set__remote_cloak_status("C");
  // This flag and the hardshield one are set so that the checks below can show the reset leaves
  // them alone.
  visual->set__destroyed_visual_active(true);
  visual->set_hardshield_active(true);
  visual->reset_at_position(5, 6);
  EXPECT_FALSE(visual->get_is_docked());
  EXPECT_FALSE(visual->get_cloak_active() || visual->get_stealth_active() || visual->get_detector_active() ||
               visual->get_rapid_missile_active());
  EXPECT_TRUE(visual->get__remote_cloak_status().is_empty());
  EXPECT_TRUE(visual->is_destroyed_visual_active());
  EXPECT_TRUE(visual->get_hardshield_active());
  EXPECT_EQ(visual->get_position(), Vector2(5, 6));
}

}  // namespace
}  // namespace kest::client
