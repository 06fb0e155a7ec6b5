// The traffic rates published once a second.
#include "client/net/traffic_stats.h"

#include <gtest/gtest.h>

namespace kest::client::net {
namespace {

TEST(TrafficStats, RatesStayZeroUntilASecondHasGathered) {
  TrafficStats stats;
  stats.count_rx(500);
  stats.count_tx(100);
  // Half a second is short of the full one, so nothing is published and the three flushes stay in
  // the running count.
  stats.advance(0.5, 3);
  EXPECT_EQ(stats.rx_kbps, 0.0f);
  EXPECT_EQ(stats.tx_fps, 0.0f);
  EXPECT_EQ(stats.tx_batch_avg, 0.0f);
  EXPECT_EQ(stats.flushes, 3u);
}

TEST(TrafficStats, PublishesOverTheWholeElapsedTimeAndRestarts) {
  TrafficStats stats;
  stats.advance(0.98, 0);
  for (int i = 0; i < 4; ++i) stats.count_rx(1030);
  for (int i = 0; i < 6; ++i) stats.count_tx(103);
  // The time before the traffic counts too: 0.98 + 0.05 passes one second, and the rates are
  // divided by 1.03, not by 1.
  stats.advance(0.05, 2);  // 1.03 s in all
  // Bits over milliseconds give kilobits per second: 4 * 1030 * 8 / 1030 = 32.
  EXPECT_FLOAT_EQ(stats.rx_kbps, 4 * 1030 * 8.0f / 1030.0f);
  EXPECT_FLOAT_EQ(stats.tx_kbps, 6 * 103 * 8.0f / 1030.0f);
  EXPECT_FLOAT_EQ(stats.rx_pps, 4 / 1.03f);
  EXPECT_FLOAT_EQ(stats.tx_pps, 6 / 1.03f);
  EXPECT_FLOAT_EQ(stats.tx_fps, 2 / 1.03f);
  // Six packets over two flushes.
  EXPECT_FLOAT_EQ(stats.tx_batch_avg, 3.0f);
  EXPECT_EQ(stats.elapsed, 0.0f);
  EXPECT_EQ(stats.rx_bytes + stats.tx_bytes + stats.rx_packets + stats.tx_packets + stats.flushes, 0u);
}

TEST(TrafficStats, WithoutFlushesTheBatchAverageIsZero) {
  TrafficStats stats;
  // The second argument is the number of packets, five here for 10 bytes.
  stats.count_tx(10, 5);
  stats.advance(1.0, 0);
  EXPECT_EQ(stats.tx_fps, 0.0f);
  EXPECT_EQ(stats.tx_batch_avg, 0.0f);
  EXPECT_FLOAT_EQ(stats.tx_pps, 5.0f);
}

}  // namespace
}  // namespace kest::client::net
