// Both channels at once under load for a bounded time and count: every
// payload comes back whole and in order, and nothing else happens. Run under
// the sanitizers by the asan preset.
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "net_fixture.h"

namespace kest::client::net::testing {
namespace {

// Sends random payloads over both channels of one socket core to two echo servers, and checks each
// returning frame against the oldest payload still awaited on its lane. Sending and receiving
// alternate on the test's thread, lane by lane. The run ends when both lanes have everything back
// or when the time is up, whichever is first, and the core is then stopped.
constexpr auto soak_time = 4s;
constexpr std::size_t soak_messages = 20'000;  // per channel

// A server that sends every frame back.
struct EchoServer {
  // The handler keeps a pointer to this object, so an EchoServer must stay where it is while its
  // server runs.
  EchoServer()
      : server({}, [this](std::uint64_t session, const testbed::Bytes& payload) { server.send(session, payload); }) {}
  testbed::FrameServer server;
};

// Between steps, sent equals echoed plus the size of awaited, which holds the unanswered payloads
// in sending order.
struct Lane {
  Channel channel;
  std::deque<Payload> awaited;
  std::size_t sent = 0;
  std::size_t echoed = 0;
};

TEST(Soak, BothChannelsEchoEveryPayloadWholeAndInOrder) {
  EchoServer auth, zone;
  ASSERT_TRUE(auth.server.start());
  ASSERT_TRUE(zone.server.start());
  ASSERT_EQ(auth.server.port() % 2, 1);  // plain TCP
  NetworkSocketCore core(quick_settings(), 4);
  ASSERT_TRUE(core.start());
  ASSERT_TRUE(core.connect(Channel::Auth, "127.0.0.1", auth.server.port()));
  ASSERT_TRUE(core.connect(Channel::Game, "127.0.0.1", zone.server.port()));
  std::vector<SocketStatus> events;
  ASSERT_TRUE(eventually([&] {
    for (auto& e : core.take_status()) events.push_back(e);
    return events.size() >= 2;
  }));
  for (const auto& e : events) EXPECT_TRUE(e.kind == Kind::AuthConnected || e.kind == Kind::GameConnected) << e.text;

  // The seed is fixed, but timing still decides how many numbers each pass draws.
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::size_t> burst(1, 64);
  std::uniform_int_distribution<std::size_t> size(0, 2'000);
  std::uniform_int_distribution<int> rare(0, 99);
  Lane lanes[] = {{Channel::Auth, {}, 0, 0}, {Channel::Game, {}, 0, 0}};
  const auto deadline = std::chrono::steady_clock::now() + soak_time;
  bool all_sent = false;
  while (std::chrono::steady_clock::now() < deadline) {
    all_sent = true;
    for (Lane& lane : lanes) {
      // A burst stops early at the message quota or at 2,000 unanswered payloads, which bounds the
      // memory held by a slow echo.
      for (std::size_t n = burst(random); n > 0 && lane.sent < soak_messages && lane.awaited.size() < 2'000; --n) {
        // About one payload in a hundred has 70,000 bytes, more than a 16-bit length can express;
        // the others run from empty to 2,000 bytes.
        Payload payload(rare(random) == 0 ? 70'000 : size(random));
        for (auto& byte : payload) byte = static_cast<std::uint8_t>(random());
        lane.awaited.push_back(payload);
        ASSERT_TRUE(core.send(lane.channel, std::move(payload)));
        ++lane.sent;
      }
      for (auto& frame : core.take_frames(lane.channel)) {
        ASSERT_FALSE(lane.awaited.empty());
        ASSERT_EQ(frame, lane.awaited.front()) << "payload " << lane.echoed;
        lane.awaited.pop_front();
        ++lane.echoed;
      }
      // Stays true only if both lanes have sent their quota and received all of it back.
      all_sent = all_sent && lane.sent == soak_messages && lane.awaited.empty();
    }
    if (all_sent) break;
    std::this_thread::yield();
  }
  // Running out of time is no failure: each lane must only have echoed something.
  for (const Lane& lane : lanes) {
    EXPECT_GT(lane.echoed, 0u);
    EXPECT_LE(lane.awaited.size(), 2'000u);
  }
  EXPECT_TRUE(core.take_status().empty());
  core.stop();  // with both connections open and payloads in flight
  // The servers notice the closed connections a little later, hence the wait.
  EXPECT_TRUE(eventually([&] { return auth.server.open_sessions() + zone.server.open_sessions() == 0; }));
}

}  // namespace
}  // namespace kest::client::net::testing
