// KestAuthBridge: its requests as the auth server receives them, the sender
// the socket hands it, and the world's account flow sending through it.
#include "client/net/auth_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "bridge_fixture.h"
#include "client/world/kest_world.h"
#include "client/world/world_record.h"

namespace kest::client::net::testing {
namespace {

using godot::LogKind;
namespace auth = protocol::auth_request;

// Adds the auth bridge to the shared fixture, which brings the testbed servers, the socket, the
// game bridge and the log. Requests are made on auth_bridge and then checked on the server's side.
class AuthBridgeTest : public BridgeFixture {
 protected:
  // This hides the base's static function of the same name, so the base version has to be called
  // by hand. The class is registered before any test creates an instance.
  static void SetUpTestSuite() {
    BridgeFixture::SetUpTestSuite();
    register_once<KestAuthBridge>();
  }
  // The base is set up first, because the bridge is added to what it prepares.
  void SetUp() override {
    BridgeFixture::SetUp();
    auth_bridge = add_autoload<KestAuthBridge>("AuthBridge");
  }
  bool auth_received(std::size_t count) { return received(testbed.auth().transport(), count); }
  std::vector<testbed::Bytes> auth_payloads() { return received_payloads(testbed.auth().transport()); }

  KestAuthBridge* auth_bridge = nullptr;
};

// With no sender yet, a request leaves no trace in the log. That differs from a connection that
// was lost, where each dropped request gives a warning.
TEST_F(AuthBridgeTest, BeforeAnyAuthConnectionRequestsAreDroppedSilently) {
  auth_bridge->call("request_zone_list");
  auth_bridge->login("pilot", "secret");
  EXPECT_FALSE(auth_bridge->has_sender());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AuthBridgeTest, EveryRequestReachesTheAuthServerInCallOrderAndIsNotCounted) {
  ASSERT_TRUE(connect_auth());
  // Pairs one call on the bridge with the decoded request that the server should then hold.
  struct Request {
    std::function<void(KestAuthBridge&)> call;
    protocol::AuthRequest expected;
  };
  // Most entries go through call by method name, as a script would; signup and login are called
  // directly. The number cases pin the conversions: -1 becomes the largest unsigned 64-bit value
  // as a player id, and a bounty of 2^32 + 5 keeps only its low 32 bits, giving 5, while -1 stays
  // -1.
  const std::vector<Request> table{
      {[](KestAuthBridge& b) { b.call("change_password", "a", "b", "c", ""); },
       auth::ChangePassword{"a", "b", "c", ""}},
      {[](KestAuthBridge& b) { b.call("forgot_password", "me@example.org"); }, auth::ForgotPassword{"me@example.org"}},
      {[](KestAuthBridge& b) { b.call("request_zone_list"); }, auth::RequestZoneList{}},
      {[](KestAuthBridge& b) { b.call("request_leaderboard", "kills"); }, auth::RequestLeaderboard{"kills"}},
      {[](KestAuthBridge& b) { b.call("transfer_funds", -1, 10); }, auth::TransferFunds{~std::uint64_t{0}, 10}},
      {[](KestAuthBridge& b) { b.call("add_bounty", 7, (int64_t{1} << 32) + 5); }, auth::AddBounty{7, 5}},
      {[](KestAuthBridge& b) { b.call("add_bounty", 7, -1); }, auth::AddBounty{7, -1}},
      {[](KestAuthBridge& b) { b.call("request_zone_token", 3); }, auth::RequestZoneToken{3}},
      {[](KestAuthBridge& b) { b.call("squad_create", "wing", "pw"); }, auth::SquadCreate{"wing", "pw"}},
      {[](KestAuthBridge& b) { b.call("squad_join", "wing", ""); }, auth::SquadJoin{"wing", ""}},
      {[](KestAuthBridge& b) { b.call("squad_leave"); }, auth::SquadLeave{}},
      {[](KestAuthBridge& b) { b.call("squad_request_info", "wing"); }, auth::SquadRequestInfo{"wing"}},
      {[](KestAuthBridge& b) { b.signup("pilot", "pw", "p@example.org"); },
       auth::Signup{"pilot", "pw", "p@example.org"}},
      {[](KestAuthBridge& b) { b.login("pilot", "pw"); }, auth::Login{"pilot", "pw"}},
  };
  // All requests are sent before any is awaited, so the comparison by index below also proves
  // their order.
  for (const Request& request : table) request.call(*auth_bridge);
  ASSERT_TRUE(auth_received(table.size()));
  const std::vector<protocol::AuthRequest> received = testbed.auth().requests();
  ASSERT_EQ(received.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(received[i], table[i].expected) << "request " << i;

  const std::vector<testbed::Bytes> payloads = auth_payloads();
  // Each string is preceded by its length, so the empty fourth one is a single 0. A request
  // without fields, as in the next two checks, is just its leading byte.
  EXPECT_EQ(payloads[0], (testbed::Bytes{2, 1, 'a', 1, 'b', 1, 'c', 0}));
  EXPECT_EQ(payloads[2], testbed::Bytes{5});
  EXPECT_EQ(payloads[10], testbed::Bytes{11});
  // The server has received every request by now, so these zeros mean that auth traffic is left
  // out of the statistics, not that it is still on its way.
  EXPECT_EQ(socket->core().stats().tx_packets, 0u);
  EXPECT_EQ(socket->core().stats().tx_bytes, 0u);
  EXPECT_EQ(game_bridge->counters(), TakenCounts{});
}

TEST_F(AuthBridgeTest, AfterTheServerClosesEachRequestIsDroppedWithAWarning) {
  ASSERT_TRUE(connect_auth());
  testbed.auth().transport().inject(testbed::Fault::Close);
  // The client notices the close only after a while. Waiting until a direct send on the channel
  // fails makes sure that both requests below meet a closed channel.
  ASSERT_TRUE(eventually([&] { return !socket->core().send(Channel::Auth, Payload{}); }));
  auth_bridge->call("squad_leave");
  auth_bridge->call("request_zone_list");
  // The probing sends above went to the socket's core and not through the bridge, so only the two
  // requests count.
  EXPECT_EQ(log.count(LogKind::WARNING, "auth_bridge: channel closed, message dropped"), 2u);
}

TEST_F(AuthBridgeTest, EachAuthConnectionReplacesTheSenderAndTheOldConnectionEnds) {
  ASSERT_TRUE(connect_auth());
  ASSERT_TRUE(connect_auth());
  // Both connections may overlap for a moment, so the end of the old one is waited for rather than
  // checked at once.
  EXPECT_TRUE(eventually([&] { return testbed.auth().transport().open_sessions() == 1; }));
  auth_bridge->call("request_zone_list");
  ASSERT_TRUE(auth_received(1));
  // Session 2 is the second connection: the request went out through the new sender.
  EXPECT_EQ(testbed.auth().transport().log().frames(testbed::Direction::Received).front().session, 2u);
}

TEST_F(AuthBridgeTest, TheWorldsAccountFlowSendsThroughTheBridge) {
  // Only this test needs the world class, so it is registered here and not for the whole suite.
  register_once<KestWorld>();
  ASSERT_TRUE(connect_auth());
  auto* world = add_autoload<KestWorld>("World");
  // The credentials are stored before the requests, which take no arguments of their own.
  world->call("set_auth_credentials", "pilot", "secret", int64_t{1}, "127.0.0.1", int64_t{2300});
  world->with_record("test", [](world::WorldRecord& record) { record.scripted_auth = true; });
  world->request_signup();
  world->request_login();
  ASSERT_TRUE(auth_received(2));
  const std::vector<protocol::AuthRequest> received = testbed.auth().requests();
  // The signup is checked by its kind alone, the login also by the name and password set above.
  EXPECT_TRUE(std::holds_alternative<auth::Signup>(received[0]));
  EXPECT_EQ(received[1], protocol::AuthRequest(auth::Login{"pilot", "secret"}));
}

}  // namespace
}  // namespace kest::client::net::testing
