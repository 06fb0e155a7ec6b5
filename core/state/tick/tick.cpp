#include "core/state/tick/tick.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

#include "core/platform/pool_choice.h"
#include "core/state/tick/lifecycle.h"
#include "core/state/tick/projectile_steps.h"
#include "core/state/tick/ship_map.h"
#include "core/state/tick/ship_steps.h"
#include "core/state/tick/station_step.h"
#include "core/util/exact_math.h"

namespace kest::core {
namespace {

void join_new_projectiles(GameState& state, TickOutput& output) {
  state.projectiles.insert(state.projectiles.end(),
                           std::make_move_iterator(output.new_projectiles.begin()),
                           std::make_move_iterator(output.new_projectiles.end()));
  output.new_projectiles.clear();
}

// Below 0 becomes 0, above the map size the map size; a map size that is
// negative or not a number sets no upper bound.
float onto_map(float coordinate, float map_size) {
  if (coordinate < 0.0f) return 0.0f;
  if (map_size >= 0.0f && coordinate > map_size) return map_size;
  return coordinate;
}

using Clock = std::chrono::steady_clock;

// Fewer items than this (ships, projectiles) cannot be shared out between
// workers.
constexpr std::size_t kPoolMinItems = 2;

// The workers of the tick's two parallel sections: the ship observation,
// and the projectile motion with the pose record.
struct SectionWorkers {
  std::size_t observation = 1;
  std::size_t motion = 1;
};

// The measured choice of each section, each by the wall time from the
// section's start to the end of the tick. So a section counts what running
// on the pool costs every serial step after it, as well as itself: data the
// workers read or wrote sits in their caches (the ship steps read the
// observations, the erase, the deaths and the pose record the ships and
// projectiles the workers last touched), workers spin on processors the
// calling thread needs. Timed only to the next section's start, a pooled
// observation looked cheaper than it was, and the slower steps after it
// fell on the motion's choice, which cannot undo them.
struct SectionChoices {
  PoolChoice observation{kPoolMinItems};
  PoolChoice motion{kPoolMinItems};
};

// The grids, indices and lists a tick rebuilds, kept between the ticks of a
// thread so that a steady tick allocates little. A tick starts nothing that
// ticks again, so one set per thread serves every state it ticks. So do
// the measured choices of the pool, kept per worker count.
struct TickScratch {
  SpatialGrid projectile_grid = SpatialGrid::for_map_size(0.0f);
  ShipStepScratch ship_step;
  ShipMap ships;
  ProjectileKinds projectile_kinds;
  HeadingTurns heading_turns;
  DeathChanges deaths;
  // Created projectiles wait here for the end of the tick.
  std::vector<Projectile> new_projectiles;
  // Events of the last tick, so that the next one reserves room for as many.
  std::size_t last_event_count = 0;
  std::vector<std::pair<std::size_t, SectionChoices>> pool_choices;

  SectionChoices& pool_choice(std::size_t workers) {
    const auto found = std::find_if(pool_choices.begin(), pool_choices.end(),
                                    [&](const auto& entry) { return entry.first == workers; });
    if (found != pool_choices.end()) return found->second;
    return pool_choices.emplace_back(workers, SectionChoices{}).second;
  }
};

TickScratch& tick_scratch() {
  thread_local TickScratch scratch;
  return scratch;
}

// Ships, stations, projectile flight and the strikes: everything up to the
// deaths. The projectile list keeps its order and length throughout (new
// projectiles join it at the end of the tick), so `kinds` holds for the
// whole tick. `motion_start`, when given, takes the time the motion began.
void step_zone(GameState& state, const DefRegistry& registry, const SimConfig& config,
               SectionWorkers workers, TickOutput& output, TickScratch& scratch,
               Clock::time_point* motion_start, float dt) {
  const SpatialGrid& projectile_grid = scratch.projectile_grid;
  ProjectileKinds& kinds = scratch.projectile_kinds;
  index_projectiles(scratch.projectile_grid, kinds, state.projectiles, config.map_size);
  SimConfig observing = config;
  observing.workers = workers.observation;
  tick_ships(state, registry, observing, output, projectile_grid, scratch.ship_step, dt);
  // Ships keep their places from here to the clamp.
  ShipMap& ships = scratch.ships;
  ships.index(state.ships, config.map_size);
  step_stations(state, registry, output, projectile_grid, ships, dt);
  if (motion_start != nullptr) *motion_start = Clock::now();
  move_projectiles(state, kinds, dt, workers.motion, scratch.heading_turns);
  expire_projectiles(state, kinds, output.events);
  hit_ships(state, registry, output.events, ships, kinds);
  hit_ships_second_pass(state, registry, ships, kinds);
}

// The whole tick, with the observation, the projectile motion and the pose
// record on their `workers`.
std::vector<TickEvent> advance(GameState& state, const DefRegistry& registry,
                               const SimConfig& config, SectionWorkers workers,
                               TickScratch& scratch, Clock::time_point* motion_start, float dt) {
  TickOutput output;
  output.events.reserve(scratch.last_event_count);
  output.new_projectiles = std::move(scratch.new_projectiles);
  output.new_projectiles.clear();
  const auto keep_room = [&] { scratch.new_projectiles = std::move(output.new_projectiles); };
  try {
    step_zone(state, registry, config, workers, output, scratch, motion_start, dt);
    resolve_deaths(state, registry, config, scratch.projectile_kinds.missiles, output.events,
                   scratch.deaths);
  } catch (...) {
    join_new_projectiles(state, output);
    keep_room();
    throw;
  }
  drop_gone_projectiles(state.projectiles, scratch.heading_turns);
  join_new_projectiles(state, output);
  keep_room();
  record_poses(state, scratch.ship_step.observations, scratch.deaths,
               scratch.ship_step.ship_ids.ids_repeat(), workers.motion);
  for (Ship& ship : state.ships) {
    ship.x = onto_map(ship.x, config.map_size);
    ship.y = onto_map(ship.y, config.map_size);
  }
  state.tick_count = wrapping_add<std::uint64_t>(state.tick_count, 1);
  state.time_ms = saturating_add(state.time_ms, saturating_cast<std::uint64_t>(dt * 1000.0f));
  scratch.last_event_count = output.events.size();
  return std::move(output.events);
}

}  // namespace

std::vector<TickEvent> tick_on_workers(GameState& state, const DefRegistry& registry,
                                       const SimConfig& config, float dt) {
  return advance(state, registry, config, {config.workers, config.workers}, tick_scratch(), nullptr,
                 dt);
}

std::vector<TickEvent> tick(GameState& state, const DefRegistry& registry, const SimConfig& config,
                            float dt) {
  TickScratch& scratch = tick_scratch();
  if (config.workers == 1) return advance(state, registry, config, {}, scratch, nullptr, dt);

  // Each section on the pool or on the calling thread, by what its part of
  // the tick took each way per ship at about this many ships. The motion
  // goes by the ships too: the projectiles in flight come and go with the
  // fighting, by far more than the zone's size, which would start its
  // choice afresh again and again.
  SectionChoices& choices = scratch.pool_choice(config.workers);
  const std::size_t ships = state.ships.size();
  const bool pooled_observation = choices.observation.use_pool(ships);
  const bool pooled_motion = choices.motion.use_pool(ships);
  const SectionWorkers workers{pooled_observation ? config.workers : 1,
                               pooled_motion ? config.workers : 1};
  const Clock::time_point start = Clock::now();
  Clock::time_point motion_start = start;
  std::vector<TickEvent> events =
      advance(state, registry, config, workers, scratch, &motion_start, dt);
  const Clock::time_point end = Clock::now();
  const auto seconds = [](Clock::duration took) {
    return std::chrono::duration<double>(took).count();
  };
  choices.observation.record(pooled_observation, ships, seconds(end - start));
  choices.motion.record(pooled_motion, ships, seconds(end - motion_start));
  return events;
}

std::vector<TickEvent> GameState::tick(const DefRegistry& registry, const SimConfig& config,
                                       float dt) {
  return kest::core::tick(*this, registry, config, dt);
}

}  // namespace kest::core
