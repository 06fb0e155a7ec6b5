// KestShipVisual's destruction: the explosion, the gone state, clearing, and
// late signals from explosions already taken away.
#include <gtest/gtest.h>

#include "engine/scene/animated_sprite_2d.h"
#include "project/scenes/scene_registry.h"
#include "ship_fixture.h"

namespace kest::client {
namespace {

using godot::AnimatedSprite2D;
using godot::Node2D;
using godot::Object;
using testing::ShipVisualTest;

using ShipDestruction = ShipVisualTest;

// Only valid while an explosion node exists, since that node is used without a null check. The
// result is null when the explosion has no "Explosion" child or the child is of another class.
AnimatedSprite2D* explosion_sprite(const KestShipVisual* visual) {
  return Object::cast_to<AnimatedSprite2D>(visual->get_explosion_node()->get_node_or_null("Explosion"));
}

// The explosion is a child of the ship, so the ship itself has to stay visible while it plays:
// hiding the parent would hide the explosion too. Only the ship scene below it is hidden.
TEST_F(ShipDestruction, OnDestroyedHidesTheArtAndPlaysTheExplosionAtAbsoluteLayerZero) {
  KestShipVisual* visual = ship("carrier");
  visual->on_destroyed(3, 500);
  EXPECT_TRUE(visual->is_destroyed_visual_active());
  EXPECT_TRUE(visual->get_is_docked());
  EXPECT_TRUE(visual->is_visible());
  EXPECT_FALSE(visual->get_ship_scene()->is_visible());
  Node2D* explosion = visual->get_explosion_node();
  ASSERT_NE(explosion, nullptr);
  EXPECT_EQ(explosion->get_parent(), visual);
  // With relative z switched off, the index 0 is absolute and the ship's own z index is not added
  // to it.
  EXPECT_FALSE(explosion->is_z_relative());
  EXPECT_EQ(explosion->get_z_index(), 0);
  EXPECT_EQ(explosion->get_scale(), godot::Vector2(1, 1));
  EXPECT_TRUE(explosion_sprite(visual)->is_playing());
}

// The id is matched whole and case-sensitively: "drone2" and "Drone" both keep the full scale of
// 1.0.
TEST_F(ShipDestruction, OnlyTheExactIdDroneGetsTheHalfSizeExplosion) {
  const struct {
    const char* id;
    float scale;
  } cases[] = {{"drone", 0.5f}, {"drone2", 1.0f}, {"Drone", 1.0f}};
  for (const auto& c : cases) {
    KestShipVisual* visual = ship(c.id);
    visual->on_destroyed(0, 0);
    EXPECT_EQ(visual->get_explosion_node()->get_scale(), godot::Vector2(c.scale, c.scale)) << c.id;
  }
}

TEST_F(ShipDestruction, TheExplosionEndsByFreeingItselfAndHidingTheShip) {
  KestShipVisual* visual = ship("human_scout");
  visual->on_destroyed(0, 0);
  // The id is kept instead of the pointer because the node is freed during the test. Looking up
  // the id of a freed object gives null, while using the pointer would read freed memory.
  const godot::ObjectID explosion = visual->get_explosion_node()->get_instance_id();
  visual->on_destroyed(0, 0);  // exploding: no second explosion
  EXPECT_EQ(visual->get_explosion_node()->get_instance_id(), explosion);
  // Forty frames are about 0.67 s, enough for the 0.5 s animation to end and for the node to be
  // freed afterwards.
  for (int i = 0; i < 40; ++i) frame(1.0 / 60);  // 8 frames at 16 fps: 0.5 s
  EXPECT_EQ(godot::ObjectDB::get_instance(explosion), nullptr);
  EXPECT_EQ(visual->get_explosion_node(), nullptr);
  EXPECT_FALSE(visual->is_visible());
  // The end of the animation does not end the destroyed state. That flag stays set, which is why
  // the further on_destroyed below starts nothing.
  EXPECT_TRUE(visual->is_destroyed_visual_active());
  EXPECT_TRUE(visual->get_is_docked());
  visual->on_destroyed(0, 0);  // gone: still nothing
  EXPECT_EQ(visual->get_explosion_node(), nullptr);
}

TEST_F(ShipDestruction, ClearingDuringTheExplosionShowsTheShipAndItsLateEndIsIgnored) {
  KestShipVisual* visual = ship("human_scout");
  // The faded tint gives the later check something to prove: clearing has to bring the modulate
  // back to opaque white, not just make the scene visible.
  visual->get_ship_scene()->set_modulate(godot::Color(1, 1, 1, 0.2f));
  visual->on_destroyed(0, 0);
  // Clearing queues the first explosion for deletion and does not free it at once, so this pointer
  // may still be used until the next frame runs.
  AnimatedSprite2D* old_sprite = explosion_sprite(visual);
  visual->clear_destroyed_visual_state();
  visual->on_destroyed(0, 0);  // respawned and destroyed again within the frame
  Node2D* second = visual->get_explosion_node();
  ASSERT_NE(second, nullptr);
  // The first explosion is only queued: it may still finish in this frame.
  old_sprite->emit_signal("animation_finished");
  // The late signal belongs to the first explosion. If it were taken for the current one, it would
  // drop the second node and hide a ship whose explosion is still playing.
  EXPECT_EQ(visual->get_explosion_node(), second);
  EXPECT_TRUE(visual->is_visible());

  visual->clear_destroyed_visual_state();
  frame();
  EXPECT_FALSE(visual->is_destroyed_visual_active());
  EXPECT_TRUE(visual->is_visible());
  EXPECT_TRUE(visual->get_ship_scene()->is_visible());
  EXPECT_EQ(visual->get_ship_scene()->get_modulate(), godot::Color(1, 1, 1, 1));
  EXPECT_TRUE(visual->get_is_docked());  // until reset_at_position
}

// With no explosion there is no animation end to hide the ship node. It stays visible with only
// its art hidden, and clearing shows the art again.
TEST_F(ShipDestruction, WithoutAnExplosionSceneTheShipStaysHiddenUntilCleared) {
  project::unregister("res://scenes/vfx/ship_explosion.tscn");
  KestShipVisual* visual = ship("human_scout");
  visual->on_destroyed(0, 0);
  EXPECT_EQ(visual->get_explosion_node(), nullptr);
  EXPECT_TRUE(visual->is_visible());
  EXPECT_FALSE(visual->get_ship_scene()->is_visible());
  visual->clear_destroyed_visual_state();
  EXPECT_TRUE(visual->get_ship_scene()->is_visible());
}

// The replacement scene has no "Explosion" sprite, so no animation_finished signal ever arrives to
// free the node. Sixty frames are a full second, twice the normal run, and it must still be there.
TEST_F(ShipDestruction, AnExplosionWithoutItsSpriteStaysUntilCleared) {
  project::register_scene("res://scenes/vfx/ship_explosion.tscn", godot::SceneNodeDescription("Node2D", "Boom"));
  KestShipVisual* visual = ship("human_scout");
  visual->on_destroyed(0, 0);
  for (int i = 0; i < 60; ++i) frame(1.0 / 60);
  ASSERT_NE(visual->get_explosion_node(), nullptr);
  visual->clear_destroyed_visual_state();
  frame();
  EXPECT_EQ(visual->get_explosion_node(), nullptr);
}

}  // namespace
}  // namespace kest::client
