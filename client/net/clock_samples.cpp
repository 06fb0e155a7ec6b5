/*
 * Keeps recent clock replies in a ring and refreshes the published statistics after each one. Once
 * the ring is full, a new reply overwrites the oldest.
 */
#include "client/net/clock_samples.h"

#include <algorithm>
#include <cmath>

namespace kest::client::net {

void ClockSamples::add(std::uint64_t t0, std::int64_t ts, std::uint64_t t1) {
  const std::uint64_t rtt = t1 >= t0 ? t1 - t0 : 0;
  // The server's time minus the client's estimate of when the server stamped it.
  const std::uint64_t midpoint = t0 / 2 + t1 / 2;
  // With t0 = 1000, t1 = 1100 and ts = 5050 the midpoint is 1050 and the offset 4000. Subtracting
  // as unsigned keeps a wrap well defined.
  offsets_[write_index_] = static_cast<std::int64_t>(static_cast<std::uint64_t>(ts) - midpoint);
  rtts_[write_index_] = rtt;
  write_index_ = (write_index_ + 1) % capacity;
  count_ = std::min(count_ + 1, capacity);
  publish();
}

void ClockSamples::publish() {
  std::array<std::int64_t, capacity> sorted = offsets_;
  // Sorts a copy, since the ring must keep its order of arrival, and only the filled slots.
  std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count_));
  if (count_ % 2 == 1) {
    median_offset_ = sorted[count_ / 2];
  } else {
    const auto sum = static_cast<std::int64_t>(static_cast<std::uint64_t>(sorted[count_ / 2 - 1]) +
                                               static_cast<std::uint64_t>(sorted[count_ / 2]));
    // An even count has two middle values, so their mean is taken.
    median_offset_ = sum / 2;
  }

  std::uint64_t rtt_sum = 0;
  for (std::size_t i = 0; i < count_; ++i) rtt_sum += rtts_[i];
  const double count = static_cast<double>(count_);
  mean_rtt_ = static_cast<double>(rtt_sum) / count;
  double squares = 0.0;
  for (std::size_t i = 0; i < count_; ++i) {
    const double deviation = static_cast<double>(rtts_[i]) - mean_rtt_;
    squares += deviation * deviation;
  }
  rtt_std_dev_ = std::sqrt(squares / count);
}

}  // namespace kest::client::net
