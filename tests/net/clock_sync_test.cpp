// KestClockSync: the clock requests it sends through the game bridge, the
// offset and round trip it keeps over the last 16 replies, and a fresh start
// with every zone connection.
#include "client/net/clock_sync.h"

#include <gtest/gtest.h>

#include <vector>

#include "bridge_fixture.h"
#include "client/world/kest_world.h"
#include "engine/core/time.h"

namespace kest::client::net::testing {
namespace {

// Checks how the client estimates the server's clock from pairs of request and reply. A sample
// holds the client's time at the request, `t0`, the server's time, `ts`, and the client's time at
// the reply, `t1`: the offset is `ts` - (`t0`/2 + `t1`/2), the round trip `t1` - `t0`. The first
// tests feed ClockSamples by hand. ClockSyncTest then runs the node beside the game bridge, with
// `now_ms` as its clock and frame times passed in directly.
struct Reply {
  std::uint64_t t0;
  std::int64_t ts;
  std::uint64_t t1;
};

struct SamplesCase {
  const char* what;
  std::vector<Reply> replies;
  std::int64_t median;
  double mean_rtt;
  double std_dev;
};

TEST(ClockSamplesTest, TheMedianOffsetMeanRoundTripAndDeviationFollowTheReplies) {
  // Halving comes before adding: 1001 and 1003 give 500 + 501, so 2000 yields 999, not 998. For an
  // even count the middle pair is averaged: -3 and -4 sum to -7, which becomes -3. The deviation
  // divides by the full count: round trips of 100 and 200 give 50. A reply earlier than its
  // request counts as a round trip of 0.
  const std::vector<SamplesCase> cases{
      {"one reply", {{1000, 5000, 1100}}, 3950, 100.0, 0.0},
      {"each half is rounded down", {{1001, 2000, 1003}}, 999, 2.0, 0.0},
      {"an even count rounds toward zero", {{0, -3, 0}, {0, -4, 0}}, -3, 0.0, 0.0},
      {"an even count averages the middle pair", {{0, 13, 0}, {0, 10, 0}}, 11, 0.0, 0.0},
      {"an odd count takes the middle", {{0, 9, 0}, {0, -50, 0}, {0, 4, 0}}, 4, 0.0, 0.0},
      {"round trips", {{0, 0, 100}, {0, 0, 200}}, -75, 150.0, 50.0},
      {"a reply from the future has no round trip", {{500, 0, 400}}, -450, 0.0, 0.0},
  };
  for (const SamplesCase& c : cases) {
    ClockSamples samples;
    for (const Reply& reply : c.replies) samples.add(reply.t0, reply.ts, reply.t1);
    EXPECT_EQ(samples.median_offset(), c.median) << c.what;
    EXPECT_DOUBLE_EQ(samples.mean_rtt(), c.mean_rtt) << c.what;
    EXPECT_DOUBLE_EQ(samples.rtt_std_dev(), c.std_dev) << c.what;
  }
}

TEST(ClockSamplesTest, TheSeventeenthReplyOverwritesTheOldest) {
  ClockSamples samples;
  samples.add(0, 0, 1000);  // slot 0: rtt 1000
  for (int i = 0; i < 15; ++i) samples.add(0, 0, 10);
  EXPECT_EQ(samples.count(), 16u);
  // 1150 over 16 samples is 71.875; once the 1000 is overwritten, the mean drops to 10.
  EXPECT_DOUBLE_EQ(samples.mean_rtt(), (1000.0 + 15 * 10.0) / 16);
  samples.add(0, 0, 10);
  EXPECT_EQ(samples.count(), 16u);
  EXPECT_DOUBLE_EQ(samples.mean_rtt(), 10.0);
  EXPECT_DOUBLE_EQ(samples.rtt_std_dev(), 0.0);
}

TEST(ClockSamplesTest, ExtremeTimesWrapInsteadOfOverflowing) {
  ClockSamples samples;
  samples.add(0, INT64_MAX, 0);
  samples.add(0, INT64_MAX, 0);
  // Twice INT64_MAX wraps to -2, and half of that is -1.
  EXPECT_EQ(samples.median_offset(), -1);  // the pair's sum wraps
  samples.add(~std::uint64_t{0}, INT64_MIN, ~std::uint64_t{0});
  EXPECT_EQ(samples.count(), 3u);
}

class ClockSyncTest : public BridgeFixture {
 protected:
  static void SetUpTestSuite() {
    BridgeFixture::SetUpTestSuite();
    register_once<KestClockSync>();
  }
  void SetUp() override {
    BridgeFixture::SetUp();
    // The tick source counts in microseconds, hence the factor. It is set before the clock node
    // exists.
    godot::Time::get_singleton()->set_tick_source([this] { return now_ms * 1000; });
    clock = add_autoload<KestClockSync>("ClockSync");
  }
  void TearDown() override {
    // The source captures this fixture, and the singleton outlives it, so it has to be removed
    // here.
    godot::Time::get_singleton()->set_tick_source({});
    BridgeFixture::TearDown();
  }

  std::uint64_t now_ms = 50000;
  KestClockSync* clock = nullptr;
};

TEST_F(ClockSyncTest, ARequestGoesOutOnTheFirstFrameAndThenEveryTwoSecondsOfFrameTime) {
  ASSERT_TRUE(connect_zone());
  std::vector<int> sent_on;
  // Half-second frames: the first sends at once, and 2 s have passed again at frames 5 and 9.
  // `now_ms` moves after the call, so the first request carries 50000.
  for (int frame = 1; frame <= 9; ++frame) {
    const std::uint32_t before = game_bridge->counters().tx_msgs;
    clock->_process(0.5);
    if (game_bridge->counters().tx_msgs > before) sent_on.push_back(frame);
    now_ms += 500;
  }
  EXPECT_EQ(sent_on, (std::vector<int>{1, 5, 9}));
  ASSERT_TRUE(zone_received(3));
  const std::vector<protocol::ClientMsg> received = testbed.zone().messages();
  EXPECT_EQ(received.front(), protocol::ClientMsg(protocol::client_msg::ClockRequest{50000}));
}

TEST_F(ClockSyncTest, WithoutAGameBridgeTheCycleSendsNothingAndStillRestarts) {
  tree->get_root()->remove_child(game_bridge);
  clock->_process(0.5);
  tree->get_root()->add_child(game_bridge);
  ASSERT_TRUE(connect_zone());
  // The attempt without a bridge restarted the cycle: 1.5 s is still too early, and the next 0.5 s
  // completes the 2 s.
  clock->_process(1.5);
  EXPECT_EQ(game_bridge->counters().tx_msgs, 0u);
  clock->_process(0.5);
  EXPECT_EQ(game_bridge->counters().tx_msgs, 1u);
}

TEST_F(ClockSyncTest, TheWorldsClockRepliesBecomeSamplesAndReadings) {
  register_once<KestWorld>();
  auto* world_node = add_autoload<KestWorld>("World");
  world_node->forward_clock_reply(now_ms - 100, 90000);
  EXPECT_EQ(clock->samples().count(), 1u);
  const world::ZoneClock& readings = *clock;
  // 90000 - (24950 + 25000) = 40050.
  EXPECT_EQ(readings.median_offset_ms(), 90000 - static_cast<std::int64_t>((now_ms - 100) / 2 + now_ms / 2));
  EXPECT_DOUBLE_EQ(readings.mean_round_trip_ms(), 100.0);
}

TEST_F(ClockSyncTest, ANewZoneConnectionDropsThePreviousServersSamples) {
  ASSERT_TRUE(connect_zone());
  for (int i = 0; i < 5; ++i) clock->add_sample(now_ms - 40, 1'000'000);
  // Makes sure that the zero expected below comes from the reset.
  ASSERT_NE(clock->median_offset_ms(), 0);

  ASSERT_TRUE(connect_zone());
  EXPECT_EQ(clock->samples().count(), 0u);
  EXPECT_EQ(clock->median_offset_ms(), 0);
  EXPECT_EQ(clock->mean_round_trip_ms(), 0.0);
  clock->add_sample(now_ms - 20, static_cast<std::int64_t>(now_ms) + 7);
  // The request left at 49980 and the reply came at 50000, so the midpoint is 49990 and 50007 lies
  // 17 ahead. An old sample left behind would shift this.
  EXPECT_EQ(clock->median_offset_ms(), 17);
  EXPECT_DOUBLE_EQ(clock->mean_round_trip_ms(), 20.0);
}

}  // namespace
}  // namespace kest::client::net::testing
