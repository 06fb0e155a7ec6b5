// The ship step: timers, motion, energy and shield, hits taken, target
// selection, then weapons and special devices.

#include <algorithm>
#include <cmath>
#include <span>

#include "core/state/tick/combat_rules.h"
#include "core/state/tick/prefetch.h"
#include "core/state/tick/ship_steps.h"
#include "core/state/tick/step_start.h"

namespace kest::core {
namespace {

// Seconds for which a ship that took damage credits its attacker.
constexpr float kAttackerCreditTime = 3.0f;

template <class Slot>
void advance_reloads(std::vector<Slot>& slots, float step) {
  for (Slot& slot : slots) {
    if (slot.timer < slot.reload && slot.reload > 0.0f) slot.timer += step;
  }
}

void advance_all_reloads(Ship& ship, float missile_reload_rate, float dt) {
  advance_reloads(ship.guns, dt);
  advance_reloads(ship.turrets, dt);
  advance_reloads(ship.missile_banks, dt * missile_reload_rate);
  advance_reloads(ship.specials, dt);
}

// Nearest first; equal distances keep the candidates' order. A distance
// that is not a number sorts last, so a corrupt position cannot break the
// ordering.
std::optional<std::uint32_t> cycle_target(const Ship& ship, std::vector<TargetCandidate> candidates,
                                          bool forward) {
  if (candidates.empty()) return std::nullopt;
  const auto distance = [&ship](const TargetCandidate& c) {
    return distance_squared({c.x, c.y}, {ship.x, ship.y});
  };
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&distance](const TargetCandidate& a, const TargetCandidate& b) {
                     const float da = distance(a);
                     const float db = distance(b);
                     return !std::isnan(da) && (std::isnan(db) || da < db);
                   });
  const auto current =
      ship.target_id
          ? std::find_if(candidates.begin(), candidates.end(),
                         [&ship](const TargetCandidate& c) { return c.id == *ship.target_id; })
          : candidates.end();
  if (current == candidates.end()) return candidates.front().id;
  const std::size_t count = candidates.size();
  const auto k = static_cast<std::size_t>(current - candidates.begin());
  return candidates[forward ? (k + 1) % count : (k + count - 1) % count].id;
}

void select_target(Ship& ship, const TargetBoard& targets, const ShipAppearance& self) {
  if (const auto selected = ship.input.select_target) {
    ship.target_id = *selected == 0 ? std::nullopt : selected;
  }
  if (ship.input.target_cycle != 0) {
    ship.target_id = cycle_target(ship, targets.candidates(self), ship.input.target_cycle > 0);
  }
}

// Gun and missile shots within reach hurt the ship; the local player's own
// shots are tested where the local player sees the ship. The observation
// found the shots in reach (no ship step moves a shot); of those, the ones an
// earlier ship used up are passed over.
void take_hits(ShipStepContext& context, Ship& ship, const ShipObservation& observation,
               bool is_protected) {
  for (const std::uint32_t index : observation.hitting_projectiles) {
    Projectile& projectile = context.state.projectiles[index];
    if (projectile.is_spent()) continue;

    const float shield_before = ship.shield;
    if (!is_protected) {
      const HitOutcome outcome = apply_damage(ship.shield, ship.structure, projectile);
      ship.shield = outcome.shield;
      ship.structure = outcome.structure;
      ship.last_attacker =
          credited_attacker(context.state.ships, context.ship_ids, projectile.owner);
      ship.attacker_timer = kAttackerCreditTime;
    }
    projectile.mark_spent();
    report_hit(context.output.events, projectile, ship.combat_id(), ship.shield, ship.structure,
               shield_before > 0.0f);
    if (ship.structure <= 0.0f) break;
  }
}

// Ships ahead of the current one whose records are fetched while it steps:
// the observation of every ship has pushed them out of the cache.
constexpr std::size_t kStepsAhead = 2;

// The ship and observation `kStepsAhead` on, and what the next step reaches
// through the records the previous step fetched: the next ship's slot lists
// and the projectiles that may hit it.
void prefetch_next_steps(const GameState& state, std::span<const ShipObservation> observations,
                         std::size_t index) {
  const std::span<const Ship> ships(state.ships);
  prefetch_record_at(ships, index + kStepsAhead);
  prefetch_record_at(observations, index + kStepsAhead);
  if (index + 1 >= observations.size()) return;
  const Ship& next = ships[index + 1];
  prefetch_storage(std::span<const GunSlot>(next.guns));
  prefetch_storage(std::span<const GunSlot>(next.turrets));
  prefetch_storage(std::span<const MissileBank>(next.missile_banks));
  prefetch_storage(std::span<const SpecialSlot>(next.specials));
  for (const std::uint32_t at : observations[index + 1].hitting_projectiles) {
    __builtin_prefetch(&state.projectiles[at].x);
  }
}

bool weapons_blocked(const Ship& ship) {
  return ship.structure <= 0.0f || ship.disabled_timer > 0.0f || ship.weapons_disabled_timer > 0.0f;
}

}  // namespace

void apply_ship_step(ShipStepContext& context, std::size_t index,
                     const ShipObservation& observation) {
  Ship& ship = context.state.ships[index];
  const float dt = context.dt;
  // Worked out beside the observation unless an id was unknown there; the
  // must-succeed lookups then stop the tick here.
  const StepStart start = observation.start
                              ? *observation.start
                              : start_step(context.registry, ship, *observation.hull, dt);
  const ShipDefs defs{*observation.hull, *start.shield, *start.capacitor, *start.generator};

  take_motion(ship, start.motion);
  advance_all_reloads(ship, start.missile_reload_rate, dt);

  const ShipAppearance& self = observation.appearance;
  select_target(ship, context.targets, self);
  const std::optional<TargetCandidate> target =
      ship.target_id ? context.targets.find(self, *ship.target_id) : std::nullopt;
  const bool is_protected = ship.hardshield_timer > 0.0f || ship.invuln_timer > 0.0f;
  take_hits(context, ship, observation, is_protected);

  const bool fired = !weapons_blocked(ship) && fire_weapons(context, ship, defs, self, target);
  ship.prev_fire_missile = ship.input.fire_missile;

  std::optional<DroneLaunch> launch;
  if (ship.structure > 0.0f) launch = activate_special(context, ship, defs);
  keep_toggles(context, ship, defs.capacitor, fired);
  ship.hardshield_timer = count_down(ship.hardshield_timer, dt);
  if (launch) launch_drones(context, *launch);
}

void tick_ships(GameState& state, const DefRegistry& registry, const SimConfig& config,
                TickOutput& output, const SpatialGrid& projectile_grid, ShipStepScratch& scratch,
                float dt) {
  const ObservationContext observing{state, registry, config, projectile_grid, dt};
  std::vector<ShipObservation>& observations = scratch.observations;
  observe_ships(observing, observations, config.workers);
  const TargetBoard targets(observations, state.stations);
  scratch.ship_ids.rebuild(state.ships);

  std::vector<Ship> new_ships;
  ShipStepContext context{state,  registry, config.local_player_id, dt, targets, scratch.ship_ids,
                          output, new_ships};
  const auto join_new_ships = [&] {
    state.ships.insert(state.ships.end(), std::make_move_iterator(new_ships.begin()),
                       std::make_move_iterator(new_ships.end()));
  };
  try {
    for (std::size_t i = 0; i < observations.size(); ++i) {
      prefetch_next_steps(state, observations, i);
      if (observations[i].live) apply_ship_step(context, i, observations[i]);
    }
  } catch (...) {
    join_new_ships();
    throw;
  }
  join_new_ships();
}

}  // namespace kest::core
