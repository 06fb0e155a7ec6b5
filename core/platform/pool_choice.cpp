#include "core/platform/pool_choice.h"

#include <algorithm>
#include <cmath>

namespace kest::core {
namespace {

// Weight of the newest measurement in the smoothed cost, which follows the
// mean of a way's recent steps. A recheck of the losing way, whose cost is
// old, counts at half weight.
constexpr double kStepWeight = 0.1;
constexpr double kRecheckWeight = 0.5;

// A step counts as at most this many times the smoothed cost. One step held
// up by a descheduled thread (the calling thread's or a worker's) would
// otherwise make its way look dearer for many steps; if it was the winning
// way, the choice would then keep the other one until a recheck that the
// inflated cost puts far off. Steps that are slow again and again still
// raise the cost as fast as the weight allows.
constexpr double kMostCounted = 3.0;

// The pool wins only when it measures clearly cheaper: its costs vary more
// (a descheduled worker holds the whole map up), and a close call between
// two noisy measurements would flip the choice back and forth.
constexpr double kPoolAdvantage = 0.9;

}  // namespace

bool PoolChoice::use_pool(std::size_t items) {
  if (items < min_items_) return false;
  if (!holds_for(items)) start_afresh(items);
  if (!cost_of(true)) return true;
  if (!cost_of(false)) return false;
  const bool pool = *pool_wins();
  rechecking_ = ++since_recheck_ >= recheck_every_;
  if (!rechecking_) return pool;
  since_recheck_ = 0;
  return !pool;
}

void PoolChoice::record(bool pooled, std::size_t items, double seconds) {
  if (items == 0 || !(seconds >= 0.0)) return;
  bool& warmed_up = warmed_up_[pooled ? 1 : 0];
  if (!warmed_up) {
    warmed_up = true;
    return;
  }
  const double cost = seconds / static_cast<double>(items);
  std::optional<double>& smoothed = cost_of(pooled);
  if (!smoothed) {
    smoothed = cost;
  } else {
    const double weight = rechecking_ ? kRecheckWeight : kStepWeight;
    *smoothed += weight * (std::min(cost, kMostCounted * *smoothed) - *smoothed);
  }
  if (rechecking_) recheck_every_ = recheck_interval(cost);
  rechecking_ = false;
}

bool PoolChoice::holds_for(std::size_t items) const {
  const auto size = static_cast<double>(items);
  const auto measured = static_cast<double>(measured_items_);
  return size <= measured * kSizeSpan && measured <= size * kSizeSpan;
}

void PoolChoice::start_afresh(std::size_t items) {
  cost_per_item_ = {};
  warmed_up_ = {};
  measured_items_ = items;
  since_recheck_ = 0;
  recheck_every_ = kFirstRecheck;
  rechecking_ = false;
}

std::uint32_t PoolChoice::recheck_interval(double recheck_cost) const {
  const auto& [thread, pool] = cost_per_item_;
  if (!thread || !pool) return kFirstRecheck;
  const double cheaper = std::min(*thread, *pool);
  const double extra = std::max(recheck_cost - cheaper, 0.0);
  if (!(cheaper > 0.0)) return kLastRecheck;
  const double steps = std::ceil(extra / (cheaper * kRecheckShare));
  if (!(steps < static_cast<double>(kLastRecheck))) return kLastRecheck;
  return std::max(kFirstRecheck, static_cast<std::uint32_t>(steps));
}

std::optional<bool> PoolChoice::pool_wins() const {
  const auto& [thread, pool] = cost_per_item_;
  if (!thread || !pool) return std::nullopt;
  return *pool < kPoolAdvantage * *thread;
}

}  // namespace kest::core
