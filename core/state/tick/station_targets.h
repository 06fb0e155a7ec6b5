#pragma once

// The ships a station shoots at: alive, neither stealthed nor cloaked, and
// either on its kill-on-sight list or of a real team (not 0) other than the
// station's while the station's own team is not 0. Turrets and launchers
// take the nearest of them (earlier in the ship list on equal distance) when
// it lies within their range; the search widens through the ship grid only
// as far as a weapon's range asks, so a station costs about the same however
// many ships the zone holds.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/state/station.h"
#include "core/state/tick/ship_map.h"

namespace kest::core {

struct StationTarget {
  std::size_t ship_index = 0;
  std::uint64_t ship_id = 0;
  CombatId combat_id;
  float x = 0.0f;
  float y = 0.0f;
  float vx = 0.0f;
  float vy = 0.0f;
  float distance_squared = 0.0f;
};

class StationTargets {
 public:
  StationTargets(const ShipMap& ships, const Station& station);

  // The nearest target when its squared distance is at most range².
  std::optional<StationTarget> nearest_within(float range);

 private:
  bool is_target(const Ship& ship) const;
  // The nearest target among `indices` within `radius`, or `best` if nearer.
  template <class Indices>
  void consider(const Indices& indices, float radius, std::optional<StationTarget>& best) const;

  const ShipMap& ships_;
  const Station& station_;
  // Radius searched so far without finding a target, and the nearest target
  // once one was found (it is then the nearest of all).
  float searched_ = -1.0f;
  std::optional<StationTarget> nearest_;
};

}  // namespace kest::core
