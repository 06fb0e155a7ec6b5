// One physics frame of the world on a busy zone (500 ships, 2,000
// projectiles, 20 stations, every entity with its node), the same frame's
// core tick alone, and the cost per ship as the zone grows from 100 to 1,000
// ships at equal density: items/s should stay flat. The tick's share of the
// frame is the ratio of BM_CoreTick to BM_WorldFrame at the same size.
//
// Each timed run is kFramesPerRun consecutive frames from the restored zone,
// as a running game steps them; the restore (a copy of the whole state and
// the nodes of the projectiles the last run removed) is not timed. The zone
// changes little in a sixth of a second, so every frame sees about the
// stated numbers of ships and projectiles.
#include <benchmark/benchmark.h>

#include <memory>

#include "busy_world.h"
#include "core/logic/ai/drone.h"

namespace {

using kest::bench::BusyWorld;
using kest::client::KestWorld;
using kest::client::world::WorldRecord;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerRun = 10;

// Times kFramesPerRun frames of a busy zone of `state.range(0)` ships, run by
// `run_frames` on the world, per iteration from the restored zone; counts
// ships times frames as the items.
template <class RunFrames>
void time_runs(benchmark::State& state, RunFrames run_frames) {
  const auto ships = static_cast<std::size_t>(state.range(0));
  BusyWorld zone(ships);
  for (auto _ : state) {
    state.PauseTiming();
    zone.restore();
    state.ResumeTiming();
    run_frames(zone.world());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFramesPerRun * static_cast<int64_t>(ships));
}

void BM_WorldFrame(benchmark::State& state) {
  time_runs(state, [](KestWorld& world) {
    for (int frame = 0; frame < kFramesPerRun; ++frame) world._physics_process(kFrame);
  });
}

void BM_CoreTick(benchmark::State& state) {
  time_runs(state, [](KestWorld& node) {
    node.with_record("bench", [](WorldRecord& world) {
      for (int frame = 0; frame < kFramesPerRun; ++frame) {
        kest::core::update_drones(world.game_state.ships, world.defs, world.client_state.local_player_id, kFrame);
        benchmark::DoNotOptimize(world.game_state.tick(world.defs, world.sim_config, kFrame));
      }
    });
  });
}

BENCHMARK(BM_WorldFrame)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreTick)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
