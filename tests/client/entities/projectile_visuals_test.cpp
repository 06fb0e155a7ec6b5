// Gun and missile projectiles, flares and special effects: set up before they
// enter the tree, as the world does, with the project's scenes.
#include <gtest/gtest.h>

#include "client/entities/flare_effect.h"
#include "client/entities/gun_projectile.h"
#include "client/entities/missile_projectile.h"
#include "client/entities/special_effect.h"
#include "engine/scene/tween.h"
#include "project/scenes/scene_registry.h"
#include "visual_fixture.h"

namespace kest::client {
namespace {

using godot::Node2D;
using godot::Object;
using godot::SceneNodeDescription;
using godot::Vector2;

class ProjectileVisuals : public testing::VisualTest {
 protected:
  void SetUp() override {
    VisualTest::SetUp();
    projectiles = memnew(Node2D);
    projectiles->set_name("Projectiles");
    root()->add_child(projectiles);
  }
  // Adds the node under Projectiles and returns it. Some tests call setup before this and others
  // after it, so setup has to work both inside and outside the tree.
  template <class T>
  T* placed(T* node) {
    projectiles->add_child(node);
    return node;
  }
  Node2D* projectiles = nullptr;
};

TEST_F(ProjectileVisuals, AGunProjectileShowsItsGunsSceneAtItsPlaceAndHeading) {
  auto* fresh = memnew(KestGunProjectile);
  EXPECT_EQ(fresh->get_fire_id(), 0);
  EXPECT_TRUE(fresh->get_gun_def_id().is_empty());
  EXPECT_EQ(fresh->get_child_count(), 0);
  fresh->setup(99, "laser", 10, 20, 0.75f);
  placed(fresh);
  EXPECT_EQ(fresh->get_fire_id(), 99);
  EXPECT_EQ(fresh->get_position(), Vector2(10, 20));
  EXPECT_FLOAT_EQ(fresh->get_rotation(), 0.75f);
  ASSERT_EQ(fresh->get_child_count(), 1);
  // The name of the scene's root tells which gun's scene was loaded.
  EXPECT_EQ(fresh->get_child(0)->get_name(), godot::StringName("Laser"));

  fresh->setup(100, "mauler", 1, 2, 0.0f);  // a second scene beside the first
  EXPECT_EQ(fresh->get_child_count(), 2);
  // The setter only records the id; it is setup that loads a scene, so the children stay as they
  // were.
  fresh->set_gun_def_id("phasor");
  EXPECT_EQ(fresh->get_child_count(), 2);
  EXPECT_EQ(fresh->get_position(), Vector2(1, 2));

  auto* unknown = placed(memnew(KestGunProjectile));
  // A gun without a scene leaves the projectile empty, but its id, place and gun are still stored,
  // so it can be tracked like any other.
  unknown->setup(5, "no_gun", 3, 4, 1.0f);
  EXPECT_EQ(unknown->get_child_count(), 0);
  EXPECT_EQ(unknown->get_position(), Vector2(3, 4));
  EXPECT_EQ(unknown->get_gun_def_id(), godot::String("no_gun"));
}

TEST_F(ProjectileVisuals, AMissileIgnoresItsTargetAndLooksInTheMissileFolderOnly) {
  auto* first = memnew(KestMissileProjectile);
  auto* second = memnew(KestMissileProjectile);
  first->setup(1, "seek2", -1, 5, 5, 0.5f);
  // Only the target differs from the first missile, -1 against 12345, and both must show the same
  // scene.
  second->setup(1, "seek2", 12345, 5, 5, 0.5f);
  placed(first);
  placed(second);
  EXPECT_EQ(first->get_child_count(), 1);
  EXPECT_EQ(second->get_child_count(), 1);
  EXPECT_EQ(first->get_child(0)->get_name(), second->get_child(0)->get_name());

  // The scene exists, but in the projectiles folder. A missile does not fall back to that folder,
  // so it stays without a child.
  project::register_scene("res://scenes/projectiles/only_gun.tscn", SceneNodeDescription("Node2D", "OnlyGun"));
  auto* misplaced = placed(memnew(KestMissileProjectile));
  misplaced->setup(2, "only_gun", -1, 0, 0, 0);
  EXPECT_EQ(misplaced->get_child_count(), 0);
}

TEST_F(ProjectileVisuals, AProjectileSceneMayHaveAnyNodeAsRootButMustBeAScene) {
  // The root here is a plain Node with no position of its own, and it is still accepted as the
  // visual.
  project::register_scene("res://scenes/projectiles/plain.tscn", SceneNodeDescription("Node", "Plain"));
  auto* plain = placed(memnew(KestGunProjectile));
  plain->setup(1, "plain", 0, 0, 0);
  EXPECT_EQ(plain->get_child_count(), 1);

  // The path exists but holds something other than a scene. That is logged as an error, and the
  // rest of setup still stores the id and the position.
  project::register_non_scene("res://scenes/projectiles/texture.tscn");
  auto* broken = placed(memnew(KestGunProjectile));
  broken->call("setup", 4, "texture", 7.0, 8.0, 0.25);
  EXPECT_TRUE(log_.contains(godot::LogKind::ERROR, "not a PackedScene"));
  EXPECT_EQ(broken->get_child_count(), 0);
  EXPECT_EQ(broken->get_fire_id(), 4);
  EXPECT_EQ(broken->get_position(), Vector2(7, 8));
}

TEST_F(ProjectileVisuals, AFlareSpinsAtOneAndAHalfRadiansPerSecondWithoutWrapping) {
  auto* flare = memnew(KestFlareEffect);
  flare->setup(3, "flare2", 40, 50);
  placed(flare);
  EXPECT_EQ(flare->get_child_count(), 1);
  EXPECT_FLOAT_EQ(flare->get_rotation(), 0.0f);
  // Eight quarter seconds are two seconds, and at 1.5 radians per second that makes 3.0.
  for (int i = 0; i < 8; ++i) frame(0.25);
  EXPECT_NEAR(flare->get_rotation(), 3.0f, 1e-5);
  frame(0.0);
  EXPECT_NEAR(flare->get_rotation(), 3.0f, 1e-5);
  for (int i = 0; i < 8; ++i) frame(0.25);
  // Four seconds in all make 6.0. An angle wrapped to the range from -pi to pi would read about
  // -0.283 instead.
  EXPECT_NEAR(flare->get_rotation(), 6.0f, 1e-4);
  flare->sync_transform(10, 20, 1, 2, 3, 4);
  EXPECT_EQ(flare->get_position(), Vector2(10, 20));
  // The sync sets the position only; the angle it passes does not disturb the spin.
  EXPECT_NEAR(flare->get_rotation(), 6.0f, 1e-4);
  flare->setup(4, "no_flare", 1, 1);  // keeps its angle and its first scene
  EXPECT_EQ(flare->get_child_count(), 1);
  EXPECT_NEAR(flare->get_rotation(), 6.0f, 1e-4);
}

TEST_F(ProjectileVisuals, ASpecialEffectGrowsItsBulletFromTheStartToTheFinalScaleOverItsLife) {
  auto* effect = memnew(KestSpecialEffect);
  // The last three values are the starting scale 0.2, the final scale 1.5 and the life of half a
  // second.
  effect->setup(8, "pulsar1", 30, 40, 0.2f, 1.5f, 0.5f);
  Node2D* bullet = Object::cast_to<Node2D>(effect->get_child(0)->get_node_or_null("Bullet"));
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->get_scale(), Vector2(0.2f, 0.2f));
  frame(0.25);  // outside the tree the tween waits
  EXPECT_EQ(bullet->get_scale(), Vector2(0.2f, 0.2f));
  placed(effect);
  frame(0.25);
  // Half of the life gives half of the growth: 0.2 plus half of 1.3 is 0.85. The quarter second
  // spent outside the tree does not count.
  EXPECT_NEAR(bullet->get_scale().x, 0.85f, 1e-5);
  frame(0.25);
  EXPECT_EQ(bullet->get_scale(), Vector2(1.5f, 1.5f));
  // Past its life the effect keeps its final scale and stays in the tree; it does not remove
  // itself.
  frame(0.25);
  EXPECT_EQ(bullet->get_scale(), Vector2(1.5f, 1.5f));
  // As with the gun, a new id by itself loads no scene, so the child count below stays at one.
  effect->set_special_def_id("pulsar3");
  effect->sync_transform(10, 20, 1, 2, 3, 4);
  EXPECT_EQ(effect->get_position(), Vector2(10, 20));
  EXPECT_EQ(effect->get_child_count(), 1);
}

TEST_F(ProjectileVisuals, ASpecialEffectWithoutABulletIsShownUnscaled) {
  // Bullet exists here, but as a plain Node without a scale. Finding the name is not enough: the
  // scene is shown as it is and no tween is started.
  project::register_scene("res://scenes/projectiles/ring.tscn",
                          SceneNodeDescription("Node2D", "Ring").child(SceneNodeDescription("Node", "Bullet")));
  auto* effect = placed(memnew(KestSpecialEffect));
  effect->setup(8, "ring", 0, 0, 0.2f, 1.5f, 0.5f);
  EXPECT_EQ(effect->get_child_count(), 1);
  EXPECT_EQ(godot::internal::running_tween_count(tree_.get()), 0);
  auto* missing = placed(memnew(KestSpecialEffect));
  // An unknown special adds no child, but its fire id is kept.
  missing->setup(9, "no_special", 5, 6, 0.2f, 1.5f, 0.5f);
  EXPECT_EQ(missing->get_child_count(), 0);
  EXPECT_EQ(missing->get_fire_id(), 9);
}

}  // namespace
}  // namespace kest::client
