#include "core/state/tick/ship_map.h"

namespace kest::core {
ShipMap::ShipMap(std::span<const Ship> all_ships, float map_size)
    : ships(all_ships), grid(grid_over(all_ships, map_size)), ids(all_ships) {
  const float extent = static_cast<float>(grid.dim) * grid.cell_size;
  for (std::size_t i = 0; i < ships.size(); ++i) {
    const Ship& ship = ships[i];
    const bool inside = ship.x >= 0.0f && ship.x < extent && ship.y >= 0.0f && ship.y < extent;
    if (!inside) off_grid.push_back(i);
  }
}

}  // namespace kest::core
