// KestGameBridge's send path: the sender the socket hands it, what it counts
// and what reaches the zone server.
#include <gtest/gtest.h>

#include <string>

#include "bridge_fixture.h"

namespace kest::client::net::testing {
namespace {

using godot::LogKind;
namespace msg = protocol::client_msg;

class GameBridgeTest : public BridgeFixture {};

TEST_F(GameBridgeTest, WithoutAZoneConnectionSendsAreDroppedSilently) {
  game_bridge->send(msg::PositionInactive{});
  EXPECT_EQ(game_bridge->counters(), TakenCounts{});
  EXPECT_TRUE(log.lines().empty());

  ASSERT_TRUE(connect_zone());
  // After a deliberate disconnect the sender is gone as soon as the call returns: the next line
  // checks it without running a frame or waiting.
  socket->disconnect_game();
  EXPECT_FALSE(game_bridge->has_sender());
  // With no sender a message is neither counted nor warned about, unlike one sent after the server
  // closes, where the bridge still holds its sender.
  game_bridge->send(msg::PositionInactive{});
  EXPECT_EQ(game_bridge->counters(), TakenCounts{});
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(GameBridgeTest, SendsAreCountedUntilTakenAndReachTheServerInPushOrder) {
  ASSERT_TRUE(connect_zone());
  game_bridge->send(msg::PositionInactive{});
  // Raw bytes go through the socket and not the bridge, so the zone receives four frames while the
  // bridge counts three.
  socket->send_game(godot::PackedByteArray{9, 9});
  game_bridge->send(msg::ZoneLogin{"abc"});
  game_bridge->send(msg::ClockRequest{300});

  // Bytes are those of the encoded messages: 1 for PositionInactive, 5 for ZoneLogin and 3 for
  // ClockRequest. Reading them here leaves them in place; take_counters resets them.
  EXPECT_EQ(game_bridge->counters(), (TakenCounts{1 + 5 + 3, 3}));
  EXPECT_EQ(game_bridge->take_counters(), (TakenCounts{9, 3}));
  EXPECT_EQ(game_bridge->counters(), TakenCounts{});

  ASSERT_TRUE(zone_received(4));
  // ZoneLogin is its tag 3, the length 3 and the text. ClockRequest is its tag 5 and 300 as a
  // varint: the low seven bits 0x2C with the continuation bit give 0xAC, then 2 * 128 makes up the
  // rest.
  const std::vector<testbed::Bytes> expected{{1}, {9, 9}, {3, 3, 'a', 'b', 'c'}, {5, 0xAC, 0x02}};
  EXPECT_EQ(zone_payloads(), expected);
}

// Messages below and above the size that travels as itself, in turn: none
// carries bytes of the one before.
TEST_F(GameBridgeTest, LongAndShortMessagesInTurnReachTheServerWhole) {
  ASSERT_TRUE(connect_zone());
  // Different letters and lengths make bytes left over from an earlier message show up in the
  // comparison.
  const std::vector<protocol::ClientMsg> messages{msg::Chat{protocol::chat_channel::Global{}, std::string(3'000, 'a')},
                                                  msg::PositionInactive{}, msg::ZoneLogin{"token"},
                                                  msg::Chat{protocol::chat_channel::Team{}, std::string(5'000, 'b')},
                                                  msg::ClockRequest{300}};
  for (const auto& message : messages) game_bridge->send(message);

  ASSERT_TRUE(zone_received(messages.size()));
  std::vector<testbed::Bytes> expected;
  for (const auto& message : messages) expected.push_back(protocol::encode(message));
  EXPECT_EQ(zone_payloads(), expected);
}

TEST_F(GameBridgeTest, AfterTheServerClosesSendsAreCountedThenDroppedWithAWarning) {
  ASSERT_TRUE(connect_zone());
  testbed.zone().transport().inject(testbed::Fault::Close);
  // Probes the core directly, so the bridge's counts stay at zero. Without this wait a send could
  // still be accepted before the close is noticed, and its warning would be missing.
  ASSERT_TRUE(eventually([&] { return !socket->core().send(Channel::Game, Payload{}); }));

  game_bridge->send(msg::PositionInactive{});
  game_bridge->send(msg::PositionInactive{});
  EXPECT_EQ(game_bridge->counters(), (TakenCounts{2, 2}));
  EXPECT_EQ(log.count(LogKind::WARNING, "game_bridge: channel closed, message dropped"), 2u);
}

TEST_F(GameBridgeTest, EachZoneConnectionReplacesTheSenderAndTheOldConnectionEnds) {
  ASSERT_TRUE(connect_zone());
  game_bridge->send(msg::PositionInactive{});
  ASSERT_TRUE(connect_zone());
  // The first connection had the bridge's sender too: it ends only if that one went.
  EXPECT_TRUE(eventually([&] { return testbed.zone().transport().open_sessions() == 1; }));
  game_bridge->send(msg::ZoneLogin{"second"});
  // The count spans both sessions: one frame from each connection.
  ASSERT_TRUE(zone_received(2));
  const auto frames = testbed.zone().transport().log().frames(testbed::Direction::Received);
  EXPECT_EQ(frames[0].session, 1u);
  EXPECT_EQ(frames[1].session, 2u);
  EXPECT_EQ(game_bridge->counters().tx_msgs, 2u);  // a new connection keeps the counts
}

TEST_F(GameBridgeTest, AMessageTooLargeForAFrameIsRefusedAndTheConnectionStays) {
  ASSERT_TRUE(connect_zone());
  // The text alone fills the limit, so the bytes encoded around it push the message over.
  game_bridge->send(msg::Chat{protocol::chat_channel::Global{}, std::string(max_frame_payload, 'x')});
  EXPECT_TRUE(log.contains(LogKind::WARNING, "game_bridge: serialize failed: 8388614 bytes exceed the frame limit"));
  // A message refused at serialization is not counted, whereas one dropped by a closed channel is.
  EXPECT_EQ(game_bridge->counters(), TakenCounts{});

  game_bridge->send(msg::PositionInactive{});
  ASSERT_TRUE(zone_received(1));
  EXPECT_EQ(zone_payloads(), std::vector<testbed::Bytes>{{1}});
  EXPECT_EQ(testbed.zone().transport().open_sessions(), 1u);
}

}  // namespace
}  // namespace kest::client::net::testing
