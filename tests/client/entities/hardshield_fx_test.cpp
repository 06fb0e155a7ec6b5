// KestHardshieldFx: each ring child spins at its own speed, drawn once.
#include "client/entities/hardshield_fx.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/utility_functions.h"
#include "visual_fixture.h"

namespace kest::client {
namespace {

using godot::Node2D;
using godot::UtilityFunctions;

class HardshieldTest : public testing::VisualTest {
 protected:
  // The rings take the indices from 0 up and the plain node comes after them. With two rings the
  // plain node is child 2, so a ring added later is child 3.
  KestHardshieldFx* effect(int rings) {
    auto* made = memnew(KestHardshieldFx);
    for (int i = 0; i < rings; ++i) made->add_child(memnew(Node2D));
    made->add_child(memnew(godot::Node));  // not a ring: skipped
    root()->add_child(made);
    return made;
  }
  static Node2D* ring(KestHardshieldFx* made, int i) { return godot::Object::cast_to<Node2D>(made->get_child(i)); }
};

TEST_F(HardshieldTest, DefaultsAreExportedValues) {
  auto* made = memnew(KestHardshieldFx);
  EXPECT_FLOAT_EQ(made->get_mean_speed(), 1.0f);
  EXPECT_FLOAT_EQ(made->get_std_dev(), 0.5f);
  EXPECT_EQ(made->get_shield_color(), godot::Color(1.0f, 0.94f, 0.42f, 1.0f));
  EXPECT_FLOAT_EQ(made->get_hue_spread(), 1.0f);
  EXPECT_FLOAT_EQ(made->get_radius(), 10.0f);
  // This effect never entered the tree, so no parent will delete it.
  godot::memdelete(made);
}

TEST_F(HardshieldTest, WithoutSpreadEveryRingTurnsAtTheMeanSpeedFromARandomStart) {
  // A fixed seed makes the random starting angles repeatable, so the check that two of them differ
  // cannot fail by chance.
  UtilityFunctions::seed(11);
  KestHardshieldFx* made = effect(3);
  made->set_std_dev(0.0f);
  made->set_mean_speed(2.0f);
  // The first frame draws each ring's speed and starting angle, so the spread and mean must be set
  // before it. With zero length it adds no turn to the angles read below.
  frame(0.0);
  float start[3];
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(static_cast<double>(ring(made, i)->get_meta("rot_speed")), 2.0);
    start[i] = ring(made, i)->get_rotation();
  }
  EXPECT_NE(start[0], start[1]);
  frame(0.5);
  for (int i = 0; i < 3; ++i) {
    // Two radians per second for half a second adds 1.0, wrapped at a full turn: a start of 6.0
    // would end at about 0.717.
    EXPECT_NEAR(ring(made, i)->get_rotation(), std::fmod(start[i] + 1.0f, 6.2831855f), 1e-5);
  }
}

TEST_F(HardshieldTest, ASpeedIsDrawnOnceUntilItsMetadataIsRemoved) {
  UtilityFunctions::seed(5);
  KestHardshieldFx* made = effect(2);
  frame(0.1);
  const double first = ring(made, 0)->get_meta("rot_speed");
  const double second = ring(made, 1)->get_meta("rot_speed");
  EXPECT_NE(first, second);
  // The default mean is 1.0 and the deviation 0.5, so this allows a distance of 2.15 from the
  // mean.
  EXPECT_LE(std::abs(first - 1.0), 0.5 * 4.3);
  // A ring that already holds rot_speed keeps it, so a new mean reaches only rings without that
  // metadata.
  made->set_mean_speed(50.0f);
  frame(0.1);
  EXPECT_DOUBLE_EQ(static_cast<double>(ring(made, 0)->get_meta("rot_speed")), first);
  made->add_child(memnew(Node2D));
  frame(0.1);
  // The new ring is drawn around 50 with a deviation of 0.5, so a value above 30 cannot be
  // confused with the old mean of 1.
  EXPECT_GT(static_cast<double>(made->get_child(3)->get_meta("rot_speed")), 30.0);
  ring(made, 1)->remove_meta("rot_speed");
  // With no spread the redrawn speed is exactly the mean, which allows an exact comparison.
  made->set_std_dev(0.0f);
  frame(0.1);
  EXPECT_DOUBLE_EQ(static_cast<double>(ring(made, 1)->get_meta("rot_speed")), 50.0);
}

TEST_F(HardshieldTest, ANegativeSpeedTurnsTheOtherWayAndAForeignValueStopsTheFrame) {
  KestHardshieldFx* made = effect(2);
  // Metadata set before the first frame is taken as the speed and nothing is drawn. The angle may
  // go below zero: -1.0 for half a second gives -0.5, not its positive equivalent.
  ring(made, 0)->set_meta("rot_speed", -1.0);
  ring(made, 0)->set_rotation(0.0f);
  frame(0.5);
  EXPECT_NEAR(ring(made, 0)->get_rotation(), -0.5f, 1e-6);
  // Text in place of a number logs an error and ends the frame's work there, so the later ring
  // does not turn either.
  ring(made, 0)->set_meta("rot_speed", "fast");
  const float before = ring(made, 1)->get_rotation();
  frame(0.5);
  EXPECT_TRUE(log_.contains(godot::LogKind::ERROR, "rot_speed"));
  EXPECT_FLOAT_EQ(ring(made, 1)->get_rotation(), before);
}

}  // namespace
}  // namespace kest::client
