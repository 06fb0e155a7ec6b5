#include "core/state/tick/station_targets.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kest::core {
namespace {

// Added to every grid query so that rounding at a cell border never hides a
// ship that lies exactly at the searched distance.
constexpr float kQueryMargin = 1.0f;

bool listed(const Station& station, std::uint64_t ship_id) {
  const auto& list = station.kill_on_sight;
  return std::find(list.begin(), list.end(), ship_id) != list.end();
}

}  // namespace

StationTargets::StationTargets(const ShipMap& ships, const Station& station)
    : ships_(ships), station_(station) {}

bool StationTargets::is_target(const Ship& ship) const {
  if (!ship.is_live() || ship.stealth_active || ship.cloak_active) return false;
  return listed(station_, ship.id) ||
         (ship.team != 0 && ship.team != station_.team && station_.team != 0);
}

template <class Indices>
void StationTargets::consider(const Indices& indices, float radius,
                              std::optional<StationTarget>& best) const {
  for (const auto index : indices) {
    const Ship& ship = ships_.ships[index];
    if (!is_target(ship)) continue;
    const float squared = distance_squared({ship.x, ship.y}, {station_.x, station_.y});
    if (!(squared <= radius * radius)) continue;
    if (best && (squared > best->distance_squared ||
                 (squared == best->distance_squared && index >= best->ship_index))) {
      continue;
    }
    best = StationTarget{index,
                         ship.id,
                         ship.combat_id(),
                         ship.x,
                         ship.y,
                         std::cos(ship.heading) * ship.speed,
                         std::sin(ship.heading) * ship.speed,
                         squared};
  }
}

std::optional<StationTarget> StationTargets::nearest_within(float range) {
  const float reach = std::fabs(range);
  if (std::isnan(reach)) return std::nullopt;
  if (!nearest_ && searched_ < reach) {
    thread_local std::vector<std::uint32_t> in_cells;
    float radius = std::max(searched_ * 2.0f, ships_.grid.cell_size);
    while (true) {
      radius = std::min(radius, reach);
      ships_.grid.query(station_.x, station_.y, radius + kQueryMargin, in_cells);
      std::optional<StationTarget> best;
      consider(in_cells, radius, best);
      consider(ships_.off_grid, radius, best);
      searched_ = radius;
      if (best) {
        nearest_ = best;
        break;
      }
      if (radius >= reach) break;
      radius *= 2.0f;
    }
  }
  if (nearest_ && nearest_->distance_squared <= reach * reach) return nearest_;
  return std::nullopt;
}

}  // namespace kest::core
