// Sampling a full position buffer with the render delay, as the world does
// for every remote ship each frame: landing in the middle of the history
// (interpolation) and past its newest sample (the longest walk, then dead
// reckoning).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/state/position_buffer.h"

namespace {

constexpr std::uint64_t kSpacingMs = 50;
constexpr std::uint64_t kRenderDelayMs = 200;

kest::core::PositionBuffer full_buffer() {
  kest::core::PositionBuffer buffer;
  // 100 pushes, so the ring has wrapped and its oldest sample is mid-array.
  for (std::uint64_t i = 0; i < 100; ++i) {
    const float f = static_cast<float>(i);
    buffer.push({f * 3.0F, f * 2.0F, f * 0.01F, 120.0F, 1000 + i * kSpacingMs});
  }
  return buffer;
}

void BM_SampleDelayed(benchmark::State& state) {
  const kest::core::PositionBuffer buffer = full_buffer();
  // range 0: the delayed time lies this many samples after the oldest.
  const std::uint64_t oldest_ms = 1000 + 36 * kSpacingMs;
  const std::uint64_t now = oldest_ms + static_cast<std::uint64_t>(state.range(0)) * kSpacingMs + 25 + kRenderDelayMs;
  for (auto _ : state) {
    benchmark::DoNotOptimize(buffer.sample_delayed(now, kRenderDelayMs));
  }
}

BENCHMARK(BM_SampleDelayed)->Arg(32)->Arg(70);

}  // namespace

BENCHMARK_MAIN();
