/*
 * Turns the counts gathered since the last publication into rates, averaged over the time that
 * really passed.
 */
#include "client/net/traffic_stats.h"

namespace kest::client::net {

void TrafficStats::advance(double delta, std::uint32_t new_flushes) {
  flushes += new_flushes;
  elapsed += static_cast<float>(delta);
  if (elapsed < 1.0f) return;
  // Bytes times 8 are bits, 1000 to the kilobit: 250,000 bytes in 2 s give 1000 kbps.
  rx_kbps = static_cast<float>(rx_bytes) * 8.0f / (elapsed * 1000.0f);
  tx_kbps = static_cast<float>(tx_bytes) * 8.0f / (elapsed * 1000.0f);
  rx_pps = static_cast<float>(rx_packets) / elapsed;
  tx_pps = static_cast<float>(tx_packets) / elapsed;
  tx_fps = static_cast<float>(flushes) / elapsed;
  tx_batch_avg = flushes != 0 ? static_cast<float>(tx_packets) / static_cast<float>(flushes) : 0.0f;
  rx_bytes = tx_bytes = 0;
  rx_packets = tx_packets = flushes = 0;
  elapsed = 0.0f;
}

}  // namespace kest::client::net
