#include "core/state/position_buffer.h"

#include <algorithm>
#include <cmath>

#include "core/util/angle.h"
#include "core/util/exact_math.h"

namespace kest::core {

PositionBuffer::PositionBuffer() { samples.reserve(kCapacity); }

namespace {

constexpr std::size_t kRing = PositionBuffer::kCapacity;

// The ring slot after `head`, which a push into a full ring overwrites.
std::uint64_t slot_after_head(const PositionBuffer& buffer) {
  return (buffer.head % kRing + 1) % kRing;
}

// The layout is read from the length of `samples`: below 64 the samples lie
// oldest first, from 64 on the first 64 form a ring with the newest at head.
struct RingView {
  const PoseSample* samples;
  std::size_t held;
  std::size_t oldest;

  explicit RingView(const PositionBuffer& buffer)
      : samples(buffer.samples.data()), held(std::min(buffer.samples.size(), kRing)),
        oldest(held == kRing ? slot_after_head(buffer) : 0) {}

  // The k-th sample counted from the oldest.
  const PoseSample& at(std::size_t k) const { return samples[(oldest + k) % kRing]; }

  // How many samples from the oldest on come before the first one later
  // than t (all of them when none is): the walk in ring order, run as the
  // two stretches of the storage that the ring order reads, times only.
  std::size_t count_up_to(std::uint64_t t) const {
    for (std::size_t i = oldest; i < held; ++i) {
      if (samples[i].time_ms > t) return i - oldest;
    }
    for (std::size_t i = 0; i < oldest; ++i) {
      if (samples[i].time_ms > t) return held - oldest + i;
    }
    return held;
  }
};

PoseSample dead_reckoned(const PoseSample& from, std::uint64_t t) {
  const float elapsed = static_cast<float>(t - from.time_ms) / 1000.0F;
  PoseSample pose = from;
  pose.x = from.x + std::cos(from.heading) * from.speed * elapsed;
  pose.y = from.y + std::sin(from.heading) * from.speed * elapsed;
  pose.time_ms = t;
  return pose;
}

PoseSample interpolated(const PoseSample& a, const PoseSample& b, std::uint64_t t) {
  const float fraction =
      std::min(static_cast<float>(t - a.time_ms) / static_cast<float>(b.time_ms - a.time_ms), 1.0F);
  PoseSample pose;
  pose.x = a.x + (b.x - a.x) * fraction;
  pose.y = a.y + (b.y - a.y) * fraction;
  pose.speed = a.speed + (b.speed - a.speed) * fraction;
  pose.heading = a.heading + wrap_angle(b.heading - a.heading) * fraction;
  pose.time_ms = t;
  return pose;
}

// The pose at t from a ring that holds at least one sample.
PoseSample sampled(const RingView& ring, std::uint64_t t) {
  const std::size_t later = ring.count_up_to(t);
  if (later == ring.held) return dead_reckoned(ring.at(ring.held - 1), t);
  if (later == 0) return ring.at(0);
  // a.time_ms <= t < b.time_ms, so both differences are positive.
  return interpolated(ring.at(later - 1), ring.at(later), t);
}

}  // namespace

void PositionBuffer::push(const PoseSample& sample) {
  if (samples.size() >= kCapacity) {
    head = slot_after_head(*this);
    samples[head] = sample;
    count = kCapacity;
    return;
  }
  samples.push_back(sample);
  head = samples.size() - 1;
  count = samples.size();
}

std::optional<PoseSample> PositionBuffer::sample_at(std::uint64_t t) const {
  const RingView ring(*this);
  if (ring.held == 0) return std::nullopt;
  return sampled(ring, t);
}

std::optional<PoseSample> PositionBuffer::sample_delayed(std::uint64_t now,
                                                         std::uint64_t delay) const {
  const RingView ring(*this);
  if (ring.held == 0) return std::nullopt;
  const PoseSample& oldest = ring.at(0);
  if (now >= saturating_add(oldest.time_ms, delay))
    return sampled(ring, saturating_sub(now, delay));
  return oldest;
}

const PoseSample* PositionBuffer::oldest_sample() const {
  const RingView ring(*this);
  return ring.held == 0 ? nullptr : &ring.at(0);
}

const PoseSample* PositionBuffer::next_slot() const {
  if (samples.size() >= kCapacity) return &samples[slot_after_head(*this)];
  // One past the held samples, inside the storage the push fills.
  return samples.size() < samples.capacity() ? samples.data() + samples.size() : nullptr;
}

}  // namespace kest::core
