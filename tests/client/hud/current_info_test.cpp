/*
 * Puts an info panel into a scene tree and checks the BBCode table it writes to its InfoText
 * child. Inside the tree a setter stores its figure and rewrites the table at once; before that
 * the value waits until the panel is readied. The text helper reads the table back, and the tests
 * compare it whole for the defaults or look in it for one coloured figure.
 */
#include "client/hud/current_info.h"

#include <limits>

#include "engine/gui/rich_text_label.h"
#include "hud_fixture.h"

namespace kest::client::hud {
namespace {

using godot::RichTextLabel;
using godot::String;

class CurrentInfoTest : public testing::HudTest {
 protected:
  KestCurrentInfo* make_panel(bool with_text = true) {
    auto* panel = memnew(KestCurrentInfo);
    panel->set_name("CurrentInfo");
    if (with_text) unique<RichTextLabel>(panel, "InfoText")->set_use_bbcode(true);
    return panel;
  }
  std::string text(KestCurrentInfo* panel) { return panel->get_node<RichTextLabel>("%InfoText")->get_text().str(); }
};

TEST_F(CurrentInfoTest, AReadiedPanelShowsTheDefaultTable) {
  KestCurrentInfo* panel = make_panel();
  root->add_child(panel);
  EXPECT_EQ(text(panel),
            "[table=2]\n"
            "[cell][color=#00aaff]Name:[/color][/cell][cell][color=#00aaff]Commander[/color][/cell]\n"
            "[cell][color=green]Funds:[/color][/cell][cell][color=green]0[/color][/cell]\n"
            "[cell][color=yellow]Team:[/color][/cell][cell][color=yellow]0[/color][/cell]\n"
            "[cell][color=red]Bounty:[/color][/cell][cell][color=red]0[/color][/cell]\n"
            "[cell][color=#00aaff]Score:[/color][/cell][cell][color=#00aaff]0[/color][/cell]\n"
            "[/table]");
}

TEST_F(CurrentInfoTest, FiguresAreFormattedAsTheHudWritesThem) {
  KestCurrentInfo* panel = make_panel();
  root->add_child(panel);
  struct Case {
    const char* setter;
    int64_t value;
    const char* row;
  };
  // The colour tells which row a figure belongs to; only name and score share one. A score is
  // divided by 50 and cut: 12345 / 50 = 246.9 shows 246, and -49 shows 0 without a sign. The
  // smallest int64_t is included because its magnitude does not fit the type.
  const Case cases[] = {
      {"set_funds", 1234567, "[color=green]1,234,567[/color]"},
      {"set_funds", -1500, "[color=green]-1,500[/color]"},
      {"set_funds", 100, "[color=green]100[/color]"},
      {"set_funds", std::numeric_limits<int64_t>::min(), "[color=green]-9,223,372,036,854,775,808[/color]"},
      {"set_score", 12345, "[color=#00aaff]246[/color]"},
      {"set_score", -49, "[color=#00aaff]0[/color]"},
      {"set_team", -1, "[color=yellow]-1[/color]"},
      {"set_bounty", 777, "[color=red]777[/color]"},
  };
  for (const Case& c : cases) {
    panel->call(c.setter, c.value);
    EXPECT_NE(text(panel).find(c.row), std::string::npos) << c.setter << " " << c.value << "\n" << text(panel);
  }
  // The sum comes to get_score(), so property and getter must agree, here on the -49 left by the
  // table. The property keeps the raw score; the division by 50 is for display.
  EXPECT_EQ(int64_t(panel->get("score")), 12345 - 12345 + panel->get_score());
  panel->call("set_score", 12345);
  EXPECT_EQ(int64_t(panel->get("score")), 12345);
}

TEST_F(CurrentInfoTest, AMarkedUpNameIsShownLiterally) {
  KestCurrentInfo* panel = make_panel();
  root->add_child(panel);
  panel->set("player_name", "[color=red]Evil[/color]");
  // Escaping touches the shown text; the stored name keeps its brackets.
  EXPECT_NE(text(panel).find("[cell][color=#00aaff][lb]color=red]Evil[lb]/color][/color][/cell]"), std::string::npos);
  EXPECT_EQ(panel->get_player_name(), String("[color=red]Evil[/color]"));
}

TEST_F(CurrentInfoTest, SettersOutsideTheTreeOnlyStore) {
  KestCurrentInfo* panel = make_panel();
  panel->call("set_player_name", "Ann");
  EXPECT_EQ(text(panel), "");
  root->add_child(panel);
  EXPECT_NE(text(panel).find("Ann"), std::string::npos);
}

TEST_F(CurrentInfoTest, WithoutItsLabelEveryRefreshIsSilent) {
  KestCurrentInfo* panel = make_panel(false);
  root->add_child(panel);
  panel->call("set_funds", 5);
  panel->call("update_display");
  // The figure is stored even with no label to show it.
  EXPECT_EQ(panel->get_funds(), 5);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace kest::client::hud
