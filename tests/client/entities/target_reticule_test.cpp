// KestTargetReticule: its brackets, sizing from bounds, looks and pulse.
#include "client/entities/target_reticule.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/tween.h"
#include "visual_fixture.h"

namespace kest::client {
namespace {

using godot::Color;
using godot::DrawLine;
using godot::Vector2;

// Checks the target brackets through the draw commands that a frame records, and the pulse through
// the node's scale. A new size, ratio or width stays unseen until something asks for a redraw, so
// tests run a frame before reading lines(). The drawing is eight lines, two arms at each corner of
// a square centred on the node.
class ReticuleTest : public testing::VisualTest {
 protected:
  KestTargetReticule* reticule() {
    auto* made = memnew(KestTargetReticule);
    root()->add_child(made);
    return made;
  }
  static std::vector<DrawLine> lines(const KestTargetReticule* reticule) {
    std::vector<DrawLine> found;
    // std::get throws when a command is not a DrawLine, so this also checks that only lines are
    // drawn.
    for (const auto& command : reticule->get_draw_commands()) found.push_back(std::get<DrawLine>(command));
    return found;
  }
};

TEST_F(ReticuleTest, ReadySetsLayerOneHundredAndDefaultsDrawEightEmptyLines) {
  KestTargetReticule* made = reticule();
  EXPECT_EQ(made->get_z_index(), 100);
  EXPECT_TRUE(made->is_z_relative());
  frame();
  const auto drawn = lines(made);
  ASSERT_EQ(drawn.size(), 8u);
  for (const DrawLine& line : drawn) {
    EXPECT_EQ(line.from, line.to);
    EXPECT_EQ(line.color, Color(1, 0, 0, 1));
    EXPECT_TRUE(line.antialiased);
  }
}

TEST_F(ReticuleTest, BoundsSizeTheSquareAndTheArmsPointInwardInCornerOrder) {
  KestTargetReticule* made = reticule();
  made->set_corner_ratio(0.25f);
  made->set_line_width(2.0f);
  // The longer side counts: 40 * 1.2 = 48, so the corners lie at 24 from the centre and each arm
  // is 48 * 0.25 = 12 long. The position of the bounds is ignored.
  made->set_from_bounds(godot::Rect2(Vector2(500, 500), Vector2(40, 10)));
  EXPECT_FLOAT_EQ(made->get_diagonal(), 48.0f);
  EXPECT_EQ(made->get_position(), Vector2(0, 0));
  frame();
  const auto drawn = lines(made);
  ASSERT_EQ(drawn.size(), 8u);
  // Corners run top left, top right, bottom left, bottom right, with the horizontal arm first at
  // each; y grows downward.
  const Vector2 expected[8][2] = {{{-24, -24}, {-12, -24}}, {{-24, -24}, {-24, -12}}, {{24, -24}, {12, -24}},
                                  {{24, -24}, {24, -12}},   {{-24, 24}, {-12, 24}},   {{-24, 24}, {-24, 12}},
                                  {{24, 24}, {12, 24}},     {{24, 24}, {24, 12}}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(drawn[i].from, expected[i][0]) << i;
    EXPECT_EQ(drawn[i].to, expected[i][1]) << i;
    EXPECT_FLOAT_EQ(drawn[i].width, 2.0f);
  }
  // The NaN width must not spread into the size: the height alone counts, 10 * 1.2 = 12.
  made->set_from_bounds(godot::Rect2(Vector2(), Vector2(NAN, 10)));
  EXPECT_FLOAT_EQ(made->get_diagonal(), 12.0f);
}

TEST_F(ReticuleTest, PropertiesTakeEffectOnlyAtTheNextRedraw) {
  KestTargetReticule* made = reticule();
  made->set_diagonal(10);
  made->set_corner_ratio(0.5f);
  frame();
  made->set_diagonal(100);
  frame();
  // Still the old size: half of 10 is 5 and the arm is 10 * 0.5 = 5, so it ends at x = -5 + 5 = 0.
  // Only show_with_color asks for the redraw that brings in the diagonal of 100.
  EXPECT_EQ(lines(made)[0].to, Vector2(0, -5));
  made->show_with_color(Color(0, 1, 0, 0));
  frame();
  EXPECT_EQ(lines(made)[0].to, Vector2(0, -50));
  EXPECT_EQ(lines(made)[0].color, Color(0, 1, 0, 0));
}

TEST_F(ReticuleTest, ShowWithColorMakesAHiddenReticuleVisible) {
  KestTargetReticule* made = reticule();
  made->set_visible(false);
  // An alpha of 0 makes the lines transparent but must not keep the node hidden.
  made->show_with_color(Color(1, 1, 1, 0));
  EXPECT_TRUE(made->is_visible());
}

TEST_F(ReticuleTest, APulseGrowsAndShrinksTwiceAndEndsAtScaleOne) {
  KestTargetReticule* made = reticule();
  // Each half swing takes 0.5 s, so two swings end after 2 s, the sum of the frames below. A
  // quarter second in, the scale is halfway to 1.2.
  made->pulse(1.0f);
  frame(0.25);
  EXPECT_NEAR(made->get_scale().x, 1.1f, 1e-5);
  frame(0.25);
  EXPECT_NEAR(made->get_scale().x, 1.2f, 1e-5);
  frame(0.5);
  EXPECT_NEAR(made->get_scale().x, 1.0f, 1e-5);
  frame(0.5);
  EXPECT_NEAR(made->get_scale().x, 1.2f, 1e-5);
  frame(0.5);
  EXPECT_EQ(made->get_scale(), Vector2(1, 1));
  EXPECT_EQ(godot::internal::running_tween_count(tree_.get()), 0);
}

TEST_F(ReticuleTest, TwoPulsesRunTogether) {
  KestTargetReticule* made = reticule();
  made->pulse(1.0f);
  // A second pulse does not stop the first, so both tweens stay alive.
  made->pulse(1.0f);
  frame(0.1);
  EXPECT_EQ(godot::internal::running_tween_count(tree_.get()), 2);
}

}  // namespace
}  // namespace kest::client
