// The stand-in servers answer the client's requests as the real servers
// would, through the client's own connection tasks.
#include <gtest/gtest.h>

#include "net_fixture.h"
#include "protocol/account_response.h"
#include "protocol/auth_request.h"
#include "protocol/client_msg.h"
#include "protocol/server_msg.h"
#include "protocol/snapshot.h"

namespace kest::client::net::testing {
namespace {

namespace ar = protocol::account_response;
namespace rq = protocol::auth_request;
namespace cm = protocol::client_msg;
namespace sm = protocol::server_msg;

class TestbedTest : public SocketFixture {
 protected:
  // The base SetUp has to run first, since the lines after it use its core and testbed. A failed
  // ASSERT here makes GoogleTest skip the test body.
  void SetUp() override {
    SocketFixture::SetUp();
    ASSERT_TRUE(core.connect(Channel::Auth, "127.0.0.1", testbed.auth().port()));
    ASSERT_TRUE(wait_for(Kind::AuthConnected));
  }
  // Sends the request and answers the auth server's reply.
  protocol::AccountResponse ask(const protocol::AuthRequest& request) {
    core.send(Channel::Auth, protocol::encode(request));
    // The count covers all auth frames so far: with two already held, this waits for a third and
    // decodes that one.
    const auto& frames = wait_frames(Channel::Auth, auth_frames.size() + 1);
    auto response = protocol::decode_account_response(frames.back());
    EXPECT_TRUE(response);
    // ASSERT cannot be used in a function that returns a value, so a decoding failure is recorded
    // above and SaveOk stands in, an answer none of these tests expects.
    return response.value_or(ar::SaveOk{});
  }
  // Logs in and joins the zone; answers the zone's first messages.
  std::vector<protocol::ServerMsg> join(const testbed::AccountProfile& profile, std::size_t first_messages) {
    // The order matters: the account must exist before the login, and the login must succeed
    // before a zone token is granted.
    testbed.accounts().add(profile);
    EXPECT_TRUE(std::holds_alternative<ar::LoginOk>(ask(rq::Login{profile.username, profile.password})));
    const auto token = std::get<ar::ZoneToken>(ask(rq::RequestZoneToken{1}));
    EXPECT_TRUE(core.connect(Channel::Game, "127.0.0.1", testbed.zone().port()));
    EXPECT_TRUE(wait_for(Kind::GameConnected));
    // The token from the auth server is what the zone login presents, so the two servers are tied
    // together by it.
    core.send(Channel::Game, protocol::encode(protocol::ClientMsg{cm::ZoneLogin{token.token}}));
    return zone_messages(first_messages);
  }
  // Takes the total number of zone frames since the start of the test, not the number of new ones,
  // and answers them from the first on.
  std::vector<protocol::ServerMsg> zone_messages(std::size_t count) {
    std::vector<protocol::ServerMsg> messages;
    for (const auto& frame : wait_frames(Channel::Game, count)) messages.push_back(*protocol::decode_server_msg(frame));
    return messages;
  }
  protocol::ServerMsg zone_reply(const protocol::ClientMsg& message) {
    core.send(Channel::Game, protocol::encode(message));
    return zone_messages(game_frames.size() + 1).back();
  }
};

TEST_F(TestbedTest, SignupLoginZoneListAndTokenAreAnsweredFromTheAccountBook) {
  EXPECT_TRUE(std::holds_alternative<ar::AccountCreated>(ask(rq::Signup{"pilot", "secret", "p@example.org"})));
  EXPECT_TRUE(std::holds_alternative<ar::NameExists>(ask(rq::Signup{"pilot", "other", ""})));
  EXPECT_TRUE(std::holds_alternative<ar::LoginFailed>(ask(rq::Login{"pilot", "wrong"})));
  // No login has succeeded yet, so the token is refused. The same request for zone 1 is granted
  // further down, after the right password.
  EXPECT_TRUE(std::holds_alternative<ar::ZoneTokenDenied>(ask(rq::RequestZoneToken{1})));

  const auto login = ask(rq::Login{"pilot", "secret"});
  ASSERT_TRUE(std::holds_alternative<ar::LoginOk>(login));
  const auto& account = std::get<ar::LoginOk>(login).account;
  // A new account has four ship slots, and the first already holds a ship.
  EXPECT_EQ(account.ships.size(), 4u);
  ASSERT_TRUE(account.ships[0]);
  EXPECT_EQ(account.ships[0]->ship_def_id, "human_scout");

  const auto zones = std::get<ar::ZoneList>(ask(rq::RequestZoneList{})).zones;
  ASSERT_EQ(zones.size(), 1u);
  EXPECT_EQ(zones[0].port, testbed.zone().port());
  // The list has just one zone, so 99 names none and is refused even with a valid login.
  EXPECT_TRUE(std::holds_alternative<ar::ZoneTokenDenied>(ask(rq::RequestZoneToken{99})));
  const auto token = std::get<ar::ZoneToken>(ask(rq::RequestZoneToken{1}));
  EXPECT_EQ(token.zone_id, 1u);
  EXPECT_FALSE(token.token.empty());
}

TEST_F(TestbedTest, ADockedPlayerGetsTheZonesFirstMessagesAndIsDocked) {
  // Seven messages are expected because TrackerDocked closes the sequence for a docked player; a
  // flying player gets the six before it.
  const auto first = join({.username = "docked", .password = "pw"}, 7);
  ASSERT_EQ(first.size(), 7u);
  const auto welcome = std::get<sm::Welcome>(first[0]);
  EXPECT_EQ(std::get<sm::ZoneInfo>(first[1]).width, 5000.0f);
  // The snapshot travels as encoded bytes inside its message and needs a decoding step of its own.
  EXPECT_TRUE(protocol::decode_snapshot(std::get<sm::WorldSnapshot>(first[2]).snapshot));
  // Welcome tells the client its player id, and the later messages about that player have to carry
  // the same one.
  EXPECT_EQ(std::get<sm::PlayerJoined>(first[3]).pid, welcome.local_player_id);
  EXPECT_EQ(std::get<sm::ServerLoadout>(first[4]).loadout.ship_def_id, "human_scout");
  EXPECT_EQ(std::get<sm::PlayerList>(first[5]).players.size(), 1u);
  EXPECT_EQ(std::get<sm::TrackerDocked>(first[6]).pid, welcome.local_player_id);
}

TEST_F(TestbedTest, AFlyingPlayerAppearsWhereTheProfileSaysAndIsNotDocked) {
  const auto first = join({.username = "flyer", .password = "pw", .arrival = testbed::Arrival::Flying, .x = 321.0f}, 6);
  EXPECT_EQ(std::get<sm::PlayerJoined>(first[3]).x, 321.0f);
  // Nothing follows the first messages: the reply to a probe comes next.
  EXPECT_TRUE(std::holds_alternative<sm::ClockReply>(zone_reply(cm::ClockRequest{1})));
}

TEST_F(TestbedTest, ZoneRequestsGetTheirRepliesAndErrors) {
  // All seven first messages are awaited here, so a leftover one cannot be mistaken for the reply
  // to the first request.
  join({.username = "trader", .password = "pw", .funds = 1000}, 7);
  EXPECT_EQ(std::get<sm::ClockReply>(zone_reply(cm::ClockRequest{1234})).client_time, 1234u);
  EXPECT_EQ(std::get<sm::Chat>(zone_reply(cm::Chat{protocol::ChatChannel{}, "hi"})).text, "hi");
  EXPECT_EQ(std::get<sm::ServerError>(zone_reply(cm::BuyShip{"human_scout", 1})).reason,
            protocol::ErrorReason::InsufficientFunds);
  EXPECT_EQ(std::get<sm::ServerError>(zone_reply(cm::SellShip{0})).reason, protocol::ErrorReason::CannotSellLastShip);
  EXPECT_EQ(std::get<sm::ServerError>(zone_reply(cm::SwapShip{2})).reason, protocol::ErrorReason::InvalidSlot);
  EXPECT_FALSE(std::get<sm::TradePrices>(zone_reply(cm::TradeRequestPrices{})).listings.empty());
  const auto bought = std::get<sm::TradeOk>(zone_reply(cm::TradeBuy{{}, "food", 2}));
  // The refused ship purchase took nothing: 1000 less 2 units of food at 100 each leaves 800.
  EXPECT_EQ(bought.funds, 800);
  // A purchase is answered with two frames, TradeOk and then HangarCargo. The second is collected
  // here, before the next request counts on from the frames held.
  EXPECT_EQ(std::get<sm::HangarCargo>(zone_messages(game_frames.size() + 1).back()).cargo.at(0).quantity, 2u);
  // The hold has 2 units of food, so selling 3 is one too many.
  EXPECT_EQ(std::get<sm::ServerError>(zone_reply(cm::TradeSell{{}, "food", 3})).reason,
            protocol::ErrorReason::NotEnoughCargo);
  EXPECT_EQ(std::get<sm::ModuleInventoryState>(zone_reply(cm::BuyModule{"shield", "shield1"})).inv,
            (std::vector<std::string>{"shield1"}));
}

TEST_F(TestbedTest, EveryFrameIsRecordedWithItsTimeInOrder) {
  ask(rq::Signup{"timed", "pw", ""});
  ask(rq::Login{"timed", "pw"});
  const auto frames = testbed.auth().transport().log().frames();
  // Two requests and two replies make four frames; the connection made in SetUp adds none.
  ASSERT_EQ(frames.size(), 4u);
  // Neighbouring frames may share a time, so equal values pass.
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_LE(frames[i - 1].at, frames[i].at);
  // Directions are seen from the server: a request is Received and its reply is Sent.
  EXPECT_EQ(frames[0].direction, testbed::Direction::Received);
  EXPECT_EQ(frames[1].direction, testbed::Direction::Sent);
  EXPECT_EQ(testbed.auth().requests().size(), 2u);
}

}  // namespace
}  // namespace kest::client::net::testing
