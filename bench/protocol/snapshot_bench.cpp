// Encoding and decoding a busy zone's world snapshot (500 ships with full
// position rings, their players, shots in flight, stations, wrecks), beside a
// plain copy of the same bytes in the same run, so the ratio holds across
// machines.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "protocol/snapshot.h"
#include "tests/support/snapshot_zone.h"

namespace {

using namespace kest;

const core::GameState& zone() {
  static const core::GameState state = protocol::snapshot_zone(500);
  return state;
}

const std::vector<std::uint8_t>& zone_bytes() {
  static const std::vector<std::uint8_t> bytes = protocol::encode_snapshot(zone());
  return bytes;
}

void report(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["snapshot_bytes"] = static_cast<double>(bytes);
}

void BM_SnapshotDecode(benchmark::State& state) {
  const auto& bytes = zone_bytes();
  for (auto _ : state) {
    auto decoded = protocol::decode_snapshot(bytes);
    benchmark::DoNotOptimize(decoded);
  }
  report(state, bytes.size());
}
BENCHMARK(BM_SnapshotDecode)->Unit(benchmark::kMicrosecond);

void BM_SnapshotEncode(benchmark::State& state) {
  const auto& game = zone();
  for (auto _ : state) {
    auto bytes = protocol::encode_snapshot(game);
    benchmark::DoNotOptimize(bytes);
  }
  report(state, zone_bytes().size());
}
BENCHMARK(BM_SnapshotEncode)->Unit(benchmark::kMicrosecond);

// The floor: copying the snapshot's bytes into a fresh buffer.
void BM_SnapshotMemcpy(benchmark::State& state) {
  const auto& bytes = zone_bytes();
  for (auto _ : state) {
    std::vector<std::uint8_t> copy(bytes.size());
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy);
  }
  report(state, bytes.size());
}
BENCHMARK(BM_SnapshotMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
