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

bool is_gone(const Projectile& projectile) {
  return projectile.is_spent() || projectile.age >= projectile.lifetime;
}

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

// Fewer ships than this cannot share the observation between workers.
constexpr std::size_t kPoolMinShips = 2;

// The grids, indices and lists a tick rebuilds, kept between the ticks of a
// thread so that a steady tick allocates little. A tick starts nothing that
// ticks again, so one set per thread serves every state it ticks. So does
// the measured choice of the pool, kept per worker count.
struct TickScratch {
  SpatialGrid projectile_grid = SpatialGrid::for_map_size(0.0f);
  ShipStepScratch ship_step;
  ShipMap ships;
  ProjectileKinds projectile_kinds;
  DeathChanges deaths;
  // Created projectiles wait here for the end of the tick.
  std::vector<Projectile> new_projectiles;
  // Events of the last tick, so that the next one reserves room for as many.
  std::size_t last_event_count = 0;
  std::vector<std::pair<std::size_t, PoolChoice>> pool_choices;

  PoolChoice& pool_choice(std::size_t workers) {
    const auto found = std::find_if(pool_choices.begin(), pool_choices.end(),
                                    [&](const auto& entry) { return entry.first == workers; });
    if (found != pool_choices.end()) return found->second;
    return pool_choices.emplace_back(workers, PoolChoice(kPoolMinShips)).second;
  }
};

TickScratch& tick_scratch() {
  thread_local TickScratch scratch;
  return scratch;
}

// Ships, stations, projectile flight and the strikes: everything up to the
// deaths. The projectile list keeps its order and length throughout (new
// projectiles join it at the end of the tick), so `kinds` holds for the
// whole tick.
void step_zone(GameState& state, const DefRegistry& registry, const SimConfig& config,
               TickOutput& output, TickScratch& scratch, float dt) {
  const SpatialGrid& projectile_grid = scratch.projectile_grid;
  ProjectileKinds& kinds = scratch.projectile_kinds;
  index_projectiles(scratch.projectile_grid, kinds, state.projectiles, config.map_size);
  tick_ships(state, registry, config, output, projectile_grid, scratch.ship_step, dt);
  // Ships keep their places from here to the clamp.
  ShipMap& ships = scratch.ships;
  ships.index(state.ships, config.map_size);
  step_stations(state, registry, output, projectile_grid, ships, dt);
  move_projectiles(state, kinds, dt, config.workers);
  expire_projectiles(state, kinds, output.events);
  hit_ships(state, registry, output.events, ships, kinds);
  hit_ships_second_pass(state, registry, ships, kinds);
}

// The whole tick, with the observation and the projectile motion on
// `config.workers` workers.
std::vector<TickEvent> advance(GameState& state, const DefRegistry& registry,
                               const SimConfig& config, TickScratch& scratch, float dt) {
  TickOutput output;
  output.events.reserve(scratch.last_event_count);
  output.new_projectiles = std::move(scratch.new_projectiles);
  output.new_projectiles.clear();
  const auto keep_room = [&] { scratch.new_projectiles = std::move(output.new_projectiles); };
  try {
    step_zone(state, registry, config, output, scratch, dt);
    resolve_deaths(state, registry, config, scratch.projectile_kinds.missiles, output.events,
                   scratch.deaths);
  } catch (...) {
    join_new_projectiles(state, output);
    keep_room();
    throw;
  }
  std::erase_if(state.projectiles, is_gone);
  join_new_projectiles(state, output);
  keep_room();
  record_poses(state, scratch.ship_step.observations, scratch.deaths);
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
  return advance(state, registry, config, tick_scratch(), dt);
}

std::vector<TickEvent> tick(GameState& state, const DefRegistry& registry, const SimConfig& config,
                            float dt) {
  TickScratch& scratch = tick_scratch();
  if (config.workers == 1) return advance(state, registry, config, scratch, dt);

  // The pool or the calling thread, by what the whole tick took each way:
  // beside the parallel phases themselves this counts what the pool costs the rest
  // of the tick (data the workers read or wrote now sits in their caches,
  // workers spinning on processors the calling thread needs).
  PoolChoice& choice = scratch.pool_choice(config.workers);
  const std::size_t ship_count = state.ships.size();
  const bool pooled = choice.use_pool(ship_count);
  SimConfig step_config = config;
  if (!pooled) step_config.workers = 1;
  const auto start = std::chrono::steady_clock::now();
  std::vector<TickEvent> events = advance(state, registry, step_config, scratch, dt);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  choice.record(pooled, ship_count, took.count());
  return events;
}

std::vector<TickEvent> GameState::tick(const DefRegistry& registry, const SimConfig& config,
                                       float dt) {
  return kest::core::tick(*this, registry, config, dt);
}

}  // namespace kest::core
