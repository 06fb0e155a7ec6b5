// The connection tasks against peers that misbehave on purpose: floods, peers
// that stop reading or fall silent, resets, replaced connections that never
// drain, plain credentials off this machine. Each ends in a disconnection
// with its cause, memory stays bounded, and the next connection works.
#include "testbed/hostile_peer.h"

#include <gtest/gtest.h>

#include "net_fixture.h"
#include "protocol/server_msg.h"

namespace kest::client::net::testing {
namespace {

using testbed::HostilePeer;
using testbed::Misbehaviour;

constexpr std::size_t mib = 1024 * 1024;
// What bounded connections may add to the process, far below the gigabytes
// unbounded ones reached.
constexpr std::size_t memory_allowance = testbed::resident_allowance(96 * mib);

// Every limit short, so each case ends within a test's patience.
ConnectionSettings short_limits() {
  ConnectionSettings settings = quick_settings();
  settings.write_stall_limit = 300ms;
  settings.zone_silence_limit = 0ms;
  settings.send_full_limit = 0ms;
  settings.closing_time_limit = 300ms;
  settings.receive_bound = 1 * mib;
  return settings;
}

class HostilePeerTest : public SocketFixture {
 protected:
  HostilePeerTest() : SocketFixture(short_limits()) {}

  void use(ConnectionSettings settings) { core.set_settings(std::move(settings)); }
  void connect_to(const HostilePeer& peer) {
    ASSERT_TRUE(core.connect(Channel::Game, "127.0.0.1", peer.port()));
    ASSERT_TRUE(wait_for(Kind::GameConnected));
  }
  std::optional<SocketStatus> disconnection() {
    auto ended = wait_for(Kind::GameDisconnected);
    events.clear();
    return ended;
  }
  // Fills the client's queue and the kernel's buffers to a peer that does not read.
  void send_megabytes(std::size_t count) {
    for (std::size_t i = 0; i < count * 16; ++i) core.send(Channel::Game, Payload(64 * 1024, 0x42));
  }
  // A fresh connection to the stand-in zone carries a frame each way.
  void expect_next_connection_works() {
    core.set_settings(quick_settings());
    events.clear();
    ASSERT_TRUE(core.connect(Channel::Game, "127.0.0.1", testbed.zone().port()));
    ASSERT_TRUE(wait_for(Kind::GameConnected));
    testbed.zone().push(protocol::server_msg::ServerText{"still here"});
    ASSERT_EQ(wait_frames(Channel::Game, 1).size(), 1u);
    EXPECT_EQ(protocol::decode_server_msg(game_frames[0]),
              protocol::ServerMsg{protocol::server_msg::ServerText{"still here"}});
  }
};

TEST_F(HostilePeerTest, AFloodIsCutOffAtTheReceiveBoundAndMemoryStaysBounded) {
  const std::size_t before = testbed::resident_bytes();
  HostilePeer peer(Misbehaviour::Flood);
  connect_to(peer);
  const auto ended = disconnection();  // nothing is taken: the bound fills
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->text, "receive bound exceeded: more than 1048576 bytes waiting");
  EXPECT_LT(testbed::resident_bytes(), before + memory_allowance);
  expect_next_connection_works();
}

TEST_F(HostilePeerTest, ATakeWithinItsBudgetLeavesTheRestInOrderForTheNext) {
  HostilePeer peer(Misbehaviour::Flood);
  connect_to(peer);
  std::uint64_t expected = 0;
  std::size_t takes = 0;
  // Each poll takes, one budget at a time, all that has arrived, so the
  // wait does not depend on how the peer's writes were cut into reads.
  ASSERT_TRUE(eventually([&] {
    for (;;) {
      const ReceivedFrames frames = core.take_received(Channel::Game, {.bytes = 1, .frames = 1});
      if (frames.empty()) return false;
      ++takes;
      for (const std::span<const std::uint8_t> frame : frames) {
        const auto message = protocol::decode_server_msg(frame);
        EXPECT_EQ(message, protocol::ServerMsg{protocol::server_msg::ServerText{std::to_string(expected)}});
        ++expected;
      }
      if (expected >= 20'000) return true;
    }
  }));
  EXPECT_GT(takes, 1u);
}

TEST_F(HostilePeerTest, ASendQueueLeftFullRefusesSendsThenEndsTheConnection) {
  ConnectionSettings settings = short_limits();
  settings.write_stall_limit = 0ms;
  settings.send_full_limit = 300ms;
  settings.send_bound = 256 * 1024;
  use(settings);
  HostilePeer peer(Misbehaviour::NeverRead);
  connect_to(peer);
  // Sends keep coming: once the kernel's buffers are full they stop being
  // queued, and the queue stays full.
  std::optional<SocketStatus> ended;
  std::uint64_t refused = 0;
  ASSERT_TRUE(eventually([&] {
    for (int i = 0; i < 16; ++i) core.send(Channel::Game, Payload(16 * 1024, 0x17));
    refused += core.take_refused(Channel::Game);
    for (auto& event : core.take_status()) {
      if (event.kind == Kind::GameDisconnected) ended = event;
    }
    return ended.has_value();
  }));
  EXPECT_GT(refused, 0u);
  EXPECT_EQ(ended->text, "send bound full for 300 ms");
  EXPECT_GT(ended->unsent, 0u);
  expect_next_connection_works();
}

// One way a peer makes the connection end: what the client does meanwhile,
// and what the disconnection says.
struct PeerEnding {
  const char* name;
  Misbehaviour misbehaviour;
  void (*tune)(ConnectionSettings&);
  bool fill_and_disconnect;  // send 8 MiB, then disconnect
  const char* cause;
  bool leaves_unsent;
  friend void PrintTo(const PeerEnding& ending, std::ostream* out) { *out << ending.name; }
};

class PeerEndingTest : public HostilePeerTest, public ::testing::WithParamInterface<PeerEnding> {};

TEST_P(PeerEndingTest, EndsWithItsCauseAndTheNextConnectionWorks) {
  ConnectionSettings settings = short_limits();
  GetParam().tune(settings);
  use(settings);
  HostilePeer peer(GetParam().misbehaviour);
  connect_to(peer);
  if (GetParam().fill_and_disconnect) {
    send_megabytes(8);
    core.disconnect_game();
  }
  const auto ended = disconnection();
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->text, GetParam().cause);
  EXPECT_EQ(ended->unsent > 0, GetParam().leaves_unsent) << ended->unsent;
  expect_next_connection_works();
}

INSTANTIATE_TEST_SUITE_P(
    Peers, PeerEndingTest,
    ::testing::Values(PeerEnding{"ThatStopsReading", Misbehaviour::NeverRead,
                                 [](ConnectionSettings& s) { s.closing_time_limit = 10s; }, true,
                                 "write deadline: no progress for 300 ms", true},
                      // The closing time alone ends a disconnected connection whose peer does not read.
                      PeerEnding{"ThatStopsReadingWithoutAWriteDeadline", Misbehaviour::NeverRead,
                                 [](ConnectionSettings& s) { s.write_stall_limit = 0ms; }, true,
                                 "closing deadline: queued messages not written within 300 ms", true},
                      PeerEnding{"SilentAfterTheHandshake", Misbehaviour::Silent,
                                 [](ConnectionSettings& s) { s.zone_silence_limit = 300ms; }, false,
                                 "read deadline: nothing received for 300 ms", false},
                      PeerEnding{"ThatResets", Misbehaviour::ResetAfterOne, [](ConnectionSettings&) {}, false,
                                 "connection reset", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostilePeerTest, ReplacedConnectionsToPeersThatDoNotReadAllEndAndReleaseTheirDescriptors) {
  ConnectionSettings settings = short_limits();
  settings.write_stall_limit = 0ms;
  use(settings);
  HostilePeer peer(Misbehaviour::NeverRead);
  const std::size_t memory = testbed::resident_bytes();
  constexpr std::size_t reconnects = 20;
  // Taken with the second connection open: by then each of the two I/O
  // threads has made its resolver's own descriptors.
  std::size_t descriptors = 0;
  for (std::size_t i = 0; i < reconnects; ++i) {
    connect_to(peer);
    if (i == 1) descriptors = testbed::open_descriptors();
    send_megabytes(4);
  }
  core.disconnect_game();
  EXPECT_TRUE(eventually([&] { return peer.ended_by_client() == reconnects; })) << peer.ended_by_client();
  EXPECT_TRUE(eventually([&] { return testbed::open_descriptors() <= descriptors; }))
      << testbed::open_descriptors() << " open, " << descriptors << " before";
  EXPECT_LT(testbed::resident_bytes(), memory + memory_allowance);
  expect_next_connection_works();
}

TEST_F(HostilePeerTest, PlainAuthToAHostOffThisMachineIsRefusedBeforeAnyByteUnlessNamed) {
  // "vm" is a name for this machine that is not a loopback literal.
  HostilePeer peer(Misbehaviour::Silent, true);
  const auto refused = core.connect(Channel::Auth, "vm", peer.port());
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->credentials_in_clear);
  const auto error = wait_for(Kind::AuthError);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text, "vm:" + std::to_string(peer.port()) + ": " + std::string(plain_auth_refusal));
  EXPECT_FALSE(core.send(Channel::Auth, Payload{1}));
  EXPECT_EQ(peer.accepted(), 0u);  // no task was started: nothing can connect later

  ConnectionSettings named = quick_settings();
  named.plain_auth_hosts = {"vm"};
  use(named);
  const auto allowed = core.connect(Channel::Auth, "vm", peer.port());
  ASSERT_TRUE(allowed);
  EXPECT_TRUE(allowed->credentials_in_clear);
  EXPECT_TRUE(wait_for(Kind::AuthConnected));
  EXPECT_EQ(peer.accepted(), 1u);
}

}  // namespace
}  // namespace kest::client::net::testing
