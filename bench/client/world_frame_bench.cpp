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

#include "client/world/kest_world.h"
#include "client/world/projectiles.h"
#include "core/logic/ai/drone.h"
#include "engine/scene/scene_tree.h"
#include "library_session.h"
#include "protocol/snapshot.h"
#include "tests/support/busy_zone.h"

namespace {

using kest::client::KestWorld;
using kest::client::world::WorldRecord;

constexpr int64_t kProjectilesPerShip = 4;

// The busy zone with four shots in flight per ship, its first ship the local
// player's.
kest::core::GameState busy_state(const kest::core::DefRegistry& defs, std::size_t ships) {
  kest::core::GameState state = kest::core::testing::busy_zone(defs, ships, 7);
  const std::size_t first = state.projectiles.size();
  for (std::size_t copy = 1; copy < kProjectilesPerShip; ++copy) {
    for (std::size_t i = 0; i < first; ++i) {
      kest::core::Projectile shot = state.projectiles[i];
      shot.fire_id.seq += static_cast<std::uint32_t>(copy);
      shot.x = static_cast<float>((i * 37 + copy * 101) % 5000);
      state.projectiles.push_back(shot);
    }
  }
  return state;
}

class BusyWorld {
 public:
  explicit BusyWorld(std::size_t ships) {
    start_library_once();
    tree_.start();
    world_ = memnew(KestWorld);
    world_->set_name("World");
    tree_.get_root()->add_child(world_);
    world_->with_record("bench", [&](WorldRecord& world) { initial_ = busy_state(world.defs, ships); });
    const std::vector<std::uint8_t> bytes = kest::protocol::encode_snapshot(initial_);
    world_->apply_snapshot(godot::PackedByteArray(bytes));
    world_->set_local_player(static_cast<int64_t>(initial_.ships.front().id));
    for (const kest::core::Station& station : initial_.stations) {
      world_->spawn_zone_object(static_cast<int64_t>(kest::core::pack_entity_id(station.id)), "station", "Starbase",
                                station.x, station.y, 2, "", station.team);
    }
    world_->with_record("bench", [&](WorldRecord& world) {
      world.sim_config.map_size = kest::core::testing::busy_map_size(ships);
      world.sim_config.workers = 1;
      initial_ = world.game_state;
    });
  }

  // Back to the first state, every projectile with its node again.
  void restore() {
    world_->with_record("bench", [&](WorldRecord& world) {
      world.game_state = initial_;
      world.client_state.local_fire_ids.clear();
      for (const kest::core::Projectile& projectile : world.game_state.projectiles) {
        kest::client::world::projectile_node(world.projectile_nodes, kest::core::pack_entity_id(projectile.fire_id),
                                             kest::client::world::ProjectileNodeSetup{projectile.def_id});
      }
    });
    tree_.flush_deletions();
  }

  KestWorld& world() { return *world_; }

 private:
  godot::SceneTree tree_;
  KestWorld* world_ = nullptr;
  kest::core::GameState initial_;
};

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerRun = 10;

void count_frames(benchmark::State& state, std::size_t ships) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFramesPerRun * static_cast<int64_t>(ships));
}

void BM_WorldFrame(benchmark::State& state) {
  const auto ships = static_cast<std::size_t>(state.range(0));
  BusyWorld zone(ships);
  for (auto _ : state) {
    state.PauseTiming();
    zone.restore();
    state.ResumeTiming();
    for (int frame = 0; frame < kFramesPerRun; ++frame) zone.world()._physics_process(kFrame);
  }
  count_frames(state, ships);
}

void BM_CoreTick(benchmark::State& state) {
  const auto ships = static_cast<std::size_t>(state.range(0));
  BusyWorld zone(ships);
  for (auto _ : state) {
    state.PauseTiming();
    zone.restore();
    state.ResumeTiming();
    zone.world().with_record("bench", [](WorldRecord& world) {
      for (int frame = 0; frame < kFramesPerRun; ++frame) {
        kest::core::update_drones(world.game_state.ships, world.defs, world.client_state.local_player_id, kFrame);
        benchmark::DoNotOptimize(world.game_state.tick(world.defs, world.sim_config, kFrame));
      }
    });
  }
  count_frames(state, ships);
}

BENCHMARK(BM_WorldFrame)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreTick)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
