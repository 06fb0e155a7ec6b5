// Grid rebuild plus one circle query per ship, as the tick uses the grid each
// step. "per_ship" is the time per ship; at equal density (the map's side
// growing with the square root of the ship count) it should stay flat as the
// ships grow.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/spatial.h"

namespace {

constexpr float kDefaultMapSize = 5000.0F;
constexpr float kShipsOnDefaultMap = 200.0F;
constexpr float kQueryRadius = 300.0F;

std::vector<kest::core::GridPoint> scattered(std::int64_t count, float map_size) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> coordinate(0.0F, map_size);
  std::vector<kest::core::GridPoint> points(static_cast<std::size_t>(count));
  for (auto& point : points) point = {coordinate(rng), coordinate(rng)};
  return points;
}

void run_grid_step(benchmark::State& state, float map_size) {
  const std::int64_t ships = state.range(0);
  const std::vector<kest::core::GridPoint> points = scattered(ships, map_size);
  kest::core::SpatialGrid grid = kest::core::SpatialGrid::for_map_size(map_size);
  std::vector<std::uint32_t> found;
  std::size_t total = 0;
  for (auto _ : state) {
    grid.rebuild(points);
    for (const auto& point : points) {
      grid.query(point.x, point.y, kQueryRadius, found);
      total += found.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["per_ship"] = benchmark::Counter(
      static_cast<double>(ships), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["found_per_query"] =
      static_cast<double>(total) / static_cast<double>(state.iterations()) / static_cast<double>(ships);
}

void BM_GridStepEqualDensity(benchmark::State& state) {
  const float map_size = kDefaultMapSize * std::sqrt(static_cast<float>(state.range(0)) / kShipsOnDefaultMap);
  run_grid_step(state, map_size);
}

void BM_GridStepDefaultMap(benchmark::State& state) { run_grid_step(state, kDefaultMapSize); }

BENCHMARK(BM_GridStepEqualDensity)->Arg(200)->Arg(2000);
BENCHMARK(BM_GridStepDefaultMap)->Arg(200)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
