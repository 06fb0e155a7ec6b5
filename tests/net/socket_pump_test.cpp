// The socket's per-frame pump against the stand-in servers: status events
// and what they change in the world, the world's requests as zone messages,
// and the zone's frames reaching the dispatcher, a bad one dropped alone.
#include <gtest/gtest.h>

#include "client/world/requests.h"
#include "engine/resources/resource.h"
#include "engine/resources/resource_loader.h"
#include "pump_fixture.h"

namespace kest::client::net::testing {
namespace {

namespace cm = protocol::client_msg;
namespace sm = protocol::server_msg;
using godot::LogKind;

// Only the id and the ship definition are set. The tests find the ship again through ship_by_id
// with the same id.
sm::AiShipJoined drone(std::uint64_t id) {
  sm::AiShipJoined message;
  message.ai_ship_id = id;
  message.ship_def_id = "human_scout";
  return message;
}

// No frame() call stands between the end of the wait and the checks on players and requests, so
// they see what the connecting frame itself left behind.
TEST_F(PumpTest, TheZoneConnectionClearsTheWorldAndSendsTheJoinInTheSameFrame) {
  // Both values are set before connecting: player 7 has to vanish with the clear, while the token
  // has to turn up in the ZoneLogin that the zone receives.
  with([](world::WorldRecord& w) {
    w.zone_token = "tok";
    w.game_state.players[7] = {};
  });
  socket->connect_game("127.0.0.1", testbed.zone().port());
  ASSERT_EQ(socket->world(), world);
  ASSERT_TRUE(frames_until([&] { return record().game_connected; }));
  EXPECT_TRUE(record().game_state.players.empty());
  EXPECT_TRUE(record().requests.empty());
  EXPECT_GE(game_bridge->counters().tx_msgs, 1u);  // the join, counted by the bridge
  EXPECT_EQ(zone_received(1), std::vector<protocol::ClientMsg>{cm::ZoneLogin{"tok"}});
  frame();  // the bridge's counts move into the socket's
  EXPECT_GE(socket->core().stats().tx_packets, 1u);
}

// Each script call only queues a request in the world; the single frame() below has to turn all
// five into zone messages, in call order.
TEST_F(PumpTest, RequestsFromScriptsReachTheZoneServerInOrderWithTheirFields) {
  connect_zone();
  world->call("sell_hangar_ship", int64_t{2});
  world->call("swap_to_hangar_slot", int64_t{1});
  world->call("request_trade_prices", int64_t{6});
  // The script's integer id arrives as a BaseId. The expected list shows the mapping: 6 becomes
  // base 0 of squad 1, and (1 << 20) | 1 becomes base 1 of player 0.
  world->call("request_trade_buy", int64_t{(1 << 20) | 1}, "ore", int64_t{3});
  world->call("dock_at", int64_t{5});
  frame();
  // Six messages are the join from connect_zone plus the five requests.
  const auto received = zone_received(6);
  const std::vector<protocol::ClientMsg> expected = {
      cm::ZoneLogin{""},  // the join, through the game bridge
      cm::SellShip{2},
      cm::SwapShip{1},
      cm::TradeRequestPrices{core::BaseId{core::BaseOwner::Squad{1}, 0}},
      cm::TradeBuy{core::BaseId{core::BaseOwner::Player{0}, 1}, "ore", 3},
      cm::TrackerDocked{0, std::nullopt},
  };
  EXPECT_EQ(received, expected);
  // The packet count has to match what the server recorded, so a join left out or a request
  // counted twice would show here.
  EXPECT_EQ(socket->core().stats().tx_packets, testbed.zone().messages().size());
}

// The queue has to be emptied even with nowhere to send to; otherwise old requests would pile up
// and go out on a later connection.
TEST_F(PumpTest, RequestsWithoutAZoneConnectionAreDroppedUncounted) {
  socket->connect_auth("127.0.0.1", testbed.auth().port());  // finds the world
  world->call("sell_hangar_ship", int64_t{2});
  frame();
  EXPECT_TRUE(record().requests.empty());
}

TEST_F(PumpTest, AFrameThatDoesNotDecodeIsDroppedAloneWithAWarning) {
  connect_zone();
  // The first text shows that the connection delivers before the fault, and brings the inbox to
  // one, so that reaching two proves the second text arrived.
  testbed.zone().push(sm::ServerText{"first"});
  ASSERT_TRUE(frames_until([&] { return record().server_texts.size() == 1; }));
  // A frame with no payload has no bytes to hold even the message's variant index, so decoding
  // fails and the warning reports 0 bytes.
  testbed.zone().transport().inject(testbed::Fault::ZeroLengthFrame);
  testbed.zone().push(sm::ServerText{"second"});
  ASSERT_TRUE(frames_until([&] { return record().server_texts.size() == 2; }));
  EXPECT_EQ(log_.count(LogKind::WARNING, "failed to deserialize ServerMsg (0 bytes): "), 1u);
  // A bad frame costs only itself; the connection is not closed over it.
  EXPECT_TRUE(record().game_connected);
}

// A station node whose scene is not a scene: its spawn is a broken invariant.
TEST_F(PumpTest, AMessageWhoseHandlingFailsIsDroppedAndTheFramesOtherMessagesStillApply) {
  // The loader now answers this path with a plain Resource. It has to be registered before
  // ZoneInfo is pushed, because handling that message spawns the station.
  godot::ResourceLoader::get_singleton()->register_factory(
      "res://scenes/stations/generic_base1.tscn", [] { return godot::Ref<godot::Resource>(memnew(godot::Resource)); });
  connect_zone();
  sm::ZoneInfo info;
  info.width = info.height = 6000;
  info.objects.push_back({core::BaseId{core::BaseOwner::Zone{1}, 2}, "Alpha", {}, 0, 0, 1, 1});
  // The failing message is sent between two good ones, so the order of the texts shows that the
  // failure neither undid the earlier one nor stopped the later one.
  testbed.zone().push(sm::ServerText{"before"});
  testbed.zone().push(info);
  testbed.zone().push(sm::ServerText{"after"});
  ASSERT_TRUE(frames_until([&] { return record().server_texts.size() == 2; }));
  EXPECT_EQ(record().server_texts, (std::vector<std::string>{"before", "after"}));
  EXPECT_FLOAT_EQ(record().sim_config.map_size, 6000.0f);  // the reset before the failing spawn stays
  EXPECT_GE(log_.count(LogKind::ERROR, "not a PackedScene"), 1u);
}

TEST_F(PumpTest, ALostZoneConnectionClearsTheWorldAndAReconnectStartsClean) {
  connect_zone();
  testbed.zone().push(sm::ServerText{"kept"});
  testbed.zone().push(drone(42));
  // The text was pushed before the drone, so once the ship is in the world the text has been
  // handled too, and the inbox check further down can rely on it.
  ASSERT_TRUE(frames_until([&] { return record().game_state.ship_by_id(42) != nullptr; }));
  testbed.zone().transport().inject(testbed::Fault::Close);
  ASSERT_TRUE(frames_until([&] { return !record().game_connected; }));
  EXPECT_TRUE(log_.contains(LogKind::WARNING, "Game server disconnected"));
  EXPECT_EQ(record().game_state.ship_by_id(42), nullptr);
  EXPECT_EQ(record().ship_nodes.size(), 0u);
  EXPECT_EQ(record().server_texts.size(), 1u);  // inboxes survive

  // A reconnect replaces the ends: the old task's last events are not the new
  // connection's, so they cannot clear what the new zone sends.
  connect_zone();
  // This second connect comes straight after connect_zone and replaces a live connection. Three
  // sessions are then accepted in all: the one closed by the fault, the one from connect_zone and
  // this one, with only the last still open.
  socket->connect_game("127.0.0.1", testbed.zone().port());
  ASSERT_TRUE(frames_until([&] {
    return testbed.zone().transport().accepted_sessions() == 3 && testbed.zone().transport().open_sessions() == 1;
  }));
  // Thirty frames with 5 ms between them give late events of the replaced task at least 150 ms to
  // arrive and be pumped before the new drone is sent.
  for (int i = 0; i < 30; ++i) {
    frame();
    std::this_thread::sleep_for(5ms);
  }
  testbed.zone().push(drone(43));
  ASSERT_TRUE(frames_until([&] { return record().game_state.ship_by_id(43) != nullptr; }));
  // Further frames after the drone has appeared: a stale disconnect handled now would clear the
  // world and remove ship 43.
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_NE(record().game_state.ship_by_id(43), nullptr);
  EXPECT_TRUE(record().game_connected);
}

TEST_F(PumpTest, AZoneConnectionThatFailsRecordsTheErrorText) {
  // The fault must be in place before connect_game, since it acts on the handshake.
  testbed.zone().transport().set_handshake_fault(testbed::Fault::BadHandshake);
  socket->connect_game("127.0.0.1", testbed.zone().port());
  ASSERT_TRUE(frames_until([&] { return record().last_connection_error.has_value(); }));
  EXPECT_NE(record().last_connection_error->find("protocol version mismatch"), std::string::npos);
  EXPECT_TRUE(log_.contains(LogKind::ERROR, "Game connection failed: "));
  EXPECT_FALSE(record().game_connected);
}

TEST_F(PumpTest, ALostAuthConnectionForgetsTheZoneTokenAndRaisesTheNotice) {
  socket->connect_auth("127.0.0.1", testbed.auth().port());
  ASSERT_TRUE(frames_until([&] { return record().auth_connected; }));
  // The token is stored only after the connection is up, so its being empty later is down to the
  // loss and not to connecting.
  with([](world::WorldRecord& w) { w.zone_token = "tok"; });
  testbed.auth().transport().inject(testbed::Fault::Close);
  ASSERT_TRUE(frames_until([&] { return record().auth_lost_notice; }));
  EXPECT_FALSE(record().auth_connected);
  EXPECT_TRUE(record().zone_token.empty());
  EXPECT_TRUE(log_.contains(LogKind::WARNING, "Auth server disconnected"));
}

TEST_F(PumpTest, AccountRepliesFillTheMailboxAndTheZoneList) {
  with([&](world::WorldRecord& w) { w.game_port = testbed.zone().port(); });
  socket->connect_auth("127.0.0.1", testbed.auth().port());
  ASSERT_TRUE(frames_until([&] { return record().auth_connected; }));
  namespace ar = protocol::account_response;
  protocol::ZoneEntry zone;
  zone.name = "Four";
  testbed.auth().push(ar::ZoneList{{zone}});
  ASSERT_TRUE(frames_until([&] { return record().zone_list.has_value(); }));
  EXPECT_EQ(record().zone_list->at(0).name, "Four");
  testbed.auth().push(ar::LoginFailed{"bad password"});
  // The wait takes alternative 0 as the mailbox with no reply in it, so any other index means that
  // a reply has been filed.
  ASSERT_TRUE(frames_until([&] { return record().pending_reply.index() != 0; }));
  EXPECT_EQ(record().pending_reply, world::PendingReply(world::pending_reply::LoginFailed{"bad password"}));
  EXPECT_TRUE(log_.contains(LogKind::WARNING, "login failed: bad password"));
  // One reply sets both the token and the zone id, and also starts the zone connection without a
  // further call from the test.
  testbed.auth().push(ar::ZoneToken{"tok", 7});
  ASSERT_TRUE(frames_until([&] { return record().zone_id == 7; }));
  EXPECT_EQ(record().zone_token, "tok");
  // The connect request queued then is acted on in the next frame.
  ASSERT_TRUE(frames_until([&] { return record().game_connected; }));
}

}  // namespace
}  // namespace kest::client::net::testing
