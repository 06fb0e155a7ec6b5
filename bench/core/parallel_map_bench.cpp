// Cost of the order-preserving parallel map per worker count, against the
// serial run of the same work (workers = 1). Items are sized like one ship's
// observation: a few microseconds of arithmetic each.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/platform/parallel_map.h"

namespace {

std::uint64_t observe_like(std::size_t index) {
  std::uint64_t h = index * 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 2000; ++i) h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
  return h;
}

void BM_ParallelMap(benchmark::State& state) {
  const auto items = static_cast<std::size_t>(state.range(0));
  const auto workers = static_cast<std::size_t>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(kest::core::parallel_map(items, observe_like, workers));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ParallelMap)->ArgNames({"items", "workers"})->ArgsProduct({{16, 256, 2048}, {1, 2, 4, 8}})->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
