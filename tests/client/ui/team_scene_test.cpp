// The Team tab on a real world: its panel on entry, the team it shows and the
// buttons it disables, joins (one request a frame, Beta when both are down)
// and a world without a local player.
#include "client/ui/ui_controller/team_scene.h"

#include <gtest/gtest.h>

#include "docked_scene_fixture.h"
#include "engine/gui/containers.h"

namespace kest::client::testing {
namespace {

using godot::Object;
namespace request = world::world_request;

// Drives a TeamScene against a real world node and, after each step, reads back the panel's lines,
// the requests the world queued and the engine's output. enter only builds the panel; the team's
// name and the disabled button appear with update, so a test has to update before it can expect a
// team. A press is set as the toggle state of a button, which the next update acts on and
// releases.
constexpr int64_t kLocal = 200001;

class TeamSceneTest : public TabTest {
 protected:
  void enter_with_player(int64_t team) {
    world->call("set_local_player", kLocal);
    world->call("add_ship", kLocal, "me", 0.0, 0.0, team, "human_hornet", 0.0);
    // Whatever the setup queued is thrown away here, so a later take_requests returns just what
    // the test itself caused.
    take_requests();
    tab.enter(container, world);
  }
  std::optional<ui::UiPhase> update() { return tab.update(1.0f / 60.0f, world); }
  std::vector<std::string> lines() { return view("VBox"); }
  godot::Button* join(const char* team) { return button_in("VBox", "", std::string("Join ") + team); }

  ui::TeamScene tab;
};

TEST_F(TeamSceneTest, EntryBuildsThePanelAndTheFirstUpdateShowsTheTeam) {
  enter_with_player(1);
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Entered team sub-scene"), 1u);
  auto* panel = Object::cast_to<godot::PanelContainer>(container->get_node_or_null("TeamPanel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->get_position(), godot::Vector2(160, 40));
  EXPECT_EQ(panel->get_custom_minimum_size(), godot::Vector2(400, 240));
  // Until the first update the panel knows no team: it shows a question mark and leaves both
  // buttons enabled.
  EXPECT_EQ(lines(), (std::vector<std::string>{"Team", "Current team: ?", "[Join Alpha]", "[Join Beta]"}));
  EXPECT_TRUE(join("Alpha")->is_toggle_mode());
  EXPECT_EQ(join("Beta")->get_custom_minimum_size(), godot::Vector2(160, 32));
  EXPECT_EQ(update(), std::nullopt);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Team", "Current team: Alpha", "[Join Alpha](off)", "[Join Beta]"}));
}

TEST_F(TeamSceneTest, JoiningBetaAsksTheWorldOnceAndShowsTheNewTeam) {
  enter_with_player(1);
  update();
  join("Beta")->set_pressed(true);
  update();
  // Comparing the whole list also catches a second request for the same press. The label already
  // reads Beta after this one update, without waiting for any answer.
  EXPECT_EQ(requests_of<request::TeamChange>(take_requests()), (std::vector<request::TeamChange>{{kLocal, 2}}));
  EXPECT_FALSE(join("Beta")->is_pressed());
  EXPECT_EQ(lines(), (std::vector<std::string>{"Team", "Current team: Beta", "[Join Alpha]", "[Join Beta](off)"}));
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[team] set_local_ship_team: pid=200001 team=2"), 1u);
}

TEST_F(TeamSceneTest, BothButtonsDownInOneFrameReleaseBothAndJoinBeta) {
  enter_with_player(0);
  update();
  EXPECT_EQ(lines()[1], "Current team: None");
  EXPECT_FALSE(join("Alpha")->is_disabled());
  EXPECT_FALSE(join("Beta")->is_disabled());
  join("Alpha")->set_pressed(true);
  join("Beta")->set_pressed(true);
  update();
  // Beta wins, and Alpha's press is dropped rather than postponed: its button is released in the
  // same update, so no request for team 1 can follow a frame later.
  EXPECT_EQ(requests_of<request::TeamChange>(take_requests()), (std::vector<request::TeamChange>{{kLocal, 2}}));
  EXPECT_FALSE(join("Alpha")->is_pressed());
  EXPECT_FALSE(join("Beta")->is_pressed());
}

TEST_F(TeamSceneTest, ATeamOtherThanAlphaOrBetaShowsNone) {
  enter_with_player(3);
  update();
  EXPECT_EQ(lines()[1], "Current team: None");
}

TEST_F(TeamSceneTest, AnUnchangedTeamRedrawsNothing) {
  enter_with_player(2);
  update();
  auto* label = Object::cast_to<godot::Label>(container->get_node("TeamPanel/VBox")->get_child(1));
  // A marker no update would write. If the scene set the label again for the unchanged team 2, the
  // text would go back to "Current team: Beta".
  label->set_text("untouched");
  update();
  EXPECT_EQ(label->get_text(), godot::String("untouched"));
}

// The world refuses a team change without a local player with a warning (not
// an error): the press is no failure and changes nothing.
TEST_F(TeamSceneTest, WithoutALocalPlayerThePressWarnsAndTheStoredTeamStays) {
  tab.enter(container, world);
  update();
  EXPECT_EQ(lines()[1], "Current team: Alpha");  // a fresh world's stored team
  join("Beta")->set_pressed(true);
  update();
  EXPECT_EQ(log_.count(godot::LogKind::WARNING, "set_local_ship_team: no local player id"), 1u);
  EXPECT_EQ(log_.count(godot::LogKind::ERROR), 0u);
  EXPECT_TRUE(take_requests().empty());
  EXPECT_EQ(lines()[1], "Current team: Alpha");
}

TEST_F(TeamSceneTest, LeavingFreesThePanelAndANewVisitRedrawsOnItsFirstUpdate) {
  enter_with_player(1);
  update();
  tab.leave(container);
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Leaving team sub-scene"), 1u);
  flush();
  // Counted after flush, so the panel need not be gone the moment leave returns.
  EXPECT_EQ(container->get_child_count(), 0);
  // A new object has no remembered team, so it draws Alpha although the world's team has not
  // changed since the first visit.
  ui::TeamScene again;
  again.enter(container, world);
  again.update(1.0f / 60.0f, world);
  EXPECT_EQ(lines()[1], "Current team: Alpha");
}

}  // namespace
}  // namespace kest::client::testing
