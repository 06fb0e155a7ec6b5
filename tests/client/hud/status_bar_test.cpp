/*
 * Checks a status bar that shows a name, a number and a fill level using two labels, four panels
 * and four progress bars. The current value, maximum, availability flag and style together decide
 * which single panel is visible, if one is, how full the bars are and what the number reads.
 * Setters change the children only while the bar is in the tree, and values set earlier are
 * applied when it enters. The fixture therefore returns bars outside the tree and lets each test
 * decide when to add them.
 */
#include "client/hud/status_bar.h"

#include <array>
#include <limits>

#include "engine/gui/label.h"
#include "engine/gui/range.h"
#include "hud_fixture.h"

namespace kest::client::hud {
namespace {

using godot::Color;
using godot::Label;
using godot::Panel;
using godot::ProgressBar;

// Both arrays and the panel flags of the test cases share one order, so an index means the same
// colour throughout.
constexpr const char* PANELS[4] = {"Panel_Color", "Panel_Red", "Panel_Blue", "Panel_White"};
constexpr const char* BARS[4] = {"Progress_Color", "Progress_Red", "Progress_Blue", "Progress_White"};

class StatusBarTest : public testing::HudTest {
 protected:
  // A bar with its scene's children, outside the tree; `skip` names a child left out.
  KestStatusBar* make_bar(std::string_view skip = {}) {
    auto* bar = memnew(KestStatusBar);
    bar->set_name("ShieldUI");
    unique<Label>(bar, "Field");
    unique<Label>(bar, "Value");
    for (const char* name : PANELS) {
      // The comparison is by content because skip is a string_view; an empty skip matches no name
      // and leaves all children in.
      if (skip != name) unique<Panel>(bar, name);
    }
    for (const char* name : BARS) {
      if (skip != name) unique<ProgressBar>(bar, name);
    }
    return bar;
  }
  Label* label(KestStatusBar* bar, const char* name) {
    return bar->get_node<Label>(godot::NodePath(godot::String(std::string("%") + name)));
  }
  std::array<bool, 4> panels_shown(KestStatusBar* bar) {
    std::array<bool, 4> shown{};
    for (int i = 0; i < 4; ++i)
      shown[i] = bar->get_node<Panel>(godot::NodePath(godot::String(std::string("%") + PANELS[i])))->is_visible();
    return shown;
  }
  double fill(KestStatusBar* bar, int index = 0) {
    return bar->get_node<ProgressBar>(godot::NodePath(godot::String(std::string("%") + BARS[index])))->get_value();
  }
};

TEST_F(StatusBarTest, AReadiedBarShowsItsDefaults) {
  KestStatusBar* bar = make_bar();
  root->add_child(bar);
  EXPECT_EQ(label(bar, "Field")->get_text(), godot::String("Field"));
  EXPECT_EQ(label(bar, "Value")->get_text(), godot::String("100"));
  // Each of the four bars is filled, including those that belong to a hidden panel.
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(fill(bar, i), 100.0);
  EXPECT_EQ(panels_shown(bar), (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(label(bar, "Field")->get_theme_color("font_color", Color()), Color(1, 1, 1, 1));
  EXPECT_EQ(label(bar, "Value")->get_theme_color("font_color", Color()), Color(1, 1, 1, 1));
}

// One row of the table below: the inputs for set_values and bar_style, then the expected result.
// The fill is a percentage from 0 to 100.
struct BarCase {
  const char* name;
  double current;
  double maximum;
  bool na;
  int style;
  double fill;
  std::array<bool, 4> panels;  // Color, Red, Blue, White
  const char* value_text;
};

TEST_F(StatusBarTest, ValuesSelectFillPanelsAndText) {
  // The fill is current / maximum * 100, kept within 0 to 100, and it is 0 when the maximum is not
  // positive or the value is not available. Above a positive maximum the White panel replaces the
  // one chosen by style, even for an unknown style; otherwise an unknown style shows no panel.
  // "N/A" takes precedence over this: 150 of 100 with style 1 shows Red. The text drops the
  // fraction toward zero and stops at the largest 32-bit number.
  const BarCase cases[] = {
      {"at the maximum", 100, 100, false, 0, 100, {true, false, false, false}, "100"},
      {"over the maximum", 150, 100, false, 1, 100, {false, false, false, true}, "150"},
      {"zero maximum", 50, 0, false, 2, 0, {false, false, true, false}, "50"},
      {"negative maximum", 50, -10, false, 0, 0, {true, false, false, false}, "50"},
      {"not available over the maximum", 150, 100, true, 1, 0, {false, true, false, false}, "N/A"},
      {"unknown style", 50, 100, false, 3, 50, {false, false, false, false}, "50"},
      {"unknown style over the maximum", 150, 100, false, -1, 100, {false, false, false, true}, "150"},
      {"fraction truncates", 99.9, 100, false, 0, 99.9, {true, false, false, false}, "99"},
      {"small negative truncates to zero", -0.7, 100, false, 0, 0, {true, false, false, false}, "0"},
      {"negative truncates toward zero", -1.5, 100, false, 0, 0, {true, false, false, false}, "-1"},
      {"beyond the integer range saturates", 3e10, 1e11, false, 0, 30, {true, false, false, false}, "2147483647"},
  };
  // One bar runs through the whole table, so each row also proves that the panel of the row before
  // was hidden again.
  KestStatusBar* bar = make_bar();
  root->add_child(bar);
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    bar->set("bar_style", c.style);
    bar->call("set_values", c.current, c.maximum, c.na);
    EXPECT_NEAR(fill(bar), c.fill, 1e-6);
    EXPECT_NEAR(fill(bar, 3), c.fill, 1e-6);
    EXPECT_EQ(panels_shown(bar), c.panels);
    EXPECT_EQ(label(bar, "Value")->get_text(), godot::String(c.value_text));
  }
}

TEST_F(StatusBarTest, SetValuesRefreshesOnceWithAllThreeValues) {
  KestStatusBar* bar = make_bar();
  root->add_child(bar);
  bar->call("set_values", 50.0, 200.0, false);
  // 50 of 200 is 25 percent. With the old maximum of 100 it would be 50, so both new values were
  // in use.
  EXPECT_DOUBLE_EQ(fill(bar), 25.0);
  EXPECT_EQ(label(bar, "Value")->get_text(), godot::String("50"));
  EXPECT_FLOAT_EQ(bar->get_current_value(), 50.0f);
  EXPECT_FLOAT_EQ(float(bar->get("max_value")), 200.0f);
}

TEST_F(StatusBarTest, SettersBeforeTheTreeTakeEffectAtReady) {
  KestStatusBar* bar = make_bar();
  bar->set("field_name", "Shield");
  bar->set("current_value", 42.0);
  bar->set("label_color", Color(0, 1, 0, 1));
  // Outside the tree the labels are untouched, and the three values wait in the bar until it is
  // added.
  EXPECT_EQ(label(bar, "Field")->get_text(), godot::String());
  EXPECT_FALSE(label(bar, "Field")->has_theme_color_override("font_color"));
  root->add_child(bar);
  EXPECT_EQ(label(bar, "Field")->get_text(), godot::String("Shield"));
  EXPECT_EQ(label(bar, "Value")->get_text(), godot::String("42"));
  EXPECT_EQ(label(bar, "Value")->get_theme_color("font_color"), Color(0, 1, 0, 1));
}

TEST_F(StatusBarTest, ColourAndTextsChangeIndependently) {
  KestStatusBar* bar = make_bar();
  root->add_child(bar);
  bar->call("set_label_color", Color(1, 0, 0, 1));
  EXPECT_EQ(label(bar, "Field")->get_theme_color("font_color"), Color(1, 0, 0, 1));
  EXPECT_EQ(label(bar, "Field")->get_text(), godot::String("Field"));

  // The blue is put on the label behind the bar's back. A name change that also reapplied the
  // bar's own red would overwrite it.
  label(bar, "Field")->set("theme_override_colors/font_color", Color(0, 0, 1, 1));
  bar->call("set_field_name", "Energy");
  EXPECT_EQ(label(bar, "Field")->get_text(), godot::String("Energy"));
  EXPECT_EQ(label(bar, "Field")->get_theme_color("font_color"), Color(0, 0, 1, 1));
}

TEST_F(StatusBarTest, MissingChildrenAreSkippedSilently) {
  // Leaves out one panel and one progress bar in turn. The remaining children must still be
  // updated, with 30 of 60 giving a fill of 50.
  for (const char* skipped : {"Panel_Blue", "Progress_White"}) {
    SCOPED_TRACE(skipped);
    KestStatusBar* bar = make_bar(skipped);
    root->add_child(bar);
    bar->call("set_values", 30.0, 60.0, false);
    EXPECT_EQ(label(bar, "Value")->get_text(), godot::String("30"));
    EXPECT_DOUBLE_EQ(fill(bar), 50.0);
    EXPECT_TRUE(bar->get_node<Panel>("%Panel_Color")->is_visible());
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(StatusBarTest, AStyleOutsideThe32BitRangeIsRefused) {
  KestStatusBar* bar = make_bar();
  root->add_child(bar);
  // One above the 32-bit maximum would wrap to a negative style if it were cut down. The style
  // stays 0 and an error names the method.
  bar->call("set_bar_style", int64_t{std::numeric_limits<int32_t>::max()} + 1);
  EXPECT_EQ(bar->get_bar_style(), 0);
  EXPECT_TRUE(log.contains(godot::LogKind::ERROR, "set_bar_style"));
}

}  // namespace
}  // namespace kest::client::hud
