#pragma once

// The ship part of the tick: every ship observed (in parallel), then stepped
// one after another on the calling thread: timers, motion, energy, hits,
// targeting, weapons and special devices.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/def/registry.h"
#include "core/spatial.h"
#include "core/state/game_state.h"
#include "core/state/sim_config.h"
#include "core/state/tick/observation.h"
#include "core/state/tick/ship_id_index.h"
#include "core/state/tick/shots.h"

namespace kest::core {

// What every ship step of one tick shares.
struct ShipStepContext {
  GameState& state;
  const DefRegistry& registry;
  std::optional<std::uint64_t> local_player_id;
  float dt = 0.0f;
  const TargetBoard& targets;
  // The ships as they stand during the ship step (ids and order unchanged).
  const ShipIdIndex& ship_ids;
  TickOutput& output;
  // Drones launched in this tick; appended to the state after the last step.
  std::vector<Ship>& new_ships;
};

// The definitions a ship step looks up at its start.
struct ShipDefs {
  const ShipDef& hull;
  const ShieldDef& shield;
  const CapacitorDef& capacitor;
  const GeneratorDef& generator;
};

// What the ship part keeps from one tick to the next, so that a steady tick
// allocates little; its contents matter only within one call.
struct ShipStepScratch {
  std::vector<ShipObservation> observations;
  ShipIdIndex ship_ids;
};

// Observes every ship, steps the live ones in list order and appends the
// launched drones. Drones launched so far join the ship list even when a
// step fails, so no launcher is left flagged without drones.
void tick_ships(GameState& state, const DefRegistry& registry, const SimConfig& config,
                TickOutput& output, const SpatialGrid& projectile_grid, ShipStepScratch& scratch,
                float dt);

void apply_ship_step(ShipStepContext& context, std::size_t index,
                     const ShipObservation& observation);

// Forward guns (on fire_gun), turrets (at the found target or the aim angle)
// and missiles (on the press of fire_missile). Returns whether anything
// fired.
bool fire_weapons(const ShipStepContext& context, Ship& ship, const ShipDefs& defs,
                  const ShipAppearance& self, const std::optional<TargetCandidate>& target);

// A drone launch recorded at activation and carried out at the end of the
// step.
struct DroneLaunch {
  CombatId launcher;
  std::uint64_t id = 0;
  std::string name;
  std::string ship_def_id;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float speed = 0.0f;
  std::uint8_t team = 0;
  bool drone_computer = false;
  std::uint32_t count = 1;
};

// Activation of the special slot the input names; returns the drone launch
// when a Drone device was used.
std::optional<DroneLaunch> activate_special(const ShipStepContext& context, Ship& ship,
                                            const ShipDefs& defs);

// Upkeep of the devices that stay on, then the reveal of a ship that fired.
void keep_toggles(const ShipStepContext& context, Ship& ship, const CapacitorDef& capacitor,
                  bool fired);

void launch_drones(ShipStepContext& context, const DroneLaunch& launch);

}  // namespace kest::core
