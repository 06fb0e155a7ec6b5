// Encoding and decoding a busy zone's world snapshot (500 ships with full
// position rings, their players, shots in flight, stations, wrecks), beside a
// plain copy of the same bytes and a decode of the same zone through
// msgpack-cxx in the same run, so the ratios hold across machines.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "msgpack_state.h"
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

// The client's road: each snapshot decoded over the state the last one left.
void BM_SnapshotDecodeReused(benchmark::State& state) {
  const auto& bytes = zone_bytes();
  core::GameState decoded;
  for (auto _ : state) {
    auto result = protocol::decode_snapshot_into(bytes, decoded);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(decoded);
  }
  report(state, bytes.size());
}
BENCHMARK(BM_SnapshotDecodeReused)->Unit(benchmark::kMicrosecond);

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

// The same zone in MessagePack; checked once to convert back to the very
// state the snapshot holds.
const msgpack::sbuffer& zone_msgpack() {
  static const msgpack::sbuffer* const buffer = [] {
    auto* packed = new msgpack::sbuffer;
    msgpack::pack(*packed, zone());
    core::GameState decoded;
    msgpack::unpack(packed->data(), packed->size()).get().convert(decoded);
    if (protocol::encode_snapshot(decoded) != zone_bytes()) {
      std::fprintf(stderr, "the MessagePack form does not hold the same zone\n");
      std::abort();
    }
    return packed;
  }();
  return *buffer;
}

// The peer: msgpack-cxx unpacks the zone into its object tree and converts
// it into a new state. Bytes per second count the snapshot's bytes, so that
// the figures compare zones decoded per second.
void BM_SnapshotDecodeMsgpack(benchmark::State& state) {
  const auto& packed = zone_msgpack();
  for (auto _ : state) {
    core::GameState decoded;
    msgpack::unpack(packed.data(), packed.size()).get().convert(decoded);
    benchmark::DoNotOptimize(decoded);
  }
  report(state, zone_bytes().size());
  state.counters["msgpack_bytes"] = static_cast<double>(packed.size());
}
BENCHMARK(BM_SnapshotDecodeMsgpack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
