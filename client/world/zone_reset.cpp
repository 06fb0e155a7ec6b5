/*
 * Clears a zone and then stores its new map size, keeping the old size when the new one is
 * unusable.
 */
#include "client/world/zone_reset.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "client/world/docking.h"
#include "engine/core/error_macros.h"

namespace kest::client::world {

void set_map_size(WorldRecord& world, float size) {
  if (!std::isfinite(size) || !(size > 0.0f)) {
    WARN_PRINT("set_map_size: map size " + std::to_string(size) + " is not a positive finite size, kept " +
               std::to_string(world.sim_config.map_size));
    return;
  }
  world.sim_config.map_size = size;
}

void reset_zone(WorldRecord& world, float width, float height) {
  clear_zone(world);
  // A 4000 by 6000 zone gets size 6000; if both are NaN the result is NaN, which set_map_size
  // refuses.
  set_map_size(world, std::fmax(width, height));
}

}  // namespace kest::client::world
