// The login road against the stand-in servers, as the test mode drives it:
// sign-up (or a taken name), login, zone token, zone connect, join, and the
// world filled from the zone's first messages; then requests from scripts.
#include <gtest/gtest.h>

#include "pump_fixture.h"

namespace kest::client::net::testing {
namespace {

namespace cm = protocol::client_msg;
namespace ar = protocol::auth_request;
using godot::LogKind;

class LoginRoadTest : public PumpTest {
 protected:
  void start_road(const char* username) {
    // Everything the road needs is in the world before the socket connects, because later frames
    // act on it without further help from the test. The zone's address goes in here too;
    // connect_auth is told only the auth server's.
    world->set_auth_credentials(username, "secret", 1, "127.0.0.1", testbed.zone().port());
    with([](world::WorldRecord& w) {
      w.scripted_auth = true;
      w.auto_zone_join = true;
    });
    socket->connect_auth("127.0.0.1", testbed.auth().port());
  }
};

TEST_F(LoginRoadTest, ANewAccountSignsUpLogsInAndJoinsTheZone) {
  start_road("newpilot");
  ASSERT_TRUE(frames_until([&] { return joined_with_loadout(); }));
  const auto requests = testbed.auth().requests();
  // Asserted rather than expected, since the next lines index three entries. Further requests are
  // allowed.
  ASSERT_GE(requests.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<ar::Signup>(requests[0]));
  EXPECT_TRUE(std::holds_alternative<ar::Login>(requests[1]));
  // Zone 1 is the third argument start_road passed to set_auth_credentials.
  EXPECT_EQ(std::get<ar::RequestZoneToken>(requests[2]).zone_id, 1u);
  EXPECT_TRUE(record().login_ok_notice);
  EXPECT_FALSE(record().zone_token.empty());
  const auto account = testbed.accounts().find("newpilot");
  ASSERT_TRUE(account.has_value());
  EXPECT_EQ(world->get_local_player_id(), static_cast<int64_t>(account->player_id));
  EXPECT_EQ(record().funds, account->record.funds);
  EXPECT_TRUE(record().hangar.ship_defs[record().selected_slot].has_value());
  EXPECT_FLOAT_EQ(record().sim_config.map_size, 5000.0f);
  // The token kept in the record must be the very one the zone was shown in the first message it
  // decoded.
  EXPECT_EQ(std::get<cm::ZoneLogin>(zone_received(1).front()).token, record().zone_token);
  EXPECT_TRUE(log_.contains(LogKind::PRINT, "[net] WorldSnapshot ("));
}

TEST_F(LoginRoadTest, ATakenNameLogsInWithTheStoredPassword) {
  // The stored password equals the one start_road sends, so the login can succeed although the
  // name is taken.
  testbed.accounts().add(testbed::AccountProfile{.username = "veteran", .password = "secret"});
  start_road("veteran");
  ASSERT_TRUE(frames_until([&] { return joined(); }));
  EXPECT_EQ(world->get_local_player_id(), static_cast<int64_t>(testbed.accounts().find("veteran")->player_id));
}

TEST_F(LoginRoadTest, AWrongPasswordEndsTheRoadWithTheLoginFailedReply) {
  testbed.accounts().add(testbed::AccountProfile{.username = "veteran", .password = "other"});
  start_road("veteran");
  // The wait treats index 0 of the variant as no reply yet and ends on any other alternative; the
  // next line then tells which one came.
  ASSERT_TRUE(frames_until([&] { return record().pending_reply.index() != 0; }));
  EXPECT_TRUE(std::holds_alternative<world::pending_reply::LoginFailed>(record().pending_reply));
  EXPECT_FALSE(record().game_connected);
}

TEST_F(LoginRoadTest, AFlyingPlayersRequestsReachTheZoneInOrderAfterTheJoin) {
  testbed.accounts().add(
      testbed::AccountProfile{.username = "flyer", .password = "secret", .arrival = testbed::Arrival::Flying});
  start_road("flyer");
  ASSERT_TRUE(frames_until([&] { return joined(); }));
  world->call("set_local_ship_team", int64_t{3});
  world->call("request_trade_prices", int64_t{6});
  game_bridge->send(cm::Chat{protocol::chat_channel::Team{}, "hello"});
  frame();
  // Four messages are the login, the chat line and the world's two requests. zone_received leaves
  // out the clock requests, which would otherwise shift these indices.
  const auto received = zone_received(4);
  ASSERT_GE(received.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<cm::ZoneLogin>(received[0]));
  // The bridge's message went out at once; the world's requests at the next pump.
  EXPECT_EQ(received[1], protocol::ClientMsg(cm::Chat{protocol::chat_channel::Team{}, "hello"}));
  EXPECT_EQ(std::get<cm::TrackerTeamChange>(received[2]).team_number, 3);
  EXPECT_TRUE(std::holds_alternative<cm::TradeRequestPrices>(received[3]));
  // The zone echoes chat to everyone: the line arrives through the dispatcher.
  ASSERT_TRUE(frames_until([&] { return !record().chat_lines.empty(); }));
  EXPECT_EQ(record().chat_lines[0].text, "hello");
}

}  // namespace
}  // namespace kest::client::net::testing
