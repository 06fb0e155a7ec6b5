#pragma once

// The station part of the tick: shields regenerate, hostile shots hit, hit
// streaks put attackers on the kill-on-sight list, and the turrets and
// missile banks fire at the nearest target in range.

#include "core/def/registry.h"
#include "core/spatial.h"
#include "core/state/game_state.h"
#include "core/state/tick/ship_map.h"
#include "core/state/tick/shots.h"

namespace kest::core {

// Every station in list order; destroyed stations (team 255) are skipped.
void step_stations(GameState& state, const DefRegistry& registry, TickOutput& output,
                   const SpatialGrid& projectile_grid, const ShipMap& ships, float dt);

}  // namespace kest::core
