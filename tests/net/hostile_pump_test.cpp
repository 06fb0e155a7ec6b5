// The socket's per-frame pump against peers that misbehave on purpose: a
// flood is taken a bounded amount per frame, bad frames cannot flood the
// log, and a connection that ends says why (a tampered TLS record among the
// causes), releases its senders and counts what it could not send.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pump_fixture.h"
#include "testbed/hostile_peer.h"
#include "tls_fixture.h"

namespace kest::client::net::testing {
namespace {

using godot::LogKind;
using testbed::HostilePeer;
using testbed::Misbehaviour;
namespace msg = protocol::client_msg;

class HostilePumpTest : public PumpTest {
 protected:
  void connect_to(const HostilePeer& peer) {
    socket->connect_game("127.0.0.1", peer.port());
    ASSERT_TRUE(frames_until([&] { return record().game_connected; }));
  }
  // The warnings held back and summed up so far.
  std::uint64_t summed_up(const std::string& line_start) const {
    std::uint64_t sum = 0;
    for (const auto& line : log_.lines()) {
      if (line.kind == LogKind::WARNING && line.text.starts_with(line_start)) {
        sum += std::stoull(line.text.substr(line_start.size()));
      }
    }
    return sum;
  }
};

TEST_F(HostilePumpTest, AFloodIsTakenABoundedAmountPerFrameAndMemoryStaysBounded) {
  HostilePeer peer(Misbehaviour::Flood);
  const std::size_t before = testbed::resident_bytes();
  socket->connect_game("127.0.0.1", peer.port());
  // One take may end inside a read of 64 KiB: at most that many more frames.
  constexpr std::size_t most_per_frame = pump_receive_budget.frames + 64 * 1024 / 4;
  std::size_t taken = 0;
  const auto step = [&] {
    const std::uint64_t counted = socket->core().stats().rx_packets;
    frame();
    const std::uint64_t after = socket->core().stats().rx_packets;
    const std::uint64_t this_frame = after >= counted ? after - counted : after;
    EXPECT_LE(this_frame, most_per_frame);
    taken += this_frame;
    with([](world::WorldRecord& w) { w.server_texts.clear(); });  // as the chat log does every frame
    return this_frame;
  };
  ASSERT_TRUE(eventually([&] {
    step();
    return taken > 0;
  }));
  // Then 120 frames more, or until the connection has ended and its frames are taken.
  for (int i = 0; i < 120; ++i) {
    if (step() == 0 && !record().game_connected) break;
  }
  EXPECT_GT(taken, 0u);
  EXPECT_LT(testbed::resident_bytes(), before + testbed::resident_allowance(256 * 1024 * 1024));
  // A flood the pump cannot keep up with ends, at the receive bound, with its cause.
  if (!record().game_connected) {
    EXPECT_TRUE(log_.contains(LogKind::WARNING, "Game server disconnected: "));
  }
  connect_zone();  // the next connection works
}

TEST_F(HostilePumpTest, BadFramesWarnInFullFiveTimesThenInOneLineASecond) {
  HostilePeer peer(Misbehaviour::BadFrames);
  connect_to(peer);
  const std::string summary = "failed to deserialize ServerMsg: ";
  ASSERT_TRUE(eventually([&] {
    frame(1.0);
    return summed_up(summary) == HostilePeer::bad_frames - WarningLimiter::printed_in_full;
  }));
  EXPECT_EQ(log_.count(LogKind::WARNING, "failed to deserialize ServerMsg (2 bytes): "),
            WarningLimiter::printed_in_full);
  EXPECT_TRUE(record().game_connected);
}

TEST_F(HostilePumpTest, ALostConnectionSaysWhyAndReleasesItsSenders) {
  connect_zone();
  ASSERT_TRUE(game_bridge->has_sender());
  testbed.zone().transport().inject(testbed::Fault::Close);
  ASSERT_TRUE(frames_until([&] { return !record().game_connected; }));
  EXPECT_TRUE(log_.contains(LogKind::WARNING, "Game server disconnected: peer closed"));
  EXPECT_FALSE(game_bridge->has_sender());
  EXPECT_FALSE(socket->core().connected_ends(Channel::Game));
  // The clock request and the world's sends are dropped without a word.
  game_bridge->send(msg::PositionInactive{});
  for (int i = 0; i < 3; ++i) frame(1.0);
  EXPECT_FALSE(log_.contains(LogKind::WARNING, "channel closed"));
  connect_zone();
  EXPECT_TRUE(game_bridge->has_sender());
}

// A record that no key decrypts, beneath the auth channel's TLS, as a
// tampered connection carries: the connection ends with a TLS failure, not
// as a peer that closed or a read that failed, and it is a loss of the auth
// server, not a failed connect.
TEST_F(HostilePumpTest, ATamperedTlsRecordEndsTheAuthConnectionAsATlsFailure) {
  const auto server = start_tls_server(pki().certificate(for_localhost()));
  ASSERT_TRUE(server);
  socket->core().set_settings(trusting(pki().authority.certificate, socket->core().settings()));
  socket->connect_auth("127.0.0.1", server->port());
  ASSERT_TRUE(frames_until([&] { return record().auth_connected; }));
  ASSERT_TRUE(auth_bridge->has_sender());
  server->inject(testbed::Fault::ForgedTlsRecord);
  ASSERT_TRUE(frames_until([&] { return !record().auth_connected; }));
  const std::string cause_line = "Auth server disconnected: TLS failure: ";
  const auto lines = log_.lines();
  const auto line = std::find_if(lines.begin(), lines.end(), [&](const godot::LogLine& l) {
    return l.kind == LogKind::WARNING && l.text.starts_with("Auth server disconnected");
  });
  ASSERT_NE(line, lines.end());
  EXPECT_TRUE(line->text.starts_with(cause_line)) << line->text;
  EXPECT_GT(line->text.size(), cause_line.size()) << "the TLS failure names no reason";
  EXPECT_TRUE(record().auth_lost_notice);
  EXPECT_FALSE(log_.contains(LogKind::ERROR, "Auth connection failed"));
  EXPECT_FALSE(auth_bridge->has_sender());
  EXPECT_FALSE(socket->core().connected_ends(Channel::Auth));
}

TEST_F(HostilePumpTest, MessagesLeftUnsentByAStuckPeerAreCountedInTheDisconnectionLine) {
  ConnectionSettings settings = socket->core().settings();
  settings.write_stall_limit = std::chrono::milliseconds(300);
  socket->core().set_settings(settings);
  HostilePeer peer(Misbehaviour::NeverRead);
  connect_to(peer);
  godot::PackedByteArray large;
  large.resize(64 * 1024);
  for (int i = 0; i < 256; ++i) socket->send_game(large);
  ASSERT_TRUE(frames_until([&] { return !record().game_connected; }));
  const auto lines = log_.lines();
  const auto line = std::find_if(lines.begin(), lines.end(), [](const godot::LogLine& l) {
    return l.text.starts_with("Game server disconnected: write deadline: no progress for 300 ms (");
  });
  ASSERT_NE(line, lines.end());
  EXPECT_TRUE(line->text.ends_with(" queued messages not sent)")) << line->text;
  connect_zone();
}

}  // namespace
}  // namespace kest::client::net::testing
