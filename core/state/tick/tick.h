#pragma once

// One frame of the zone's simulation: ships, stations and projectiles step,
// hits and deaths are resolved, the ships are kept on the map, and the events
// of the frame come back in the order they happened.

#include <vector>

#include "core/def/registry.h"
#include "core/state/game_state.h"
#include "core/state/sim_config.h"
#include "core/state/tick/tick_event.h"

namespace kest::core {

// Advances `state` by `dt` seconds. The per-ship observation, the
// projectile motion and the pose record run on the worker pool: each task
// reads the state and writes only its own result, its own projectile or its
// own ship's position buffer, and every other change happens on the calling
// thread, so the result is the same for every worker count (the flare and
// cloak draws come from the calling thread's generator). They run on
// `config.workers` workers: by default the calling thread alone.
//
// A definition id that the registry does not hold stops the tick with
// FatalError "Invalid definition ID.". The state then stays whole and can be
// ticked again once the offending record is dealt with: every record is left
// complete, drones and projectiles already created join their lists, spent
// and expired projectiles leave at the end of the next tick, and the
// counters and the clock do not advance.
//
// A map size that is negative or not a number keeps ships above 0 only;
// the grids cope with any size.
std::vector<TickEvent> tick(GameState& state, const DefRegistry& registry, const SimConfig& config,
                            float dt);

}  // namespace kest::core
