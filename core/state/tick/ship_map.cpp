/*
 * Fills the grid, the id index and the off-grid list from one ship list, so that all three share
 * its indices.
 */
#include "core/state/tick/ship_map.h"

namespace kest::core {

void ShipMap::index(std::span<const Ship> all_ships, float map_size) {
  ships = all_ships;
  fill_grid(grid, all_ships, map_size);
  ids.rebuild(all_ships);
  off_grid.clear();
  const float extent = static_cast<float>(grid.dim) * grid.cell_size;
  for (std::size_t i = 0; i < ships.size(); ++i) {
    const Ship& ship = ships[i];
    // A NaN coordinate fails these comparisons, so that ship goes to off_grid.
    const bool inside = ship.x >= 0.0f && ship.x < extent && ship.y >= 0.0f && ship.y < extent;
    if (!inside) off_grid.push_back(i);
  }
}

}  // namespace kest::core
