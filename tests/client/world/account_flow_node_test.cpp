#include <gtest/gtest.h>

#include <vector>

#include "client/world/autoload_links.h"
#include "world_fixture.h"

namespace kest::client::testing {
namespace {

namespace auth = protocol::auth_request;

std::vector<protocol::AuthRequest>& sent() {
  static std::vector<protocol::AuthRequest> requests;
  return requests;
}

std::vector<std::pair<uint64_t, int64_t>>& samples() {
  static std::vector<std::pair<uint64_t, int64_t>> values;
  return values;
}

class AccountFlowNodeTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    sent().clear();
    samples().clear();
    world::install_auth_bridge_send(
        [](godot::Node&, const protocol::AuthRequest& request) { sent().push_back(request); });
    world::install_clock_sample_add([](godot::Node&, uint64_t t0, int64_t ts) { samples().emplace_back(t0, ts); });
  }
  void TearDown() override {
    world::install_auth_bridge_send(nullptr);
    world::install_clock_sample_add(nullptr);
    WorldTest::TearDown();
  }
  void add_autoload(const char* name) {
    auto* node = memnew(godot::Node);
    node->set_name(name);
    root()->add_child(node);
  }
};

TEST_F(AccountFlowNodeTest, TheScriptedRoadSendsThroughTheAuthBridgeAndEndsInTheConnectRequest) {
  add_autoload("AuthBridge");
  call("set_auth_credentials", "pilot", "secret", int64_t{7}, "10.1.2.3", int64_t{2300});
  world->with_record("test", [](world::WorldRecord& w) {
    w.scripted_auth = true;
    w.auto_zone_join = true;
  });
  world->request_signup();
  world->request_login();
  world->on_login_ok(protocol::PlayerAccount{});
  world->on_zone_token("token", 7);
  ASSERT_EQ(sent().size(), 3u);
  EXPECT_TRUE(std::holds_alternative<auth::Signup>(sent()[0]));
  EXPECT_EQ(sent()[1], protocol::AuthRequest(auth::Login{"pilot", "secret"}));
  EXPECT_EQ(sent()[2], protocol::AuthRequest(auth::RequestZoneToken{7}));
  EXPECT_EQ(call("get_auth_token"), godot::Variant("token"));
  ASSERT_EQ(record().requests.size(), 1u);
  EXPECT_EQ(record().requests[0], world::WorldRequest(world::world_request::ConnectGame{"10.1.2.3", 2300}));
}

TEST_F(AccountFlowNodeTest, WithoutTheAutoloadsTheStepsChangeTheWorldAndSendNothing) {
  world->with_record("test", [](world::WorldRecord& w) { w.scripted_auth = true; });
  call("set_auth_credentials", "pilot", "secret", int64_t{7}, "h", int64_t{1});
  world->request_signup();
  protocol::PlayerAccount account;
  account.funds = 150000;
  world->on_login_ok(account);
  world->forward_clock_reply(10, 20);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(samples().empty());
  EXPECT_EQ(call("account_funds"), godot::Variant(150000));
  EXPECT_TRUE(record().auth_connected);

  add_autoload("ClockSync");
  world->forward_clock_reply(10, -20);
  EXPECT_EQ(samples(), (std::vector<std::pair<uint64_t, int64_t>>{{10, -20}}));
}

}  // namespace
}  // namespace kest::client::testing
