/*
 * Drives the world node through sign-up, login and zone token and checks where each step's result
 * goes. Requests for the account service go to the auth bridge, the final connect request is
 * queued in the world record, and clock replies go to the clock node. A second fixture runs the
 * same steps with those nodes absent or of another kind.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "frame_fixture.h"

namespace kest::client::testing {
namespace {

namespace auth = protocol::auth_request;

using AccountFlowNodeTest = FrameTest;

TEST_F(AccountFlowNodeTest, TheScriptedRoadSendsThroughTheAuthBridgeAndEndsInTheConnectRequest) {
  world->call("set_auth_credentials", "pilot", "secret", int64_t{7}, "10.1.2.3", int64_t{2300});
  with([](world::WorldRecord& w) {
    w.scripted_auth = true;
    w.auto_zone_join = true;
  });
  world->request_signup();
  world->request_login();
  world->on_login_ok(protocol::PlayerAccount{});
  world->on_zone_token("token", 7);
  const std::vector<protocol::AuthRequest>& sent = auth_bridge->sent;
  // Four steps but three messages: the zone token's arrival sends nothing through the bridge and
  // queues the connect request instead.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<auth::Signup>(sent[0]));
  EXPECT_EQ(sent[1], protocol::AuthRequest(auth::Login{"pilot", "secret"}));
  // Zone 7 comes from the credentials set at the start, as the account passed to the login is
  // empty.
  EXPECT_EQ(sent[2], protocol::AuthRequest(auth::RequestZoneToken{7}));
  EXPECT_EQ(world->call("get_auth_token"), godot::Variant("token"));
  ASSERT_EQ(record().requests.size(), 1u);
  EXPECT_EQ(record().requests[0], world::WorldRequest(world::world_request::ConnectGame{"10.1.2.3", 2300}));
}

TEST_F(AccountFlowNodeTest, ClockRepliesAreHandedToTheClockNode) {
  // One negative value and two calls, so a lost sign or a changed order would show.
  world->forward_clock_reply(10, -20);
  world->forward_clock_reply(30, 40);
  EXPECT_EQ(clock->samples, (std::vector<std::pair<uint64_t, int64_t>>{{10, -20}, {30, 40}}));
}

// The world beside autoloads that are missing (false), or are nodes of
// another kind (true): its steps change the world and the calls that would go
// to those nodes are skipped.
class AccountFlowWithoutBridgesTest : public VisualTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    VisualTest::SetUp();
    if (GetParam()) {
      for (const char* name : {"AuthBridge", "ClockSync"}) {
        // A plain node under the expected name: a lookup by name succeeds, but the node is not of
        // the type the world needs.
        auto* node = memnew(godot::Node);
        node->set_name(name);
        root()->add_child(node);
      }
    }
    world = memnew(KestWorld);
    world->set_name("World");
    root()->add_child(world);
  }

  KestWorld* world = nullptr;
};

TEST_P(AccountFlowWithoutBridgesTest, TheStepsChangeTheWorldAndSendNothing) {
  // With scripted auth on, the sign-up produces a request, so there really is something to skip.
  world->with_record("test", [](world::WorldRecord& w) { w.scripted_auth = true; });
  world->call("set_auth_credentials", "pilot", "secret", int64_t{7}, "h", int64_t{1});
  world->request_signup();
  protocol::PlayerAccount account;
  account.funds = 150000;
  world->on_login_ok(account);
  world->forward_clock_reply(10, 20);
  EXPECT_EQ(world->call("account_funds"), godot::Variant(150000));
  EXPECT_TRUE(world->record().auth_connected);
  // Skipping the missing nodes must be silent as well.
  EXPECT_TRUE(log_.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(MissingOrOfAnotherKind, AccountFlowWithoutBridgesTest, ::testing::Bool());

}  // namespace
}  // namespace kest::client::testing
