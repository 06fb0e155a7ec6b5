// KestTurret: turning toward world points and reporting its muzzle.
#include "client/entities/turret.h"

#include <gtest/gtest.h>

#include <cmath>

#include "visual_fixture.h"

namespace kest::client {
namespace {

using godot::Node2D;
using godot::Vector2;

// Checks that a turret turns toward a world point, whatever its parent's rotation, and where it
// reports its muzzle. turret() places a node under a given parent, and base() supplies parents
// attached to the root, so global transforms can be compared with angles worked out by hand.
class TurretTest : public testing::VisualTest {
 protected:
  KestTurret* turret(Node2D* parent, Vector2 at) {
    auto* made = memnew(KestTurret);
    made->set_position(at);
    parent->add_child(made);
    return made;
  }
  Node2D* base() {
    auto* node = memnew(Node2D);
    root()->add_child(node);
    return node;
  }
};

TEST_F(TurretTest, TurnsItsGlobalRotationTowardTheTarget) {
  // From (100, 100) the target (100, 200) lies straight down, and with y downward that is a
  // positive quarter turn. The last case aims at the turret's own position, which has no direction
  // and must give 0.
  KestTurret* made = turret(base(), Vector2(100, 100));
  const struct {
    Vector2 target;
    float angle;
  } cases[] = {{{100, 200}, 1.5707964f}, {{0, 100}, 3.1415927f}, {{100, 0}, -1.5707964f}, {{100, 100}, 0.0f}};
  for (const auto& c : cases) {
    made->set_rotation_towards(c.target);
    // The same direction: pi and -pi alike.
    EXPECT_NEAR(std::remainder(made->get_global_rotation() - c.angle, 6.2831855f), 0.0f, 1e-5);
  }
}

TEST_F(TurretTest, UnderARotatedParentTheLocalRotationIsTheDifference) {
  Node2D* parent = base();
  parent->set_rotation(0.5f);
  KestTurret* made = turret(parent, Vector2(0, 0));
  made->set_rotation_towards(Vector2(0, 10));
  EXPECT_NEAR(made->get_global_rotation(), 1.5707964f, 1e-5);
  // The parent already adds 0.5, so the turret itself holds only 1.5708 - 0.5 = 1.0708.
  EXPECT_NEAR(made->get_rotation(), 1.5707964f - 0.5f, 1e-5);
}

TEST_F(TurretTest, TheMuzzleIsTheFireLocationWhenThereIsOne) {
  KestTurret* plain = turret(base(), Vector2(5, 6));
  // Without a FireLocation child the turret's own position is the answer.
  EXPECT_EQ(plain->get_fire_location_global_position(), Vector2(5, 6));
  KestTurret* armed = turret(base(), Vector2(10, 0));
  auto* muzzle = memnew(Node2D);
  muzzle->set_name("FireLocation");
  muzzle->set_position(Vector2(4, 0));
  armed->add_child(muzzle);
  // A quarter turn takes the muzzle offset (4, 0) to (0, 4); added to the turret at (10, 0) that
  // gives (10, 4).
  armed->set_rotation(1.5707964f);
  const Vector2 at = armed->get_fire_location_global_position();
  EXPECT_NEAR(at.x, 10, 1e-4);
  EXPECT_NEAR(at.y, 4, 1e-4);
  const godot::Array orientation = armed->get_orientation();
  ASSERT_EQ(orientation.size(), 2);
  EXPECT_EQ(orientation[0].get_type(), godot::Variant::VECTOR2);
  EXPECT_NEAR(static_cast<double>(orientation[1]), 1.5707964, 1e-5);
  EXPECT_EQ(armed->call("get_orientation").get_type(), godot::Variant::ARRAY);
}

}  // namespace
}  // namespace kest::client
