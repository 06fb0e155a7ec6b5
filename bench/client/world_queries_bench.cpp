// The world's definition dumps and its hot script queries (a ship by id, the
// local ship, a target's hostility) at 100 and 2,000 ships. The queries scan
// the ship list, so their cost per ship (items/s) should stay flat as the
// zone grows; the dumps do not depend on the ships at all.
#include <benchmark/benchmark.h>

#include "tests/support/busy_zone.h"
#include "client/world/kest_world.h"
#include "engine/core/main_thread.h"

namespace {

using kest::client::KestWorld;

// A world holding a busy zone whose last ship is the local player's: the
// worst case for every scan.
KestWorld* make_world(std::size_t ships) {
  godot::internal::set_main_thread();
  auto* world = memnew(KestWorld);
  world->with_record("bench", [ships](kest::client::world::WorldRecord& record) {
    record.game_state = kest::core::testing::busy_zone(record.defs, ships, 7);
    const std::uint64_t last = record.game_state.ships.back().id;
    record.client_state.local_player_id = last;
    record.sim_config.local_player_id = last;
  });
  return world;
}

template <class Query>
void per_ship(benchmark::State& state, Query query) {
  const auto ships = static_cast<std::size_t>(state.range(0));
  KestWorld* world = make_world(ships);
  const auto last = static_cast<int64_t>(world->record().game_state.ships.back().id);
  for (auto _ : state) benchmark::DoNotOptimize(query(*world, last));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(ships));
  memdelete(world);
}

void BM_ShipById(benchmark::State& state) {
  per_ship(state, [](KestWorld& world, int64_t id) { return world.ship_x(id); });
}
void BM_LocalShip(benchmark::State& state) {
  per_ship(state, [](KestWorld& world, int64_t) { return world.local_ship_x(); });
}
void BM_TargetHostility(benchmark::State& state) {
  per_ship(state, [](KestWorld& world, int64_t id) { return world.is_hostile_target(id); });
}
BENCHMARK(BM_ShipById)->Arg(100)->Arg(2000);
BENCHMARK(BM_LocalShip)->Arg(100)->Arg(2000);
BENCHMARK(BM_TargetHostility)->Arg(100)->Arg(2000);

template <class Dump>
void dump(benchmark::State& state, Dump make) {
  KestWorld* world = make_world(static_cast<std::size_t>(state.range(0)));
  int64_t records = 0;
  for (auto _ : state) {
    const godot::PackedStringArray result = make(*world);
    records += result.size();
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(records);
  memdelete(world);
}

void BM_GunDefsDump(benchmark::State& state) {
  dump(state, [](KestWorld& world) { return world.gun_defs_dump(); });
}
void BM_SpecialDefsDump(benchmark::State& state) {
  dump(state, [](KestWorld& world) { return world.special_defs_dump(); });
}
void BM_TradeGoodDefsDump(benchmark::State& state) {
  dump(state, [](KestWorld& world) { return world.trade_good_defs_dump(); });
}
BENCHMARK(BM_GunDefsDump)->Arg(100)->Arg(2000);
BENCHMARK(BM_SpecialDefsDump)->Arg(100)->Arg(2000);
BENCHMARK(BM_TradeGoodDefsDump)->Arg(100)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
