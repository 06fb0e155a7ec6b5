// The clock offset to the zone server and the round-trip time, kept over the
// last 16 clock replies: the median offset, the mean round trip and its
// standard deviation, recomputed with every reply. Times in milliseconds;
// the arithmetic wraps as 64-bit integers do.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kest::client::net {

class ClockSamples {
 public:
  static constexpr std::size_t capacity = 16;

  // One reply: the echoed client time `t0` of its request, the server's time
  // `ts` and the client's time `t1` on arrival.
  void add(std::uint64_t t0, std::int64_t ts, std::uint64_t t1);
  // Back to no samples: every published value 0.
  void clear() { *this = ClockSamples{}; }

  std::size_t count() const { return count_; }
  std::int64_t median_offset() const { return median_offset_; }
  double mean_rtt() const { return mean_rtt_; }
  double rtt_std_dev() const { return rtt_std_dev_; }

 private:
  void publish();

  std::array<std::int64_t, capacity> offsets_{};
  std::array<std::uint64_t, capacity> rtts_{};
  std::size_t count_ = 0;
  std::size_t write_index_ = 0;
  std::int64_t median_offset_ = 0;
  double mean_rtt_ = 0.0;
  double rtt_std_dev_ = 0.0;
};

}  // namespace kest::client::net
