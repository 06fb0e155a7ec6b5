// The small menu widgets in the project's scenes: the zone row, the team
// selector, the ship selector and the debug menu.
#include <string>
#include <vector>

#include "client/entities/scene_loading.h"
#include "client/hud/widget_binding.h"
#include "client/ui/debug_menu.h"
#include "client/ui/ship_selector.h"
#include "client/ui/team_selector.h"
#include "client/ui/zone_selection.h"
#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "engine/gui/spin_box.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/node_2d.h"
#include "project/scenes/scene_registry.h"
#include "project/scenes/ui_scenes.h"
#include "ui_fixture.h"

namespace kest::client::ui {
namespace {

using godot::Color;
using godot::String;

// Loads each small menu widget from its scene, drives it through its methods or its buttons'
// signals, and checks its labels, colours, visible nodes and emitted signals. add_scene() does the
// loading and attaches the widget to the root, which then owns it. Several tests first register a
// copy of a scene with one child removed, to pin down how far a widget still works without that
// child. The copies get their own paths, so the real scenes stay intact.
class MenuWidgetsTest : public testing::UiTest {
 protected:
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A scene that
  // fails to load, or has another type, is recorded as a failure and returned as null.
  template <class T>
  T* add_scene(const char* path) {
    auto* widget = godot::Object::cast_to<T>(instantiate_scene(path));
    EXPECT_NE(widget, nullptr) << path;
    if (widget != nullptr) root()->add_child(widget);
    return widget;
  }
  static String text(const godot::Node& widget, const char* path) {
    return widget.get_node<godot::Label>(godot::NodePath(path))->get_text();
  }
  static Color color(const godot::Node& widget, const char* path) {
    return Color(widget.get_node<godot::Label>(godot::NodePath(path))->get(hud::FONT_COLOR_OVERRIDE));
  }
};

TEST_F(MenuWidgetsTest, AZoneRowWritesItsNumbersInWidthThree) {
  auto* row = add_scene<KestZoneSelection>(project::ZONE_ROW_SCENE_PATH);
  // Numbers are padded with spaces to three characters and longer ones are not cut: 5 becomes "
  // 5", -7 becomes " -7" with the sign counted, and 1234 keeps its four digits.
  const struct {
    int64_t zone;
    const char* zone_text;
  } zones[] = {{5, "Zone   5"}, {200, "Zone 200"}, {1234, "Zone 1234"}, {-7, "Zone  -7"}};
  for (const auto& z : zones) {
    row->call("set_zone_number", z.zone);
    EXPECT_EQ(text(*row, "%ZoneName"), String(z.zone_text));
  }
  // The two numbers are padded separately, and a player count above the maximum is shown as given.
  const struct {
    int64_t players, max;
    const char* shown;
  } counts[] = {{12, 100, " 12 / 100"}, {0, 0, "  0 /   0"}, {1000, 5, "1000 /   5"}};
  for (const auto& c : counts) {
    row->call("set_num_players", c.players, c.max);
    EXPECT_EQ(text(*row, "%NumPlayers"), String(c.shown));
  }
}

TEST_F(MenuWidgetsTest, AZoneRowOnlineOrOfflineSwitchesItsIndicatorsAndItsJoinButton) {
  auto* row = add_scene<KestZoneSelection>(project::ZONE_ROW_SCENE_PATH);
  testing::SignalLog* signals = add_signal_log();
  signals->listen(*row, "join_pressed", 0);
  auto* join = row->get_node<godot::Button>("%JoinButton");
  // Offline comes first, so the row is online by the time the join presses follow.
  for (const bool online : {false, true}) {
    row->call("set_online", online);
    EXPECT_EQ(row->get_node<godot::TextureRect>("%Online")->is_visible(), online);
    EXPECT_EQ(row->get_node<godot::TextureRect>("%Offline")->is_visible(), !online);
    EXPECT_EQ(join->get_text(), String(online ? "Join" : "Offline"));
    EXPECT_EQ(join->is_disabled(), !online);
  }
  // The row emits once per press and does not filter repeats. Turning a double press into one join
  // request happens further up, in the menu.
  row->_on_join_pressed();
  row->_on_join_pressed();
  EXPECT_EQ(signals->seen, (std::vector<std::string>{"join_pressed()", "join_pressed()"}));
}

TEST_F(MenuWidgetsTest, AZoneRowWithoutItsJoinButtonIsABrokenSceneReportedAsAFailedCall) {
  godot::SceneNodeDescription broken = project::zone_row_scene();
  broken.children.pop_back();
  project::register_scene("res://scenes/ui/controls/broken_row.tscn", broken);
  auto* row = add_scene<KestZoneSelection>("res://scenes/ui/controls/broken_row.tscn");
  // The missing button is already reported when the row enters the tree, before any method is
  // called.
  EXPECT_TRUE(log_.contains(godot::LogKind::ERROR, "%JoinButton"));
  // Going through call() lets the failure end as a failed call. The online indicator has still
  // changed, so it is switched before the button is needed.
  row->call("set_online", true);
  EXPECT_TRUE(row->get_node<godot::TextureRect>("%Online")->is_visible());
}

TEST_F(MenuWidgetsTest, TheTeamSelectorAlternatesAlphaAndBetaWithTheirColours) {
  auto* selector = memnew(KestTeamSelector);
  EXPECT_EQ(selector->call("get_team"), godot::Variant(int64_t{0}));
  selector->_change_team();  // outside the tree: the team changes, no label
  EXPECT_EQ(selector->get_team(), 1);
  memdelete(selector);

  selector = add_scene<KestTeamSelector>(project::TEAM_SELECTOR_SCENE_PATH);
  const Color white(1, 1, 1, 1), green(0, 1, 0, 1), red(1, 0, 0, 1);
  // Each row is the state expected before the next press. Team 0 is just the starting point: from
  // there the presses give 1, 2, 1, so no press returns to it. The chosen team gets the arrow and
  // green, the other gets red.
  const struct {
    int32_t team;
    const char* alpha;
    const char* beta;
    Color alpha_color, beta_color;
  } states[] = {
      {0, "Alpha", "Beta", white, white},
      {1, "> Alpha", "Beta", green, red},
      {2, "Alpha", "> Beta", red, green},
      {1, "> Alpha", "Beta", green, red},
  };
  for (const auto& state : states) {
    SCOPED_TRACE(state.team);
    EXPECT_EQ(selector->get_team(), state.team);
    EXPECT_EQ(text(*selector, "%AlphaTeam"), String(state.alpha));
    EXPECT_EQ(text(*selector, "%BetaTeam"), String(state.beta));
    EXPECT_EQ(color(*selector, "%AlphaTeam"), state.alpha_color);
    EXPECT_EQ(color(*selector, "%AlphaHealth"), state.alpha_color);
    EXPECT_EQ(color(*selector, "%BetaTeam"), state.beta_color);
    EXPECT_EQ(color(*selector, "%BetaHealth"), state.beta_color);
    // The press comes after the checks, so it prepares the next row.
    selector->get_node<godot::Node>("%ChangeTeam")->emit_signal("pressed");
  }
}

TEST_F(MenuWidgetsTest, TheTeamSelectorWritesHealthFiguresTruncatedAndSaturated) {
  auto* selector = add_scene<KestTeamSelector>(project::TEAM_SELECTOR_SCENE_PATH);
  // Fractions are cut towards zero, so 99.9 gives 99 and -0.5 gives 0 without a minus sign. Values
  // beyond 32 bits stop at the limits, and NaN becomes 0. Converting such doubles directly would
  // be undefined behaviour in C++.
  const struct {
    double alpha, beta;
    const char* alpha_text;
    const char* beta_text;
  } cases[] = {{99.9, -0.5, "99", "0"}, {1e10, 0, "2147483647", "0"}, {-1e10, NAN, "-2147483648", "0"}};
  for (const auto& c : cases) {
    selector->call("update_health", c.alpha, c.beta);
    EXPECT_EQ(text(*selector, "%AlphaHealth"), String(c.alpha_text));
    EXPECT_EQ(text(*selector, "%BetaHealth"), String(c.beta_text));
  }
  selector->get_node<godot::Node>("%BetaHealth")->queue_free();
  // queue_free() only marks the label, so a frame has to pass before it is gone. The update must
  // then still write the other team's figure.
  frame();
  selector->update_health(5, 6);
  EXPECT_EQ(text(*selector, "%AlphaHealth"), String("5"));
}

TEST_F(MenuWidgetsTest, TheShipSelectorCyclesThroughTheFourCodesShowingOnePreview) {
  auto* selector = add_scene<KestShipSelector>(project::SHIP_SELECTOR_SCENE_PATH);
  // Looks at the preview of every valid ship, so one left visible by mistake would appear as an
  // extra entry.
  const auto visible_previews = [&] {
    std::vector<std::string> shown;
    for (const ShipChoice& choice : VALID_SHIPS) {
      if (selector->get_node<godot::Node2D>(godot::NodePath(choice.preview))->is_visible())
        shown.push_back(choice.preview);
    }
    return shown;
  };
  EXPECT_EQ(selector->call("get_ship"), godot::Variant(int64_t{3}));
  EXPECT_EQ(visible_previews(), std::vector<std::string>{"%HumanHornet"});
  // Starting from 3, the presses walk through 15, 14 and 7, and the fourth wraps round to 3.
  for (const int32_t expected : {15, 14, 7, 3}) {
    selector->get_node<godot::Node>("%NextShip")->emit_signal("pressed");
    EXPECT_EQ(selector->get_ship(), expected);
  }
  EXPECT_EQ(lines_with("[ShipSelector] next → ship=").size(), 4u);
  EXPECT_EQ(lines_with("[ShipSelector] next → ship=").front(), "[ShipSelector] next → ship=15");
  // Stepping back from 3 wraps the other way, to 7, the last code in the cycle.
  selector->get_node<godot::Node>("%PrevShip")->emit_signal("pressed");
  EXPECT_EQ(selector->get_ship(), 7);
  EXPECT_EQ(lines_with("[ShipSelector] prev → ship=7").size(), 1u);
  EXPECT_EQ(visible_previews(), std::vector<std::string>{"%TuskanAvenger"});
}

TEST_F(MenuWidgetsTest, AMissingShipPreviewIsNamedOnEveryRefreshWhileTheOthersAreSet) {
  godot::SceneNodeDescription scene = project::ship_selector_scene();
  std::erase_if(scene.children, [](const auto& child) { return child.name == godot::StringName("AlkariChaser"); });
  project::register_scene("res://scenes/ui/controls/no_chaser.tscn", scene);
  auto* selector = add_scene<KestShipSelector>("res://scenes/ui/controls/no_chaser.tscn");
  selector->_next_ship();
  // One line comes from the refresh on entering the tree and one from the step to 15. Ship 14 is
  // not selected either time: a refresh visits every preview, shows one and hides the rest, and
  // carries on past a missing node.
  EXPECT_EQ(lines_with("[ShipSelector] show_ship: node '%AlkariChaser' not found for ship_id=14").size(), 2u);
  EXPECT_TRUE(selector->get_node<godot::Node2D>("%AlkariDeathWing")->is_visible());
  EXPECT_FALSE(selector->get_node<godot::Node2D>("%HumanHornet")->is_visible());
}

TEST_F(MenuWidgetsTest, TheDebugMenuAsksForASpawnWhenToggledOnAndAKillWhenOff) {
  auto* menu = add_scene<KestDebugMenu>(project::DEBUG_MENU_SCENE_PATH);
  testing::SignalLog* signals = add_signal_log();
  signals->listen(*menu, "spawn_requested", 1);
  signals->listen(*menu, "kill_requested", 0);
  auto* toggle = menu->get_node<godot::Button>("%SpawnState");
  auto* ship_id = menu->get_node<godot::SpinBox>("%ShipId");
  // The box must accept the test values unchanged: a minimum of -100 keeps -2.5 from being
  // clamped, and a step of 0 turns off rounding, so 3.9 stays 3.9. The widget itself then cuts
  // them towards zero, to 3 and -2.
  ship_id->set_min(-100);
  ship_id->set_step(0);
  for (const double value : {12.0, 3.9, -2.5}) {
    ship_id->set_value(value);
    // Setting the toggle does not ask for anything by itself; the request comes from the call
    // below, which reads the toggle's state. Hence exactly four signals for four calls.
    toggle->set_pressed(true);
    menu->_on_spawn_state();
  }
  toggle->set_pressed(false);
  menu->_on_spawn_state();
  EXPECT_EQ(signals->seen, (std::vector<std::string>{"spawn_requested(12)", "spawn_requested(3)", "spawn_requested(-2)",
                                                     "kill_requested()"}));
}

TEST_F(MenuWidgetsTest, ADebugMenuWithoutItsNumberBoxCanStillAskForKillsOnly) {
  godot::SceneNodeDescription scene = project::debug_menu_scene();
  // The number box is the last child, so this removes it and keeps the toggle.
  scene.children.pop_back();
  project::register_scene("res://scenes/ui/no_ship_id.tscn", scene);
  auto* menu = add_scene<KestDebugMenu>("res://scenes/ui/no_ship_id.tscn");
  testing::SignalLog* signals = add_signal_log();
  signals->listen(*menu, "spawn_requested", 1);
  signals->listen(*menu, "kill_requested", 0);
  // The toggle starts off, so this call asks for a kill, which needs no ship number. The second
  // call, with the toggle on, has no number to read and must emit nothing instead of a made-up
  // ship.
  menu->call("_on_spawn_state");
  menu->get_node<godot::Button>("%SpawnState")->set_pressed(true);
  menu->call("_on_spawn_state");
  EXPECT_EQ(signals->seen, std::vector<std::string>{"kill_requested()"});
  EXPECT_TRUE(log_.contains(godot::LogKind::ERROR, "%ShipId"));
}

}  // namespace
}  // namespace kest::client::ui
