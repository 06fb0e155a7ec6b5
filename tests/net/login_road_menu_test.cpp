// The login road driven through the main menu's signal handler, as the menu's
// signals call it: sign-up with the automatic login, login (also refused),
// the zone chosen afterwards, the one-click guest login through to the zone,
// and a missing "World" or "AuthBridge" autoload skipping its step.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/menu_signal_handler.h"
#include "client/world/account_flow.h"
#include "client/world/account_settings.h"
#include "engine/core/os.h"
#include "engine/core/utility_functions.h"
#include "pump_fixture.h"

namespace kest::client::net::testing {
namespace {

namespace ar = protocol::auth_request;
namespace cm = protocol::client_msg;
using godot::LogKind;
using ui::MenuSignalHandler;

class MenuRoadTest : public PumpTest {
 protected:
  void SetUp() override {
    PumpTest::SetUp();
    handler = add_root_child<MenuSignalHandler>("MenuSignalHandler");
    auto& fields = handler->fields();
    fields.auth_host = "127.0.0.1";
    fields.auth_port = testbed.auth().port();
    fields.game_host = "127.0.0.1";
    fields.game_port = testbed.zone().port();
    fields.zone_id = 1;
    // The zone list names another address: the road must use the handler's.
    auto zones = testbed.accounts().zones();
    zones.front().host = "203.0.113.9";
    zones.front().port = 9;
    testbed.accounts().set_zones(zones);
  }

  // The auth channel up, as entering the main menu leaves it.
  void open_auth_channel() {
    socket->connect_auth(handler->fields().auth_host, handler->fields().auth_port);
    ASSERT_TRUE(frames_until([&] { return record().auth_connected; }));
  }
  // The requests the auth server has decoded, once `count` have arrived.
  std::vector<protocol::AuthRequest> auth_received(std::size_t count) {
    frames_until([&] { return testbed.auth().requests().size() >= count; });
    return testbed.auth().requests();
  }
  void expect_joined_as(const std::string& username) {
    const auto account = testbed.accounts().find(username);
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(world->get_local_player_id(), static_cast<int64_t>(account->player_id));
    EXPECT_EQ(record().funds, account->record.funds);
    EXPECT_EQ(std::get<cm::ZoneLogin>(zone_received(1).front()).token, record().zone_token);
    EXPECT_TRUE(log_.contains(LogKind::PRINT, "[net] WorldSnapshot ("));
  }
  void expect_never_logged(const std::string& secret) {
    for (const auto& line : log_.lines()) {
      EXPECT_EQ(line.text.find(secret), std::string::npos) << "logged: " << line.text;
    }
  }

  MenuSignalHandler* handler = nullptr;
};

// What each choice of the menu's forms stores in the world and sends.
struct MenuChoice {
  const char* name;
  std::function<void(MenuSignalHandler&)> choose;
  std::string username;
  std::string password;
  std::uint64_t zone_id;
  bool scripted_auth;
  bool auto_zone_join;
  protocol::AuthRequest request;
  friend void PrintTo(const MenuChoice& choice, std::ostream* out) { *out << choice.name; }
};

class MenuChoiceTest : public MenuRoadTest, public ::testing::WithParamInterface<MenuChoice> {};

TEST_P(MenuChoiceTest, StoresItsAccountStepsInTheWorldAndSendsItsRequest) {
  open_auth_channel();
  world->set_auth_credentials("before", "old", 77, "10.0.0.9", 9);
  with([](world::WorldRecord& w) {
    w.scripted_auth = false;
    w.auto_zone_join = true;
  });
  GetParam().choose(*handler);
  EXPECT_EQ(record().username, GetParam().username);
  EXPECT_EQ(record().password, GetParam().password);
  EXPECT_EQ(record().zone_id, GetParam().zone_id);
  EXPECT_EQ(record().game_host, "127.0.0.1");
  EXPECT_EQ(record().game_port, testbed.zone().port());
  EXPECT_EQ(record().scripted_auth, GetParam().scripted_auth);
  EXPECT_EQ(record().auto_zone_join, GetParam().auto_zone_join);
  const auto received = auth_received(1);
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.front(), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuChoiceTest,
    ::testing::Values(
        MenuChoice{"Login", [](MenuSignalHandler& h) { h.call("_on_login_requested", "pilot", "secret"); }, "pilot",
                   "secret", 77, false, false, ar::Login{"pilot", "secret"}},
        MenuChoice{"Signup",
                   [](MenuSignalHandler& h) { h.call("_on_signup_requested", "pilot", "secret", "pilot@example.org"); },
                   "pilot", "secret", 77, true, false, ar::Signup{"pilot", "secret", "pilot@example.org"}},
        MenuChoice{"ZoneJoin", [](MenuSignalHandler& h) { h.call("_on_zone_join_requested", int64_t{7}); }, "before",
                   "old", 7, false, true, ar::RequestZoneToken{7}}),
    [](const auto& info) { return std::string(info.param.name); });

// A sign-up from the menu logs in by itself and then waits for the player's
// zone choice with the zone list.
TEST_F(MenuRoadTest, ASignupWithAFreeNameLogsInByItselfAndAsksForTheZoneList) {
  open_auth_channel();
  handler->call("_on_signup_requested", "pilot", "secret", "pilot@example.org");
  ASSERT_TRUE(frames_until([&] { return record().zone_list.has_value(); }));
  const auto received = testbed.auth().requests();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0], protocol::AuthRequest(ar::Signup{"pilot", "secret", "pilot@example.org"}));
  EXPECT_EQ(received[1], protocol::AuthRequest(ar::Login{"pilot", "secret"}));
  EXPECT_EQ(received[2], protocol::AuthRequest(ar::RequestZoneList{}));
  EXPECT_TRUE(record().login_ok_notice);
  EXPECT_FALSE(record().game_connected);
  EXPECT_TRUE(record().requests.empty());
}

// A name typed into the sign-up form that is taken is a failed sign-up, never
// a login to somebody else's account.
TEST_F(MenuRoadTest, ASignupWithATakenNameFailsAndNeverLogsIn) {
  testbed.accounts().add({.username = "pilot", .password = "secret"});
  open_auth_channel();
  handler->call("_on_signup_requested", "pilot", "secret", "pilot@example.org");
  ASSERT_TRUE(frames_until([&] { return record().pending_reply.index() != 0; }));
  EXPECT_TRUE(std::holds_alternative<world::pending_reply::SignupFailed>(record().pending_reply));
  for (int i = 0; i < 5; ++i) frame();
  const auto received = testbed.auth().requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], protocol::AuthRequest(ar::Signup{"pilot", "secret", "pilot@example.org"}));
  EXPECT_FALSE(record().login_ok_notice);
}

TEST_F(MenuRoadTest, ALoginWithTheWrongPasswordEndsWithTheLoginFailedReplyAndSendsNothingMore) {
  testbed.accounts().add({.username = "pilot", .password = "other"});
  open_auth_channel();
  handler->call("_on_login_requested", "pilot", "secret");
  ASSERT_TRUE(frames_until([&] { return record().pending_reply.index() != 0; }));
  EXPECT_TRUE(std::holds_alternative<world::pending_reply::LoginFailed>(record().pending_reply));
  EXPECT_FALSE(record().login_ok_notice);
  EXPECT_EQ(testbed.auth().requests().size(), 1u);
  expect_never_logged("secret");
}

TEST_F(MenuRoadTest, ALoginThenAZoneChoiceConnectsToTheHandlersZoneServerAndJoins) {
  testbed.accounts().add({.username = "pilot", .password = "secret"});
  open_auth_channel();
  handler->call("_on_login_requested", "pilot", "secret");
  ASSERT_TRUE(frames_until([&] { return record().zone_list.has_value(); }));
  EXPECT_TRUE(record().login_ok_notice);
  EXPECT_FALSE(record().game_connected);

  handler->call("_on_zone_join_requested", int64_t{1});
  ASSERT_TRUE(frames_until([&] { return joined_with_loadout(); }));
  const auto received = testbed.auth().requests();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[1], protocol::AuthRequest(ar::RequestZoneList{}));
  EXPECT_EQ(received[2], protocol::AuthRequest(ar::RequestZoneToken{1}));
  EXPECT_EQ(record().zone_id, 1u);
  expect_joined_as("pilot");
  expect_never_logged("secret");
}

class GuestRoadTest : public MenuRoadTest {
 protected:
  void TearDown() override {
    godot::OS::get_singleton()->unset_environment(world::GUEST_PASSWORD_VARIABLE);
    MenuRoadTest::TearDown();
  }
  // The name the next guest login generates after seeding with `seed`; the
  // seed is set again, so the login draws that very name.
  static std::string next_guest_name(int64_t seed) {
    godot::UtilityFunctions::seed(seed);
    const std::string name = world::generated_account_name();
    godot::UtilityFunctions::seed(seed);
    return name;
  }
  // The same name, already an account of somebody else on the auth server.
  std::string next_guest_name_taken(int64_t seed) {
    const std::string name = next_guest_name(seed);
    testbed.accounts().add({.username = name, .password = "theirs"});
    return name;
  }
};

TEST_F(GuestRoadTest, AGuestLoginSignsUpLogsInAndJoinsTheHandlersZoneByItself) {
  godot::OS::get_singleton()->set_environment(world::GUEST_PASSWORD_VARIABLE, "configured-guest-pass");
  const std::string expected_name = next_guest_name(1234);
  open_auth_channel();
  handler->call("_on_guest_login_requested");
  EXPECT_EQ(record().username, expected_name);
  EXPECT_EQ(record().zone_id, 1u);
  ASSERT_TRUE(frames_until([&] { return joined_with_loadout(); }));
  const auto received = testbed.auth().requests();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0], protocol::AuthRequest(ar::Signup{expected_name, "configured-guest-pass",
                                                          world::generated_account_settings().email}));
  EXPECT_EQ(received[1], protocol::AuthRequest(ar::Login{expected_name, "configured-guest-pass"}));
  EXPECT_EQ(received[2], protocol::AuthRequest(ar::RequestZoneToken{1}));
  EXPECT_FALSE(record().zone_list.has_value());
  expect_joined_as(expected_name);
  expect_never_logged("configured-guest-pass");
}

// A generated guest name that is taken belongs to somebody else: the guest
// signs up again under a new name and password and never logs in to it.
TEST_F(GuestRoadTest, AGuestWhoseGeneratedNameIsTakenSignsUpAgainUnderANewName) {
  const std::string taken_name = next_guest_name_taken(77);
  open_auth_channel();
  handler->call("_on_guest_login_requested");
  const std::string first_password = record().password;
  ASSERT_TRUE(frames_until([&] { return joined_with_loadout(); }));
  const auto received = testbed.auth().requests();
  ASSERT_EQ(received.size(), 4u);
  const auto& first = std::get<ar::Signup>(received[0]);
  const auto& second = std::get<ar::Signup>(received[1]);
  EXPECT_EQ(first.username, taken_name);
  EXPECT_NE(second.username, taken_name);
  EXPECT_NE(second.password, first_password);
  EXPECT_EQ(received[2], protocol::AuthRequest(ar::Login{second.username, second.password}));
  for (const auto& request : received) {
    if (const auto* login = std::get_if<ar::Login>(&request)) {
      EXPECT_NE(login->username, taken_name);
    }
  }
  expect_joined_as(second.username);
  expect_never_logged(first_password);
  expect_never_logged(second.password);
}

// An earlier guest login that ran out of generated names leaves nothing
// behind: the next one may again sign up under a new name.
TEST_F(GuestRoadTest, ANewGuestLoginStartsItsCountOfGeneratedNamesAgain) {
  const std::string taken_name = next_guest_name_taken(91);
  open_auth_channel();
  with([](world::WorldRecord& w) { w.generated_name_retries = world::MAX_GENERATED_NAME_RETRIES; });
  handler->call("_on_guest_login_requested");
  ASSERT_TRUE(frames_until([&] { return joined_with_loadout(); }));
  const auto received = testbed.auth().requests();
  ASSERT_GE(received.size(), 2u);
  EXPECT_EQ(std::get<ar::Signup>(received[0]).username, taken_name);
  EXPECT_NE(std::get<ar::Signup>(received[1]).username, taken_name);
  EXPECT_FALSE(log_.contains(LogKind::WARNING, "every generated account name tried was taken"));
}

// The root has no child of that name: the handler skips that step without a
// word and still takes the other.
struct MissingAutoload {
  const char* name;
  const char* autoload;
  bool world_stores;
  bool request_sent;
  friend void PrintTo(const MissingAutoload& c, std::ostream* out) { *out << c.name; }
};

class MissingAutoloadTest : public MenuRoadTest, public ::testing::WithParamInterface<MissingAutoload> {};

TEST_P(MissingAutoloadTest, SkipsItsStepSilently) {
  testbed.accounts().add({.username = "pilot", .password = "secret"});
  open_auth_channel();
  root()->get_node_or_null(GetParam().autoload)->set_name("Elsewhere");
  log_.clear();
  handler->call("_on_login_requested", "pilot", "secret");
  EXPECT_EQ(record().username == "pilot", GetParam().world_stores);
  if (GetParam().request_sent) {
    EXPECT_EQ(auth_received(1).front(), protocol::AuthRequest(ar::Login{"pilot", "secret"}));
  } else {
    // A probe through the renamed bridge, on the same channel, arrives first:
    // nothing was sent before it.
    root()->get_node_or_null("Elsewhere")->call("request_zone_list");
    EXPECT_EQ(auth_received(1), (std::vector<protocol::AuthRequest>{ar::RequestZoneList{}}));
  }
  EXPECT_EQ(log_.count(LogKind::WARNING), 0u);
  EXPECT_EQ(log_.count(LogKind::ERROR), 0u);
}

INSTANTIATE_TEST_SUITE_P(Menu, MissingAutoloadTest,
                         ::testing::Values(MissingAutoload{"WithoutWorld", "World", false, true},
                                           MissingAutoload{"WithoutAuthBridge", "AuthBridge", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kest::client::net::testing
