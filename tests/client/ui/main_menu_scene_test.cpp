// The main menu screen with a world and no servers: what enter resets and
// builds, the phase it hands over to, the replies it shows and those it
// leaves for other screens, and a broken main menu scene.
#include "client/ui/ui_controller/main_menu_scene.h"

#include <string>
#include <vector>

#include "client/ui/main_menu.h"
#include "client/ui/menu_signal_handler.h"
#include "engine/gui/containers.h"
#include "engine/gui/label.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/node_2d.h"
#include "project/scenes/scene_registry.h"
#include "project/scenes/ui_scenes.h"
#include "ui_fixture.h"

namespace kest::client::ui {
namespace {

namespace pr = world::pending_reply;
using godot::String;

// Fixture for the main menu phase. The scene builds below owner, and the tests act as the server
// by writing notices and replies into the world record.
class MainMenuSceneTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    add_world();
    owner = memnew(godot::Node2D);
    owner->set_name("UI");
    root()->add_child(owner);
  }
  template <class Body>
  void edit(Body&& body) {
    // Changes to the record go through with_record; the tests otherwise only read it.
    world->with_record("test", std::forward<Body>(body));
  }
  // Returns the phase to switch to, or nothing while the menu should stay.
  std::optional<UiPhase> update() { return scene.update(1.0f / 60.0f, world); }
  String message_title() const { return scene.main_menu()->get_node<godot::Label>("%MessageTitle")->get_text(); }
  // Reads "visible" as a property, so one helper serves every node type in the menu scene.
  bool shown(const char* path) const { return bool(scene.main_menu()->get_node<godot::Node>(path)->get("visible")); }

  godot::Node2D* owner = nullptr;
  // In order: auth host and port, game host and port, and the zone id. The values differ from one
  // another, so a mix-up shows in the handler's fields.
  MainMenuScene scene{MenuServers{"auth.test", 1, "zone.test", 2, 7}};
};

// Fills the record with leftovers of an earlier session first, so that each cleared field proves a
// reset rather than a default.
TEST_F(MainMenuSceneTest, EnterResetsTheAuthStateAndBuildsTheMenuWithItsHandler) {
  edit([](world::WorldRecord& record) {
    record.scripted_auth = true;
    record.auto_zone_join = true;
    record.zone_list = std::vector<protocol::ZoneEntry>{{}};
    record.login_ok_notice = true;
    record.auth_lost_notice = true;
    record.pending_reply = pr::Banned{"1 day"};
  });
  scene.enter(owner, world);
  const world::WorldRecord& record = world->record();
  EXPECT_FALSE(record.scripted_auth);
  EXPECT_FALSE(record.auto_zone_join);
  EXPECT_FALSE(record.zone_list.has_value());
  EXPECT_FALSE(record.login_ok_notice);
  EXPECT_FALSE(record.auth_lost_notice);
  EXPECT_TRUE(std::holds_alternative<pr::None>(record.pending_reply));
  auto* layer = owner->get_node<godot::CanvasLayer>("MainMenuLayer");
  EXPECT_EQ(layer->get_layer(), 20);
  ASSERT_NE(scene.main_menu(), nullptr);
  EXPECT_EQ(scene.main_menu()->get_parent(), layer);
  EXPECT_TRUE(scene.main_menu()->is_animating());
  auto* handler = scene.main_menu()->get_node<MenuSignalHandler>("MenuSignalHandler");
  // The handler needs the menu and the server addresses before any signal arrives, so they are
  // checked right after enter.
  const MenuHandlerFields& fields = handler->fields();
  EXPECT_EQ(fields.menu.get_or_null(), scene.main_menu());
  EXPECT_EQ(fields.auth_host, String("auth.test"));
  EXPECT_EQ(fields.auth_port, 1);
  EXPECT_EQ(fields.game_host, String("zone.test"));
  EXPECT_EQ(fields.game_port, 2);
  EXPECT_EQ(fields.zone_id, 7);
  EXPECT_TRUE(
      scene.main_menu()->is_connected("guest_login_requested", godot::Callable(handler, "_on_guest_login_requested")));
  EXPECT_FALSE(scene.auth_connect_sent());  // no "NetworkSocket"
  // A lost connection before any was asked for shows nothing.
  edit([](world::WorldRecord& record) { record.auth_lost_notice = true; });
  // The auth_lost_notice set above must not open a message box, as auth_connect_sent() is still
  // false.
  EXPECT_EQ(update(), std::nullopt);
  EXPECT_FALSE(shown("%MessageBody"));
  scene.leave(owner);
  frame();
  EXPECT_EQ(owner->get_child_count(), 0);
  EXPECT_EQ(lines_with("[UI] Leaving main menu phase").size(), 1u);
}

// Once a local player exists the menu is finished, and the docked station decides which screen
// follows.
TEST_F(MainMenuSceneTest, ALocalPlayerHandsOverAtOnceToTheDockedOrTheFlightScreen) {
  const struct {
    int64_t docked_station;
    UiPhase phase;
  } cases[] = {{0, UiPhase::Docked}, {7, UiPhase::Docked}, {-1, UiPhase::Undocked}};
  scene.enter(owner, world);
  // Station 0 is a real station, so zero counts as docked and only the -1 case leads to the flight
  // screen.
  for (const auto& c : cases) {
    edit([&](world::WorldRecord& record) {
      record.client_state.local_player_id = 5;
      record.docked_station = c.docked_station;
      // A reply is left waiting on purpose: the hand-over takes precedence, and no message box may
      // appear on the way out.
      record.pending_reply = pr::LoginFailed{"dropped"};
    });
    EXPECT_EQ(update(), c.phase);
    EXPECT_FALSE(shown("%MessageBody"));
  }
}

// Several answers can reach the record between two updates, and one update has to work through
// them all.
TEST_F(MainMenuSceneTest, AnswersTakenInOneFrameAreShownInOrderAndOtherRepliesStay) {
  scene.enter(owner, world);
  edit([](world::WorldRecord& record) {
    record.scripted_auth = true;
    record.login_ok_notice = true;
    // An empty list is still an answer, which is different from having no list at all.
    record.zone_list = std::vector<protocol::ZoneEntry>{};
    // The denial has to be shown after the login. An accepted login hides the message box, so the
    // opposite order would lose this message.
    record.pending_reply = pr::ZoneTokenDenied{"The zone is full"};
  });
  EXPECT_EQ(update(), std::nullopt);
  EXPECT_FALSE(world->record().scripted_auth);
  EXPECT_TRUE(shown("%ZoneSelectBody"));
  EXPECT_EQ(message_title(), String("Zone join failed"));
  EXPECT_TRUE(shown("%MessageBody"));
  // A reply meant for another screen must survive any number of updates here, or that screen would
  // never see it.
  for (int i = 0; i < 3; ++i) {
    edit([](world::WorldRecord& record) { record.pending_reply = pr::PasswordChanged{}; });
    update();
    update();
    EXPECT_TRUE(std::holds_alternative<pr::PasswordChanged>(world->record().pending_reply));
  }
  // A ban gets a prefix before its duration, while the login and signup reasons are shown word for
  // word.
  const struct {
    world::PendingReply reply;
    const char* title;
    const char* text;
  } shown_replies[] = {
      {pr::Banned{"3 days"}, "Banned", "Account banned: 3 days"},
      {pr::LoginFailed{"Wrong password"}, "Login Failed", "Wrong password"},
      {pr::SignupFailed{"The name pilot is already taken."}, "Signup Failed", "The name pilot is already taken."},
  };
  for (const auto& c : shown_replies) {
    edit([&](world::WorldRecord& record) { record.pending_reply = c.reply; });
    update();
    EXPECT_EQ(message_title(), String(c.title));
    EXPECT_EQ(scene.main_menu()->get_node<godot::Label>("%MessageText")->get_text(), String(c.text));
    // Replies the menu does show are removed, so they cannot appear a second time.
    EXPECT_TRUE(std::holds_alternative<pr::None>(world->record().pending_reply));
  }
}

// With the scene unregistered, enter logs an error and leaves no menu, and the later calls have to
// cope with that.
TEST_F(MainMenuSceneTest, WithoutTheMainMenuSceneNothingIsBuiltAndTheWorldIsLeftAlone) {
  project::unregister(project::MAIN_MENU_SCENE_PATH);
  scene.enter(owner, world);
  EXPECT_TRUE(log_.contains(godot::LogKind::ERROR, "[UI] Failed to load main_menu.tscn"));
  EXPECT_EQ(owner->get_child_count(), 0);
  edit([](world::WorldRecord& record) {
    // With a menu, this player id would cause a hand-over. Without one, update returns nothing and
    // the ban stays unread.
    record.client_state.local_player_id = 5;
    record.pending_reply = pr::Banned{"1 day"};
  });
  EXPECT_EQ(update(), std::nullopt);
  EXPECT_TRUE(std::holds_alternative<pr::Banned>(world->record().pending_reply));
  scene.leave(owner);
  EXPECT_EQ(lines_with("[UI] Leaving main menu phase").size(), 1u);
}

// A missing scene is only logged, but a scene with the wrong root type raises a fatal error, and
// nothing may be left under owner.
TEST_F(MainMenuSceneTest, AMainMenuSceneWhoseRootIsNoMainMenuIsABrokenScene) {
  project::register_scene(project::MAIN_MENU_SCENE_PATH, godot::SceneNodeDescription("Control", "NotAMenu"));
  EXPECT_THROW(scene.enter(owner, world), godot::FatalError);
  EXPECT_EQ(owner->get_child_count(), 0);
}

TEST(ReconnectBackOff, WaitsOneSecondThenDoublesUpToEightAndStartsOverOnceAConnectionIsProved) {
  ReconnectBackOff back_off;
  // Starts a wait and counts the quarter-second polls that are not yet due. For one second the
  // fourth poll is due, so quarters is 3 and (3 + 1) / 4 gives 1.0. Quarters are exact in binary,
  // so the results can be compared for equality.
  const auto seconds_until_due = [&] {
    back_off.lost();
    int quarters = 0;
    while (!back_off.due(0.25f)) ++quarters;
    return (quarters + 1) / 4.0;
  };
  EXPECT_EQ(seconds_until_due(), 1.0);
  EXPECT_EQ(seconds_until_due(), 2.0);
  EXPECT_EQ(seconds_until_due(), 4.0);
  EXPECT_EQ(seconds_until_due(), 8.0);
  // The wait stays at 8 seconds instead of doubling to 16.
  EXPECT_EQ(seconds_until_due(), 8.0);
  // Only a proved connection resets the wait; merely reaching the end of one does not, as the
  // doubling above shows.
  back_off.connection_proved();
  EXPECT_EQ(seconds_until_due(), 1.0);
  EXPECT_FALSE(back_off.waiting());
  // Once a wait has been used up, nothing is due again until lost() starts another, however much
  // time passes.
  EXPECT_FALSE(back_off.due(100.0f));
}

}  // namespace
}  // namespace kest::client::ui
