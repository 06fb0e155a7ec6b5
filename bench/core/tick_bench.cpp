// The whole tick of a busy zone as it grows (cost per ship should stay
// flat), the same ships crowded onto the default map, and the per-ship
// observation alone, serial against the worker pool. Wall time throughout:
// the pool's cost shows only there.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/state/tick/observation.h"
#include "core/state/tick/ship_map.h"
#include "core/state/tick/tick.h"
#include "tests/support/busy_zone.h"

namespace kest::core {
namespace {

// Ticks after which the zone is rebuilt, so deaths do not thin it out.
constexpr std::uint64_t kTicksPerZone = 40;
// Seconds per tick.
constexpr float kTickSeconds = 0.016f;

const DefRegistry& registry() {
  static const DefRegistry shared;
  return shared;
}

// Seconds per ship and tick (or observation).
void count_per_ship(benchmark::State& bench, std::size_t ships) {
  bench.counters["per_ship"] = benchmark::Counter(
      static_cast<double>(ships), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void run_ticks(benchmark::State& bench, std::size_t ships, float map_size, std::size_t workers) {
  const GameState fresh = testing::busy_zone(registry(), ships, 7);
  SimConfig config;
  config.map_size = map_size;
  config.workers = workers;
  GameState state = fresh;
  std::uint64_t step = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    if (step % kTicksPerZone == 0) state = fresh;
    testing::drive_busy_zone(state, step);
    state.time_ms = 100000 + step * 16;
    ++step;
    bench.ResumeTiming();
    benchmark::DoNotOptimize(tick(state, registry(), config, kTickSeconds));
  }
  count_per_ship(bench, ships);
}

// 100 ships on the 5,000 map, the map's side growing with the square root
// of the ship count; on the calling thread (workers 1, the default), on a
// pool of that many workers or on one worker per processor (workers 0).
void BM_TickBusyZone(benchmark::State& bench) {
  const auto ships = static_cast<std::size_t>(bench.range(0));
  run_ticks(bench, ships, testing::busy_map_size(ships), static_cast<std::size_t>(bench.range(1)));
}
BENCHMARK(BM_TickBusyZone)
    ->ArgsProduct({{100, 500, 2000}, {1, 2, 8, 0}})
    ->ArgNames({"ships", "workers"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The 2,000 ships crowded onto the 5,000 map, on the calling thread.
void BM_TickCrowdedMap(benchmark::State& bench) { run_ticks(bench, 2000, 5000.0f, 1); }
BENCHMARK(BM_TickCrowdedMap)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A busy zone with its projectile grid, ready to be observed.
struct ObservedZone {
  explicit ObservedZone(std::size_t ships)
      : state(testing::busy_zone(registry(), ships, 7)), config{std::nullopt, 200, testing::busy_map_size(ships), 5.0f},
        grid(SpatialGrid::for_map_size(config.map_size)), context{state, registry(), config, grid, kTickSeconds} {
    fill_grid(grid, std::span<const Projectile>(state.projectiles), config.map_size);
  }
  GameState state;
  SimConfig config;
  SpatialGrid grid;
  ObservationContext context;
};

// The parallel phase alone: every ship observed, and the first part of its
// step worked out, on the calling thread (workers 1), on a pool of that many
// workers or on the default pool (workers 0), collected in ship order into
// the list the previous tick left, as the tick does.
void BM_Observation(benchmark::State& bench) {
  const auto ships = static_cast<std::size_t>(bench.range(0));
  const auto workers = static_cast<std::size_t>(bench.range(1));
  const ObservedZone zone(ships);
  std::vector<ShipObservation> observations;
  for (auto _ : bench) {
    observe_ships(zone.context, observations, workers);
    benchmark::DoNotOptimize(observations.data());
  }
  count_per_ship(bench, ships);
}
BENCHMARK(BM_Observation)
    ->ArgsProduct({{64, 256, 512, 2000}, {1, 8, 15, 0}})
    ->ArgNames({"ships", "workers"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The serial part that follows it: the target board every ship step shares.
void BM_TargetBoard(benchmark::State& bench) {
  const auto ships = static_cast<std::size_t>(bench.range(0));
  const ObservedZone zone(ships);
  std::vector<ShipObservation> observations;
  observe_ships(zone.context, observations, 1);
  for (auto _ : bench) {
    const TargetBoard board(observations, zone.state.stations);
    benchmark::DoNotOptimize(&board);
  }
  count_per_ship(bench, ships);
}
BENCHMARK(BM_TargetBoard)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kest::core

BENCHMARK_MAIN();
