#pragma once

// What projectiles do by themselves during a tick: move and age, home,
// arm, pulse, draw missiles off, expire, and the mine and pulsar strikes.

#include <vector>

#include "core/def/registry.h"
#include "core/state/game_state.h"
#include "core/state/tick/ship_map.h"
#include "core/state/tick/tick_event.h"

namespace kest::core {

// Moves and ages every projectile that is not spent; missiles steer towards
// their target first (or lose it, see the guidance rules).
void move_projectiles(GameState& state, float dt);

// Flares that are about to pulse draw missiles aimed at their owner off;
// flares at the end of their life report it.
void expire_projectiles(GameState& state, std::vector<TickEvent>& events);

// Armed mines strike the first hostile ship in reach, else the first hostile
// station.
// `ships` indexes the state's ship list as it stands.
void hit_ships(GameState& state, const DefRegistry& registry, std::vector<TickEvent>& events,
               const ShipMap& ships);

// Pulsar rings disable every hostile ship they reach, once per ship; no
// damage and no event.
void hit_ships_second_pass(GameState& state, const DefRegistry& registry, const ShipMap& ships);

}  // namespace kest::core
