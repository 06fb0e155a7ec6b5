// KestShipVisual per physics frame: thrusters, shield flash, turret timer,
// reticule tint cadence, damage sparks, and the debug marker.
#include <gtest/gtest.h>

#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/scene_tree.h"
#include "project/scenes/entity_scenes.h"
#include "project/scenes/scene_registry.h"
#include "ship_fixture.h"

namespace kest::client {
namespace {

using godot::AnimatedSprite2D;
using godot::Color;
using godot::Node2D;
using godot::Object;
using godot::SceneNodeDescription;
using godot::SpriteFrames;
using testing::ShipVisualTest;

using ShipFrame = ShipVisualTest;

// One ship runs through all rows, so the frame has to fall as well as rise. Half of the 200 given
// in setup shows frame 1, exactly 200 shows 3, and only a speed above it reaches 4. A negative
// speed stays at 0.
TEST_F(ShipFrame, ThrusterFramesFollowTheSpeed) {
  KestShipVisual* visual = ship("human_scout");
  auto* thruster = Object::cast_to<AnimatedSprite2D>(visual->get_thrusters_node()->get_child(0));
  const struct {
    float speed;
    int64_t frame;
  } cases[] = {{0, 0}, {100, 1}, {200, 3}, {201, 4}, {-5, 0}};
  for (const auto& c : cases) {
    visual->set_current_velocity(c.speed);
    visual->_physics_process(0.1);
    EXPECT_EQ(thruster->get_frame(), c.frame) << c.speed;
  }
}

// At speed 500 a five-frame thruster would show frame 4, an index the single-frame sprite does not
// have. The plain Sprite2D has no animation frames at all, so the update must pass over it.
TEST_F(ShipFrame, ThrustersWithOneFrameAndChildrenOfOtherClassesAreLeftAlone) {
  // The path carries the ship id, so registering "odd" here is what lets ship("odd") find this
  // scene.
  project::register_scene(
      "res://scenes/ships/odd.tscn",
      SceneNodeDescription("Node2D", "Odd")
          .child(SceneNodeDescription("Node2D", "Sprite")
                     .child(SceneNodeDescription("Node2D", "Thrusters")
                                .child(SceneNodeDescription("AnimatedSprite2D", "One")
                                           .with("sprite_frames", SpriteFrames::with_frames("default", 1, 5, true)))
                                .child(SceneNodeDescription("Sprite2D", "Plain")))));
  KestShipVisual* visual = ship("odd");
  visual->set_current_velocity(500);
  visual->_physics_process(0.1);
  EXPECT_EQ(Object::cast_to<AnimatedSprite2D>(visual->get_thrusters_node()->get_child(0))->get_frame(), 0);
}

// The update keeps plain pointers to its parts between frames; every change
// of the scene below the ship must be followed, and none may leave one dangling.
TEST_F(ShipFrame, ThrustersAndTheShieldAreFollowedThroughChangesOfTheScene) {
  // The sprite is returned without a parent; add_child then hands it to the tree, which frees it.
  // Its five frames make index 4 the last one, shown at speeds above 200.
  const auto five_frames = [] {
    auto* sprite = memnew(AnimatedSprite2D);
    sprite->set_sprite_frames(SpriteFrames::with_frames("default", 5, 10, true));
    return sprite;
  };
  const auto frame_of = [](Node2D* thrusters, int index) {
    return Object::cast_to<AnimatedSprite2D>(thrusters->get_child(index))->get_frame();
  };
  KestShipVisual* visual = ship("human_scout");
  Node2D* thrusters = visual->get_thrusters_node();
  visual->set_current_velocity(100);
  visual->_physics_process(0.1);
  // This first update matters: it lets the ship pick up its parts before the scene changes, so the
  // steps below would show a stale pointer.
  ASSERT_EQ(frame_of(thrusters, 0), 1);

  // A thruster added later, one more beyond the first four, one freed at once.
  for (int i = 0; i < 4; ++i) thrusters->add_child(five_frames());
  visual->set_current_velocity(201);
  visual->_physics_process(0.1);
  // Index 5 is a sprite added after that first update and beyond the first four, so neither a list
  // made once nor one limited to four entries would reach it.
  EXPECT_EQ(frame_of(thrusters, 5), 4);
  // memdelete frees the node immediately, not at the end of the frame, so the very next update
  // would touch freed memory if the ship still held the old pointer.
  godot::memdelete(thrusters->get_child(0));
  visual->set_current_velocity(0);
  visual->_physics_process(0.1);
  for (int i = 0; i < thrusters->get_child_count(); ++i) EXPECT_EQ(frame_of(thrusters, i), 0) << i;

  // The thrusters moved away from the ship still follow its speed, and a
  // thruster freed there is never touched again.
  thrusters->get_parent()->remove_child(thrusters);
  // Between removal and this line the node has no parent and nothing would free it. Under the root
  // it is owned by the tree again, though no longer below the ship.
  root()->add_child(thrusters);
  visual->set_current_velocity(100);
  visual->_physics_process(0.1);
  EXPECT_EQ(frame_of(thrusters, 0), 1);
  godot::memdelete(thrusters->get_child(0));
  visual->set_current_velocity(201);
  visual->_physics_process(0.1);
  EXPECT_EQ(frame_of(thrusters, 0), 4);

  // A shield freed at once is skipped.
  godot::memdelete(visual->get_shield_sprite());
  // The flash is requested after the sprite is gone, so both this call and the update that follows
  // must cope with a missing shield.
  visual->flash_shield();
  visual->_physics_process(0.1);
  EXPECT_EQ(visual->get_shield_sprite(), nullptr);
}

TEST_F(ShipFrame, AShieldFlashShowsForThreeFramesOfATenthOfASecond) {
  KestShipVisual* visual = ship("human_scout");
  visual->flash_shield();
  std::vector<bool> shown;
  for (int i = 0; i < 5; ++i) {
    visual->_physics_process(0.1);
    shown.push_back(visual->get_shield_sprite()->is_visible());
  }
  // Float rounding may keep it one frame longer.
  EXPECT_TRUE(shown[0] && shown[1] && shown[2]);
  // The fourth sample is left unchecked on purpose. Taking 0.1 away from 0.3 three times in floats
  // may leave a tiny rest above zero.
  EXPECT_FALSE(shown[4]);
}

TEST_F(ShipFrame, TurretsHideWhenTheirTimerRunsOutAndADockedShipFreezes) {
  KestShipVisual* visual = ship("carrier");
  visual->on_turret_fired(0.0f);
  // Docking stops the countdown: ten seconds pass and the timer still reads 3.0 with the turrets
  // shown. They would have been hidden long before if it had run.
  visual->set_is_docked(true);
  for (int i = 0; i < 10; ++i) visual->_physics_process(1.0);
  EXPECT_FLOAT_EQ(visual->get_turret_show_timer(), 3.0f);
  EXPECT_TRUE(visual->get_turret_visuals()[1]->is_visible());
  visual->set_is_docked(false);
  // The countdown resumes where it stopped: 3 - 2 leaves 1 second, so the turrets still show. The
  // next full second brings it to 0 and hides all of them.
  visual->_physics_process(2.0);
  EXPECT_TRUE(visual->get_turret_visuals()[1]->is_visible());
  visual->_physics_process(1.0);
  for (const auto& turret : visual->get_turret_visuals()) EXPECT_FALSE(turret->is_visible());
}

// Both ships start from blue, which is no team's colour here, so any retint shows. The remote ship
// keeps it for nine updates and takes the colour of team 2 on the tenth.
TEST_F(ShipFrame, ARemoteReticuleTakesItsTeamColourOnEveryTenthPhysicsFrame) {
  KestShipVisual* visual = ship("human_scout", false, 0, 2);
  KestShipVisual* local = ship("human_scout", true, 0, 2);
  visual->show_target_reticle(Color(0, 0, 1));
  local->show_target_reticle(Color(0, 0, 1));
  for (int i = 0; i < 9; ++i) visual->_physics_process(1.0 / 60);
  EXPECT_EQ(reticule_color(visual), Color(0, 0, 1));
  visual->_physics_process(1.0 / 60);
  EXPECT_EQ(reticule_color(visual), Color(1.0f, 0.3f, 0.2f));
  // Twenty updates would cover two retints. The local ship does not even advance its counter, so
  // its reticule keeps the colour it was given.
  for (int i = 0; i < 20; ++i) local->_physics_process(1.0 / 60);
  EXPECT_EQ(reticule_color(local), Color(0, 0, 1));
  EXPECT_EQ(local->get_reticule_tint_counter(), 0u);
}

// Here nothing calls the update by hand. Ten frames of 1/60 s must give exactly ten physics steps,
// and the tenth applies the colour of team 3.
TEST_F(ShipFrame, TheTreeRunsTheUpdateEachPhysicsStep) {
  KestShipVisual* visual = ship("human_scout", false, 0, 3);
  for (int i = 0; i < 10; ++i) frame(1.0 / 60);
  EXPECT_EQ(visual->get_reticule_tint_counter(), 10u);
  EXPECT_EQ(reticule_color(visual), Color(0.7f, 0.2f, 0.8f));
}

// The cooldown is 1.2 - 0.9 * (1 - 2 * fraction). Structure 40 of 100 gives 1.2 - 0.9 * 0.2 =
// 1.02, and 10 gives 1.2 - 0.9 * 0.8 = 0.48. Exactly half gives no sparks, and neither does zero.
TEST_F(ShipFrame, SparksSpawnOnlyBelowHalfStructureWithACooldownByDamage) {
  const struct {
    float structure;
    bool sparks;
    float cooldown;
  } cases[] = {{40, true, 1.02f}, {10, true, 0.48f}, {50, false, 0}, {0, false, 0}, {100, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.structure);
    KestShipVisual* visual = ship("human_scout");
    visual->set_structure_hp(c.structure);
    // The starting value is only known to lie between 0.3 and 1.2, so the rows without sparks
    // compare with what was read here.
    const float before = visual->get_damage_spark_cooldown();
    // Two seconds are longer than the largest possible cooldown, so a spark is due within this
    // single update.
    visual->_physics_process(2.0);
    const auto& timers = visual->get_damage_spark_timers();
    if (c.sparks) {
      EXPECT_NEAR(visual->get_damage_spark_cooldown(), c.cooldown, 1e-5);
      // The new spark starts with its full 0.4 s; the two seconds of the update that spawned it
      // are not taken off.
      EXPECT_FLOAT_EQ(timers[0], 0.4f);
      EXPECT_TRUE(visual->get_damage_sparks()[0]->is_visible());
      const godot::Vector2 at = visual->get_damage_sparks()[0]->get_position();
      EXPECT_LE(at.length(), 8.0f + 1e-4f);
    } else {
      // While no sparks are due, the cooldown is not counted down at all, even over two seconds.
      EXPECT_FLOAT_EQ(visual->get_damage_spark_cooldown(), before);
      EXPECT_FLOAT_EQ(timers[0], 0.0f);
    }
  }
}

// The spark scene has to be unregistered before the ship is made, because setup is what creates
// the sparks.
TEST_F(ShipFrame, WithoutAFreeSparkTheCooldownStillRestartsAndASparkFlickersThenHides) {
  project::unregister("res://scenes/projectiles/damage_spark.tscn");
  KestShipVisual* bare = ship("human_scout");
  ASSERT_TRUE(bare->get_damage_sparks().empty());
  bare->set_max_structure(0);  // the fraction divides by 1.0
  bare->set_structure_hp(0.2f);
  bare->_physics_process(2.0);
  // Structure 0.2 over 1.0 is a fraction of 0.2, doubled to 0.4, so the new cooldown is 1.2 - 0.9
  // * 0.6 = 0.66. It restarts although no spark could be shown.
  EXPECT_NEAR(bare->get_damage_spark_cooldown(), 1.2f - 0.9f * (1.0f - 0.4f), 1e-5);
  project::register_entity_scenes();

  KestShipVisual* other = ship("human_scout");
  other->set_structure_hp(40);
  other->_physics_process(2.0);
  Node2D* spark = other->get_damage_sparks()[0].get();
  // Full structure stops new sparks, so the updates below only age the one already showing.
  other->set_structure_hp(100);
  other->_physics_process(0.12);  // 0.28 left: 0.28 mod 0.1 = 0.08
  EXPECT_FLOAT_EQ(spark->get_rotation(), 0.4f);
  other->_physics_process(0.05);  // 0.23 left: 0.03
  // The tilt follows the place within a 0.1 s cycle: at 0.08 the spark leans one way, at 0.03 the
  // other.
  EXPECT_FLOAT_EQ(spark->get_rotation(), -0.4f);
  other->_physics_process(0.3);
  EXPECT_FALSE(spark->is_visible());
}

TEST_F(ShipFrame, TheDebugMarkerIsDrawnForRemoteShipsOnly) {
  KestShipVisual* visual = ship("human_scout");
  visual->set_collider_radius(5);
  visual->set_debug_server_pos(true);
  visual->set_server_position(godot::Vector2(110, 50));
  frame();
  // The single-command check must stop the test on failure, since the next line reads element 0.
  // That read also throws if the command is not a circle.
  ASSERT_EQ(visual->get_draw_commands().size(), 1u);
  const auto& circle = std::get<godot::DrawCircle>(visual->get_draw_commands()[0]);
  // Drawing happens in the ship's own space: the server position (110, 50) less the ship's (100,
  // 50) gives (10, 0).
  EXPECT_EQ(circle.position, godot::Vector2(10, 0));
  EXPECT_FLOAT_EQ(circle.radius, 8.0f);
  EXPECT_EQ(circle.color, Color(0, 1, 0, 0.4f));
  EXPECT_FALSE(circle.antialiased);

  KestShipVisual* local = ship("human_scout", true);
  local->set_debug_server_pos(true);
  frame();
  EXPECT_TRUE(local->get_draw_commands().empty());
}

// The call must be accepted but have no effect: the flags and the cloak status keep the values
// they had after setup.
TEST_F(ShipFrame, SyncStatusFlagsChangesNothing) {
  KestShipVisual* visual = ship();
  visual->sync_status_flags("C", true, true);
  EXPECT_FALSE(visual->get_cloak_active() || visual->get_detector_active() || visual->get_rapid_missile_active());
  EXPECT_TRUE(visual->get__remote_cloak_status().is_empty());
}

}  // namespace
}  // namespace kest::client
