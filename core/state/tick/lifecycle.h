#pragma once

// Deaths and clean-up near the end of the tick, and the pose record.

#include <span>
#include <vector>

#include "core/def/registry.h"
#include "core/state/game_state.h"
#include "core/state/sim_config.h"
#include "core/state/tick/observation.h"
#include "core/state/tick/tick_event.h"

namespace kest::core {

// Wrecks older than this (in game time) are dropped.
inline constexpr std::uint64_t kWreckLifetimeMs = 300000;
// At most this many wrecks stay in the state; the oldest go first.
inline constexpr std::size_t kMaxWrecks = 10000;

// Every ship that lost its structure dies: a wreck, the kill credit, its
// drones die with it, stations and missiles forget it; dead AI ships leave
// the state and old wrecks age out.
void resolve_deaths(GameState& state, const DefRegistry& registry, const SimConfig& config,
                    std::vector<TickEvent>& events);

// Each live ship's pose goes into its position buffer. `observations` are
// the tick's, entry i for the ship then at index i; the buffers they found
// are used as they stand while `buffers_kept` (no buffer was erased since),
// for the ships still at their index, so most ships need no lookup.
void record_poses(GameState& state, std::span<const ShipObservation> observations,
                  bool buffers_kept);

}  // namespace kest::core
