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

// What the death step did that the pose record must know. Kept by the
// caller from one tick to the next, so that it allocates little.
struct DeathChanges {
  // Ids whose position buffer was erased, ascending.
  std::vector<std::uint64_t> erased_buffers;
  // Indices, ascending, of the ships taken out of the list as the step found
  // it.
  std::vector<std::size_t> removed_ships;

  void clear();
};

// Every ship that lost its structure dies: a wreck, the kill credit, its
// drones die with it, stations and missiles forget it; dead AI ships leave
// the state and old wrecks age out. `missiles` lists the state's homing
// missiles by index (see ProjectileKinds); `changes` is overwritten.
void resolve_deaths(GameState& state, const DefRegistry& registry, const SimConfig& config,
                    std::span<const std::uint32_t> missiles, std::vector<TickEvent>& events,
                    DeathChanges& changes);

// Each live ship's pose goes into its position buffer. `observations` are
// the tick's, entry i for the ship at index i before the death step;
// `changes` are that step's. A ship takes the buffer its observation found
// unless that buffer was erased since, so most ships need no lookup. Unless
// `ids_repeat` (two ships of the list the observations were taken of share
// an id, and so a buffer), every ship pushes into a buffer of its own: the
// ships with a buffer found are then shared out between `workers` workers
// (see for_each_index), the others take theirs from the map afterwards.
void record_poses(GameState& state, std::span<const ShipObservation> observations,
                  const DeathChanges& changes, bool ids_repeat, std::size_t workers);

}  // namespace kest::core
