#pragma once

// The recent poses of one ship, so that it can be drawn where it was a moment
// ago (between the samples the zone server sent) and extrapolated when the
// samples stop.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kest::core {

struct PoseSample {
  float x = 0.0F;
  float y = 0.0F;
  float heading = 0.0F;
  float speed = 0.0F;
  std::uint64_t time_ms = 0;

  friend bool operator==(const PoseSample&, const PoseSample&) = default;
};

// A ring of the last 64 samples in push order (not sorted by time). While
// fewer than 64 are held they lie oldest first; once 64 are held the newest is
// at `head` and the oldest right after it.
//
// The fields may come from the network as they stand; every operation is
// defined for any values of them: the layout is read from the length of
// `samples` alone (entries past the 64th are never read, `head` is taken
// modulo 64 and `count` only reported).
struct PositionBuffer {
  static constexpr std::size_t kCapacity = 64;

  std::vector<PoseSample> samples;
  std::uint64_t head = 0;
  std::uint64_t count = 0;

  // Empty, with room for all 64 samples, so pushing never allocates.
  PositionBuffer();

  // Appends, or once full overwrites the oldest. No time order is checked.
  void push(const PoseSample& sample);

  // The pose at game time t: interpolated between the samples around t,
  // dead-reckoned from the newest when t is at or after every sample, or the
  // oldest sample itself (with its own time) when t is before every sample.
  // Absent when empty.
  std::optional<PoseSample> sample_at(std::uint64_t t) const;

  // The pose `delay` milliseconds before `now`; the oldest sample itself while
  // the buffer does not reach back that far. Absent when empty.
  std::optional<PoseSample> sample_delayed(std::uint64_t now, std::uint64_t delay) const;

  // The oldest sample, where every sampling starts reading; none when empty.
  const PoseSample* oldest_sample() const;

  // Where the next push writes, so that it can be fetched ahead; none when
  // that push must first grow the storage.
  const PoseSample* next_slot() const;

  friend bool operator==(const PositionBuffer&, const PositionBuffer&) = default;
};

}  // namespace kest::core
