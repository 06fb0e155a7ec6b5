// The road through the screens against the stand-in servers: from typed
// credentials in the main menu through the zone list to a joined zone, a
// sign-up whose name is taken, a lost auth connection and its back-off, and
// the guest road of test mode through the connecting screen.
#include <string>

#include "../../net/pump_fixture.h"
#include "client/ui/main_menu.h"
#include "client/ui/ui_controller/connecting_scene.h"
#include "client/ui/ui_controller/main_menu_scene.h"
#include "client/ui/ui_controller/ui_controller.h"
#include "client/ui/zone_selection.h"
#include "client/world/account_settings.h"
#include "engine/core/os.h"
#include "engine/gui/label.h"
#include "engine/gui/line_edit.h"

namespace kest::client::ui {
namespace {

namespace ar = protocol::auth_request;
using godot::LogKind;
using godot::String;

// Runs the UI controller against the testbed's auth and zone servers, one pumped frame at a time.
// add_controller() configures the controller and puts it in the tree, after which the tests press
// buttons by emitting their signals and wait with frames_until() for a condition to hold. They
// then compare the screen, the captured log and the requests the auth server received. The menu
// helpers look up the current scene on each call, so they follow the controller from screen to
// screen.
class MenuRoadScreensTest : public net::testing::PumpTest {
 protected:
  // Clears the guest password variable so that a value cannot carry over into a later test in the
  // same process.
  void TearDown() override {
    godot::OS::get_singleton()->unset_environment(world::GUEST_PASSWORD_VARIABLE);
    PumpTest::TearDown();
  }

  // Every setting is made before add_child(), because the first screen already exists when that
  // call returns: the tests look at current_scene() without pumping a frame. The ports are read
  // from the running testbed.
  KestUiController* add_controller(bool test_mode) {
    auto* controller = memnew(KestUiController);
    controller->set_name("UI");
    if (test_mode) {
      controller->e2e_configure("127.0.0.1", testbed.auth().port(), "127.0.0.1", testbed.zone().port(), "", "",
                                "human_scout", 1);
    } else {
      controller->set("auth_host", "127.0.0.1");
      controller->set("auth_port", int64_t{testbed.auth().port()});
      controller->set("game_host", "127.0.0.1");
      controller->set("game_port", int64_t{testbed.zone().port()});
      controller->set("zone_id", int64_t{1});
    }
    root()->add_child(controller);
    this->controller = controller;
    return controller;
  }
  // Gives null when the current screen is not the main menu, or when there is none. menu_node()
  // and the helpers built on it use the result unchecked, so they are for use while the menu is
  // up.
  KestMainMenu* menu() const {
    auto* scene = dynamic_cast<MainMenuScene*>(controller->current_scene());
    return scene != nullptr ? scene->main_menu() : nullptr;
  }
  template <class T = godot::Node>
  T* menu_node(const char* path) const {
    return menu()->get_node<T>(godot::NodePath(path));
  }
  bool shown(const char* path) const { return bool(menu_node(path)->get("visible")); }
  String message() const { return menu_node<godot::Label>("%MessageText")->get_text(); }
  // Starts the menu's animation and passes three seconds in a single frame before pressing
  // anything, then opens the sign-up form, fills it in and confirms. The caller waits for the auth
  // connection first.
  void sign_up(const char* username, const char* password) {
    menu()->start_animation();
    frame(3.0);
    menu_node("%SignUpButton")->emit_signal("button_clicked");
    menu_node<godot::LineEdit>("%SignupUser")->set_text(username);
    menu_node<godot::LineEdit>("%SignupPassword")->set_text(password);
    menu_node<godot::LineEdit>("%SignupEmail")->set_text("pilot@example.org");
    menu_node("%SignupOk")->emit_signal("pressed");
  }
  // A missing scene does not count as having left, so a wait on this ends only when another screen
  // is really in place.
  bool left_the_menu() const {
    return controller->current_scene() != nullptr &&
           dynamic_cast<MainMenuScene*>(controller->current_scene()) == nullptr;
  }
  void expect_never_logged(const std::string& secret) {
    for (const auto& line : log_.lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }

  KestUiController* controller = nullptr;
};

TEST_F(MenuRoadScreensTest, TypedCredentialsSignUpLogInShowTheZonesAndAJoinReachesTheZone) {
  add_controller(false);
  ASSERT_NE(menu(), nullptr);
  EXPECT_TRUE(log_.contains(LogKind::PRINT, "[UI] Entered main menu phase"));
  ASSERT_TRUE(frames_until([&] { return record().auth_connected; }));
  sign_up("pilot", "hunter22");
  auto* zone_list = menu_node("%ZoneList");
  // Rows appear once the zone list has come back, so this one wait covers the sign-up, the login
  // and the list request.
  ASSERT_TRUE(frames_until([&] { return zone_list->get_child_count() > 0; }));
  EXPECT_TRUE(shown("%ZoneSelectBody"));
  EXPECT_FALSE(shown("%Body"));
  // The typed password must not linger in the form after it has been used.
  EXPECT_EQ(menu_node<godot::LineEdit>("%SignupPassword")->get_text(), String());
  auto* row = godot::Object::cast_to<KestZoneSelection>(zone_list->get_child(0));
  ASSERT_NE(row, nullptr);
  // Both presses happen with no frame between them, so the second arrives before any answer to the
  // first.
  row->get_node<godot::Node>("%JoinButton")->emit_signal("pressed");
  row->get_node<godot::Node>("%JoinButton")->emit_signal("pressed");
  ASSERT_TRUE(frames_until([&] { return left_the_menu(); }));
  EXPECT_TRUE(log_.contains(LogKind::PRINT, "[UI] Leaving main menu phase"));
  // A local player id of zero or more is the sign that the zone was joined; leaving the menu alone
  // would not prove it.
  EXPECT_GE(world->get_local_player_id(), 0);
  const auto requests = testbed.auth().requests();
  ASSERT_EQ(requests.size(), 4u);
  // The player typed the credentials once: the login that follows the sign-up reuses them, and the
  // zone list is requested without another click.
  EXPECT_EQ(requests[0], protocol::AuthRequest(ar::Signup{"pilot", "hunter22", "pilot@example.org"}));
  EXPECT_EQ(requests[1], protocol::AuthRequest(ar::Login{"pilot", "hunter22"}));
  EXPECT_EQ(requests[2], protocol::AuthRequest(ar::RequestZoneList{}));
  EXPECT_EQ(requests[3], protocol::AuthRequest(ar::RequestZoneToken{1}));  // one join for two presses
  expect_never_logged("hunter22");
}

TEST_F(MenuRoadScreensTest, ASignupWhoseNameIsTakenShowsThatItFailed) {
  // The existing account has a different password, so the typed credentials could not log in to it
  // either.
  testbed.accounts().add({.username = "pilot", .password = "theirs"});
  add_controller(false);
  ASSERT_TRUE(frames_until([&] { return record().auth_connected; }));
  sign_up("pilot", "mine");
  ASSERT_TRUE(frames_until([&] { return shown("%MessageBody"); }));
  EXPECT_EQ(menu_node<godot::Label>("%MessageTitle")->get_text(), String("Signup Failed"));
  EXPECT_EQ(message(), String("The name pilot is already taken."));
  EXPECT_FALSE(shown("%ZoneSelectBody"));
  // The sign-up is the single request: after a failure no login is tried.
  EXPECT_EQ(testbed.auth().requests().size(), 1u);
}

TEST_F(MenuRoadScreensTest, ALostAuthConnectionIsShownAndRedialledAfterAGrowingWait) {
  add_controller(false);
  ASSERT_TRUE(frames_until([&] { return record().auth_connected; }));
  auto* scene = dynamic_cast<MainMenuScene*>(controller->current_scene());
  ASSERT_NE(scene, nullptr);
  // The waits are counted in quarter seconds: 4 is one second and 8 is two. In the first round
  // three frames reach 0.75 s without a dial and the fourth, at 1.0 s, dials; in the second, seven
  // frames reach 1.75 s and the eighth dials. A quarter is exact in binary, so the sums do not
  // drift.
  for (const int quarter_seconds : {4, 8}) {
    SCOPED_TRACE(quarter_seconds);
    testbed.auth().transport().inject(testbed::Fault::Close);
    ASSERT_TRUE(frames_until([&] { return !scene->auth_connect_sent(); }));
    EXPECT_TRUE(shown("%MessageBody"));
    EXPECT_EQ(message(), String("Lost connection to the auth server. Please try again."));
    for (int i = 1; i < quarter_seconds; ++i) {
      frame(0.25);
      EXPECT_FALSE(scene->auth_connect_sent()) << i;
    }
    frame(0.25);
    EXPECT_TRUE(scene->auth_connect_sent());
    // The connection succeeds between the rounds, yet the next wait is still the longer one, so a
    // successful redial alone does not reset the back-off.
    ASSERT_TRUE(frames_until([&] { return record().auth_connected; }));
    // Confirms the message before the next round, which expects it on screen again.
    menu_node("%MessageOk")->emit_signal("pressed");
  }
  // Redialling stays within the same menu scene, which is also why the scene pointer can be kept
  // across both rounds.
  EXPECT_EQ(log_.count(LogKind::PRINT, "[UI] Entered main menu phase"), 1u);
}

TEST_F(MenuRoadScreensTest, TestModeSignsUpAGeneratedGuestAndMovesOnFromTheConnectingScreen) {
  add_controller(true);
  EXPECT_NE(dynamic_cast<ConnectingScene*>(controller->current_scene()), nullptr);
  // The password is already in the record before any frame has run. It is copied here to be
  // compared with what the server receives later.
  const std::string password = record().password;
  ASSERT_TRUE(frames_until([&] { return dynamic_cast<ConnectingScene*>(controller->current_scene()) == nullptr; }));
  EXPECT_TRUE(log_.contains(LogKind::PRINT, "[UI] Leaving connecting phase"));
  const auto requests = testbed.auth().requests();
  // Three requests and no zone list: the guest road asks for the token of its configured zone
  // directly after logging in.
  ASSERT_EQ(requests.size(), 3u);
  // std::get throws if the first request is not a sign-up, which fails the test.
  const auto& signup = std::get<ar::Signup>(requests[0]);
  EXPECT_TRUE(signup.username.starts_with("GUEST"));
  EXPECT_EQ(signup.password, password);
  EXPECT_EQ(requests[1], protocol::AuthRequest(ar::Login{signup.username, password}));
  EXPECT_EQ(requests[2], protocol::AuthRequest(ar::RequestZoneToken{1}));
  expect_never_logged(password);
}

}  // namespace
}  // namespace kest::client::ui
