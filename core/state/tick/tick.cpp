#include "core/state/tick/tick.h"

#include <iterator>
#include <utility>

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

// The grids, indices and lists a tick rebuilds, kept between the ticks of a
// thread so that a steady tick allocates little. A tick starts nothing that
// ticks again, so one set per thread serves every state it ticks.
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
  move_projectiles(state, kinds, dt, config.workers, scratch.heading_turns);
  expire_projectiles(state, kinds, output.events);
  hit_ships(state, registry, output.events, ships, kinds);
  hit_ships_second_pass(state, registry, ships, kinds);
}

}  // namespace

std::vector<TickEvent> tick(GameState& state, const DefRegistry& registry, const SimConfig& config,
                            float dt) {
  TickScratch& scratch = tick_scratch();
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
  drop_gone_projectiles(state.projectiles, scratch.heading_turns);
  join_new_projectiles(state, output);
  keep_room();
  record_poses(state, scratch.ship_step.observations, scratch.deaths,
               scratch.ship_step.ship_ids.ids_repeat(), config.workers);
  for (Ship& ship : state.ships) {
    ship.x = onto_map(ship.x, config.map_size);
    ship.y = onto_map(ship.y, config.map_size);
  }
  state.tick_count = wrapping_add<std::uint64_t>(state.tick_count, 1);
  state.time_ms = saturating_add(state.time_ms, saturating_cast<std::uint64_t>(dt * 1000.0f));
  scratch.last_event_count = output.events.size();
  return std::move(output.events);
}

std::vector<TickEvent> GameState::tick(const DefRegistry& registry, const SimConfig& config,
                                       float dt) {
  return kest::core::tick(*this, registry, config, dt);
}

}  // namespace kest::core
