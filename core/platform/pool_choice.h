#pragma once

// Whether a step runs on the worker pool or on the calling thread, chosen by
// the wall time each way has been measured to take per item. Measuring the
// whole step, not only its parallel part, counts against the pool what it
// costs beside the map: its start-up, workers that spin after the map on
// processors the calling thread needs, a machine busy with other work. The
// way that loses is measured again now and then, so the choice follows a
// changing load, the less often the more a recheck costs (a recheck of a
// pool on a loaded machine can cost many times a step, when one of its
// workers is descheduled mid-map).
//
// What a step costs per item depends on the step's size (a small step pays
// the pool's fixed cost over few items, a large one misses the caches more),
// so the measurements hold only near the size they were taken at: a step far
// larger or smaller starts the choice afresh. The first step of each way
// after a fresh start is not counted: it pays once for what the steps after
// it share (the pool's threads starting, caches filling).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kest::core {

class PoolChoice {
 public:
  // Below `min_items` the pool is never used.
  explicit PoolChoice(std::size_t min_items) : min_items_(min_items) {}

  // Whether the next step of `items` items should run on the pool: a way
  // not yet measured at about this size is tried first (the pool before the
  // calling thread), then the cheaper one, and now and then the dearer one
  // again: as often as the extra cost of its last recheck lets a recheck
  // cost at most `kRecheckShare` of the time the steps since the last one
  // took, but never more often than every `kFirstRecheck` steps nor less
  // often than every `kLastRecheck`. A pool that costs many times the
  // calling thread (a small step, a loaded machine) is thus measured again
  // only rarely, and one that costs about the same, or whose smoothed cost
  // is still high from one held-up step, is soon given a fresh chance.
  bool use_pool(std::size_t items);

  // Records the wall time, in seconds, of the step `use_pool` chose last.
  void record(bool pooled, std::size_t items, double seconds);

  static constexpr std::uint32_t kFirstRecheck = 32;
  static constexpr std::uint32_t kLastRecheck = 16384;
  // Half a percent: the tick chooses for two sections, so their rechecks
  // together cost at most 1% of the time.
  static constexpr double kRecheckShare = 0.005;
  // Measurements hold for steps up to this factor larger or smaller than
  // the one the choice started afresh at.
  static constexpr double kSizeSpan = 1.5;

 private:
  std::optional<double>& cost_of(bool pooled) { return cost_per_item_[pooled ? 1 : 0]; }
  // Whether the pool costs less, once both ways are measured.
  std::optional<bool> pool_wins() const;
  // Steps between rechecks for what a recheck that took `recheck_cost` per
  // item cost beside the winning way.
  std::uint32_t recheck_interval(double recheck_cost) const;
  // Forgets every measurement, for steps of about `items` items.
  void start_afresh(std::size_t items);
  bool holds_for(std::size_t items) const;

  std::size_t min_items_;
  // Seconds per item, smoothed over the recent steps: on the calling thread,
  // on the pool.
  std::array<std::optional<double>, 2> cost_per_item_;
  // Whether each way has run its first, uncounted step since the fresh
  // start.
  std::array<bool, 2> warmed_up_{};
  // The step size the measurements were taken at (0: none yet).
  std::size_t measured_items_ = 0;
  std::uint32_t since_recheck_ = 0;
  std::uint32_t recheck_every_ = kFirstRecheck;
  bool rechecking_ = false;  // the last choice measures the losing way again
};

}  // namespace kest::core
