// KestMineEffect: teams, the opacity of its look, spinning and detonation.
#include "client/entities/mine_effect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/tween.h"
#include "project/scenes/scene_registry.h"
#include "visual_fixture.h"

namespace kest::client {
namespace {

using godot::Node2D;
using godot::Object;
using godot::ObjectDB;
using godot::Vector2;

class MineTest : public testing::VisualTest {
 protected:
  // A parent of their own lets the tests count what a detonation adds and removes, because the
  // explosion becomes a sibling of the mine.
  void SetUp() override {
    VisualTest::SetUp();
    projectiles = memnew(Node2D);
    root()->add_child(projectiles);
  }
  KestMineEffect* mine(const char* def_id = "mine1") {
    auto* made = memnew(KestMineEffect);
    made->setup(12, def_id, 70, 80);
    projectiles->add_child(made);
    return made;
  }
  Node2D* projectiles = nullptr;
};

TEST_F(MineTest, FriendlyOnlyForAPositiveTeamEqualToTheLocalOne) {
  KestMineEffect* made = mine();
  // Equal teams are not enough: 0 and 0 or -1 and -1 are not friendly, because the team must also
  // be above zero.
  const struct {
    int64_t team, local;
    bool friendly;
  } cases[] = {{0, 0, false}, {3, 3, true}, {3, 4, false}, {-1, -1, false}};
  for (const auto& c : cases) {
    made->call("set_teams", c.team, c.local);
    EXPECT_EQ(made->is_friendly(), c.friendly) << c.team << "," << c.local;
  }
  made->set_teams(1, 2);
  // Team 2 now equals the local team given before, yet the mine stays unfriendly: only set_teams()
  // works out friendliness, and the plain setter does not.
  made->set_team(2);
  EXPECT_FALSE(made->is_friendly());
}

TEST_F(MineTest, OpacityIsFaintForFriendsPulsingWhileDeployingAndFullAfter) {
  KestMineEffect* made = mine();
  made->set_teams(2, 2);
  frame(0.1);
  EXPECT_FLOAT_EQ(made->get_modulate().a, 0.2f);
  made->call("set_deploying", false);
  frame(0.1);
  // Friendliness comes before the deploying state, so the end of deployment does not change a
  // friendly mine's opacity.
  EXPECT_FLOAT_EQ(made->get_modulate().a, 0.2f);

  KestMineEffect* enemy = mine();
  enemy->set_teams(1, 2);
  // The enemy mine has just been made, so its pulse starts from zero here: 8 times pi/16 is pi/2,
  // the peak of the sine, where the alpha is 0.8.
  frame(3.1415927 / 16);  // sin(8 t) = 1
  EXPECT_NEAR(enemy->get_modulate().a, 0.8f, 1e-5);
  enemy->set_deploying(false);
  frame(0.1);
  EXPECT_FLOAT_EQ(enemy->get_modulate().a, 1.0f);
}

TEST_F(MineTest, TheSceneSpinsOrElseTheMineItself) {
  KestMineEffect* made = mine();
  for (int i = 0; i < 4; ++i) frame(0.25);
  // Four quarter seconds at 1.5 radians per second make 1.5. Only one of the two nodes turns, or
  // the scene would appear to spin twice as fast.
  EXPECT_NEAR(made->get_visual()->get_rotation(), 1.5f, 1e-5);
  EXPECT_FLOAT_EQ(made->get_rotation(), 0.0f);
  KestMineEffect* bare = mine("no_mine");
  EXPECT_EQ(bare->get_visual(), nullptr);
  for (int i = 0; i < 4; ++i) frame(0.25);
  EXPECT_NEAR(bare->get_rotation(), 1.5f, 1e-5);
  bare->sync_transform(10, 20, 1, 2, 3, 4);
  EXPECT_EQ(bare->get_position(), Vector2(10, 20));
  // The sync moves the mine, but the angle it is given does not replace the spin.
  EXPECT_NEAR(bare->get_rotation(), 1.5f, 1e-5);

  // A scene freed after it spun for a while: from then on the mine spins.
  godot::memdelete(made->get_visual());
  frame(0.25);
  // The mine starts from its own angle, still 0, and not from where the scene had got to: 1.5
  // times 0.25 is 0.375.
  EXPECT_NEAR(made->get_rotation(), 0.375f, 1e-5);
}

TEST_F(MineTest, DetonatePlacesAGrowingExplosionBesideTheMineAndFreesBoth) {
  KestMineEffect* made = mine();
  // The id is kept because the pointer must not be used once the mine is freed; looking the id up
  // then gives null.
  const godot::ObjectID id = made->get_instance_id();
  EXPECT_TRUE(made->has_method("detonate"));
  made->call("detonate");
  // The mine is only queued for deletion, so it is still child 0 until the next frame and the
  // explosion is child 1.
  ASSERT_EQ(projectiles->get_child_count(), 2);
  auto* explosion = Object::cast_to<Node2D>(projectiles->get_child(1));
  EXPECT_EQ(explosion->get_position(), Vector2(70, 80));
  auto* bullet = Object::cast_to<Node2D>(explosion->get_node_or_null("Bullet"));
  EXPECT_EQ(bullet->get_scale(), Vector2(0.03f, 0.03f));
  frame(0.15);
  EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
  // 0.065 is halfway between 0.03 and 0.1, reached at half of the 0.3 seconds that these two
  // frames cover.
  EXPECT_NEAR(bullet->get_scale().x, 0.065f, 1e-5);
  const godot::ObjectID explosion_id = explosion->get_instance_id();
  frame(0.15);
  // A frame of no length lets a queued deletion take place without adding to the explosion's time.
  frame(0.0);
  EXPECT_EQ(ObjectDB::get_instance(explosion_id), nullptr);
  EXPECT_EQ(projectiles->get_child_count(), 0);
}

TEST_F(MineTest, DetonateWithoutParentOrBulletShowsNothingAndStillFreesTheMine) {
  auto* loose = memnew(KestMineEffect);
  loose->setup(1, "mine2", 0, 0);
  const godot::ObjectID loose_id = loose->get_instance_id();
  // With no parent there is nowhere to put an explosion, but the mine must still queue its own
  // deletion.
  loose->detonate();
  frame(0.0);
  EXPECT_EQ(ObjectDB::get_instance(loose_id), nullptr);

  // This replaces the explosion's scene with one that has no Bullet to grow. The explosion must
  // then not stay behind, so the parent ends up empty.
  project::register_scene("res://scenes/projectiles/pulsar3.tscn", godot::SceneNodeDescription("Node2D", "Flat"));
  KestMineEffect* made = mine();
  made->detonate();
  frame(0.0);
  EXPECT_EQ(projectiles->get_child_count(), 0);
}

}  // namespace
}  // namespace kest::client
