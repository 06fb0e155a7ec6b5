#include "core/platform/pool_choice.h"

namespace kest::core {
namespace {

// Weight of the newest measurement in the smoothed cost.
constexpr double kNewestWeight = 0.25;

}  // namespace

bool PoolChoice::use_pool(std::size_t items) {
  if (items < min_items_) return false;
  if (!cost_of(true)) return true;
  if (!cost_of(false)) return false;
  const bool pool_wins = *cost_of(true) < *cost_of(false);
  rechecking_ = ++since_recheck_ >= kRecheckEvery;
  if (!rechecking_) return pool_wins;
  since_recheck_ = 0;
  return !pool_wins;
}

void PoolChoice::record(bool pooled, std::size_t items, double seconds) {
  if (items == 0 || !(seconds >= 0.0)) return;
  const double cost = seconds / static_cast<double>(items);
  std::optional<double>& smoothed = cost_of(pooled);
  // A recheck replaces the losing way's cost: the old one is stale. Should
  // the new one be an outlier, the way it wins for is measured every step
  // from then on and soon loses again.
  const bool fresh = !smoothed || rechecking_;
  rechecking_ = false;
  smoothed = fresh ? cost : *smoothed + kNewestWeight * (cost - *smoothed);
}

}  // namespace kest::core
