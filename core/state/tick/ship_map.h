#pragma once

// The ships as they stand after the ship step (positions change again only
// in the clamp at the end of the tick), indexed by place and by id for the
// station step, the mine and pulsar strikes and the kill-on-sight checks.

#include <cstddef>
#include <span>
#include <vector>

#include "core/spatial.h"
#include "core/state/ship.h"
#include "core/state/tick/ship_id_index.h"

namespace kest::core {

// Sizes `grid` for the map and fills it over the (x, y) of every record;
// entity i is records[i]. The grid's storage is reused.
template <class Record>
void fill_grid(SpatialGrid& grid, std::span<const Record> records, float map_size) {
  thread_local std::vector<GridPoint> positions;
  positions.clear();
  positions.reserve(records.size());
  for (const Record& record : records) positions.push_back({record.x, record.y});
  grid.fit_map_size(map_size);
  grid.rebuild(positions);
}

// Kept from one tick to the next, so that indexing the ships again allocates
// only when the zone grows.
struct ShipMap {
  // Indexes `all_ships` as they stand; valid while they keep their order,
  // ids and places.
  void index(std::span<const Ship> all_ships, float map_size);

  std::span<const Ship> ships;
  // Over every ship's (x, y), dead ships included.
  SpatialGrid grid = SpatialGrid::for_map_size(0.0f);
  ShipIdIndex ids;
  // Ships the grid may not index (outside the square it covers, or at a
  // position that is not a number); searches that must not miss any ship
  // look at these too.
  std::vector<std::size_t> off_grid;
};

}  // namespace kest::core
