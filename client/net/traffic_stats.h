// The socket's traffic counters and the rates published from them once a
// second.
#pragma once

#include <cstdint>

namespace kest::client::net {

struct TrafficStats {
  std::uint64_t rx_bytes = 0;
  std::uint64_t tx_bytes = 0;
  std::uint32_t rx_packets = 0;
  std::uint32_t tx_packets = 0;
  std::uint32_t flushes = 0;
  float elapsed = 0.0f;

  float rx_kbps = 0.0f;
  float tx_kbps = 0.0f;
  float rx_pps = 0.0f;
  float tx_pps = 0.0f;
  float tx_fps = 0.0f;
  float tx_batch_avg = 0.0f;

  void count_rx(std::uint64_t bytes) {
    rx_bytes += bytes;
    ++rx_packets;
  }
  void count_tx(std::uint64_t bytes, std::uint32_t messages = 1) {
    tx_bytes += bytes;
    tx_packets += messages;
  }

  // Adds the frame's flushes and time; once a second has gathered, publishes
  // the rates over it and restarts every counter (the time beyond the second
  // is not carried over).
  void advance(double delta, std::uint32_t new_flushes);
};

}  // namespace kest::client::net
