/*
 * Checks a panel that describes the selected target with a markup text, an icon and an arrow
 * pointing to targets outside the view. Its main input is set_info, which takes over all values at
 * once and ends the empty state, while clear_info returns to that state without forgetting the
 * values. The children are refreshed only while the panel is in the tree, so values set before
 * that appear when it is added. Tests compare the exact markup, because the label's text is stored
 * with its tags.
 */
#include "client/hud/target_info.h"

#include <cmath>
#include <numbers>

#include "engine/gui/rich_text_label.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/sprite_2d.h"
#include "hud_fixture.h"

namespace kest::client::hud {
namespace {

using godot::Vector2;

constexpr const char* EMPTY = "[center][b][color=gray]No Target Selected[/color][/b][/center]";

class TargetInfoTest : public testing::HudTest {
 protected:
  // The panel is returned outside the tree, so a test can set values before the first refresh.
  KestTargetInfo* make_panel(bool with_arrow = true) {
    auto* panel = memnew(KestTargetInfo);
    panel->set_name("TargetInfo");
    unique<godot::RichTextLabel>(panel, "Info")->set_use_bbcode(true);
    unique<godot::TextureRect>(panel, "Icon");
    if (with_arrow) unique<godot::Sprite2D>(panel, "Arrow");
    return panel;
  }
  std::string text(KestTargetInfo* panel) { return panel->get_node<godot::RichTextLabel>("%Info")->get_text().str(); }
  godot::Ref<godot::Texture2D> icon(KestTargetInfo* panel) {
    return panel->get_node<godot::TextureRect>("%Icon")->get_texture();
  }
  godot::Sprite2D* arrow(KestTargetInfo* panel) { return panel->get_node<godot::Sprite2D>("%Arrow"); }
  void show_target(KestTargetInfo* panel, const char* name, Vector2 target, Vector2 own, int64_t bounty, bool hostile,
                   double shields, double structure) {
    // Goes through call so that the arguments pass the variant conversion. The target position
    // comes before the player's own.
    panel->call("set_info", name, target, own, bounty, hostile, shields, structure);
  }
};

TEST_F(TargetInfoTest, ANewPanelShowsTheEmptyState) {
  KestTargetInfo* panel = make_panel();
  root->add_child(panel);
  EXPECT_EQ(text(panel), EMPTY);
  EXPECT_TRUE(icon(panel).is_null());
  EXPECT_FALSE(arrow(panel)->is_visible());
}

TEST_F(TargetInfoTest, SetInfoShowsTheTargetTable) {
  KestTargetInfo* panel = make_panel();
  root->add_child(panel);
  // The distance is 99.9 and shows as 99, so the range is cut and not rounded. Shield and
  // structure are cut toward zero too: 0.7 and -0.5 both read 0, without a minus sign.
  show_target(panel, "Raider", Vector2(100, 0), Vector2(0.1f, 0), -5, true, 0.7, -0.5);
  EXPECT_EQ(text(panel),
            "[center][b][color=red]Raider[/color][/b][/center]\n"
            "[table=2]\n"
            "[cell][color=yellow]Range:[/color][/cell][cell][color=yellow]99[/color][/cell]\n"
            "[cell][color=cyan]Bounty:[/color][/cell][cell][color=cyan]-5[/color][/cell]\n"
            "[cell][color=orange]Shield:[/color][/cell][cell][color=orange]0[/color][/cell]\n"
            "[cell][color=green]Struct:[/color][/cell][cell][color=green]0[/color][/cell]\n"
            "[/table]");
  show_target(panel, "Trader", Vector2(), Vector2(), 0, false, 1, 1);
  // Searching backwards from position 0 can only match at the very start, which makes this a
  // prefix check.
  EXPECT_EQ(text(panel).rfind("[center][b][color=green]Trader[/color]", 0), 0u);
}

TEST_F(TargetInfoTest, TheArrowShowsOnlyForTargetsOffScreen) {
  // Half of this size, 400 by 300, is the visible reach around the player's own position. A target
  // 400 above is outside while one 400 to the right lies on the edge and still counts as visible.
  root->set_visible_rect_size(Vector2(800, 600));
  KestTargetInfo* panel = make_panel();
  root->add_child(panel);
  struct Case {
    const char* name;
    Vector2 target;
    bool visible;
    float rotation;
  };
  const Case cases[] = {
      {"300 right: on screen", Vector2(300, 0), false, 0},
      {"450 right: off screen", Vector2(450, 0), true, 0},
      {"400 up: off screen", Vector2(0, -400), true, -std::numbers::pi_v<float> / 2},
      {"exactly on the right edge", Vector2(400, 0), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show_target(panel, "T", c.target, Vector2(), 0, false, 1, 1);
    EXPECT_EQ(arrow(panel)->is_visible(), c.visible);
    EXPECT_FLOAT_EQ(arrow(panel)->get_rotation(), c.rotation);
  }
}

TEST_F(TargetInfoTest, ClearInfoKeepsTheFieldsAndTheIcon) {
  KestTargetInfo* panel = make_panel();
  root->add_child(panel);
  const godot::Ref<godot::Texture2D> picture = godot::Texture2D::make_placeholder(32, 32);
  // The icon is set while no target is selected, so it is only stored and appears with the
  // set_info call that follows.
  panel->call("set_target_icon", picture);
  show_target(panel, "Raider", Vector2(10, 0), Vector2(), 3, true, 50, 60);
  EXPECT_EQ(icon(panel), picture);
  const std::string shown = text(panel);
  panel->call("clear_info");
  EXPECT_EQ(text(panel), EMPTY);
  EXPECT_TRUE(icon(panel).is_null());
  EXPECT_FALSE(arrow(panel)->is_visible());
  // Flipping this flag alone brings back the same text and icon, so clearing had only switched the
  // display.
  panel->set("no_target", false);
  EXPECT_EQ(text(panel), shown);
  EXPECT_EQ(icon(panel), picture);
}

TEST_F(TargetInfoTest, ANameCannotInjectMarkup) {
  KestTargetInfo* panel = make_panel();
  root->add_child(panel);
  show_target(panel, "[color=green]Friend[/color]", Vector2(), Vector2(), 0, true, 1, 1);
  // The name's own tags are turned into plain characters, so a hostile target stays red and cannot
  // close the panel's colour tag early.
  EXPECT_EQ(text(panel).rfind("[center][b][color=red][lb]color=green]Friend[lb]/color][/color]", 0), 0u);
}

TEST_F(TargetInfoTest, SettersOutsideTheTreeTakeEffectAtReady) {
  KestTargetInfo* panel = make_panel();
  panel->set("target_name", "Later");
  panel->set("no_target", false);
  // Before the first refresh the label is blank and does not even hold the empty-state text.
  EXPECT_EQ(text(panel), "");
  root->add_child(panel);
  EXPECT_NE(text(panel).find("Later"), std::string::npos);
}

TEST_F(TargetInfoTest, WithoutTheArrowTextAndIconStillShow) {
  KestTargetInfo* panel = make_panel(false);
  root->add_child(panel);
  // At a distance of 5000 the arrow would be needed. Its absence is tolerated without a log line.
  show_target(panel, "Raider", Vector2(5000, 0), Vector2(), 0, false, 1, 1);
  EXPECT_NE(text(panel).find("Raider"), std::string::npos);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(TargetInfoTest, ArgumentsThatDoNotConvertChangeNothing) {
  KestTargetInfo* panel = make_panel();
  root->add_child(panel);
  // Only the second argument is wrong, yet the valid name is not taken over either: the conversion
  // fails before the panel changes, and it stays in the empty state.
  panel->call("set_info", "Raider", "not a vector", Vector2(), 0, false, 1.0, 1.0);
  EXPECT_TRUE(panel->get_no_target());
  EXPECT_EQ(text(panel), EMPTY);
  EXPECT_TRUE(log.contains(godot::LogKind::ERROR, "set_info"));
}

}  // namespace
}  // namespace kest::client::hud
