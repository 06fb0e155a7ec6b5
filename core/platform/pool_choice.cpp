#include "core/platform/pool_choice.h"

#include <algorithm>

namespace kest::core {
namespace {

// Weight of the newest measurement in the smoothed cost: of a step of the
// winning way, and of a recheck of the losing one (whose cost is older).
constexpr double kNewestWeight = 0.25;
constexpr double kRecheckWeight = 0.5;

}  // namespace

bool PoolChoice::use_pool(std::size_t items) {
  if (items < min_items_) return false;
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
  const std::optional<bool> pool_won = pool_wins();
  const double cost = seconds / static_cast<double>(items);
  std::optional<double>& smoothed = cost_of(pooled);
  const double weight = rechecking_ ? kRecheckWeight : kNewestWeight;
  smoothed = smoothed ? *smoothed + weight * (cost - *smoothed) : cost;
  // Rechecks come sooner after the winner changes, later while it holds.
  if (pool_won && pool_won != pool_wins()) {
    recheck_every_ = kFirstRecheck;
    since_recheck_ = 0;
  } else if (rechecking_) {
    recheck_every_ = std::min(recheck_every_ * 2, kLastRecheck);
  }
  rechecking_ = false;
}

std::optional<bool> PoolChoice::pool_wins() const {
  const auto& [thread, pool] = cost_per_item_;
  if (!thread || !pool) return std::nullopt;
  return *pool < *thread;
}

}  // namespace kest::core
