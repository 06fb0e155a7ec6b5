// One engine frame of a busy zone's visuals (ships, projectiles, stations
// with their scenes, all animating), and the cost per visual as they grow:
// it should stay flat.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "client/entities/flare_effect.h"
#include "client/entities/gun_projectile.h"
#include "client/entities/mine_effect.h"
#include "client/entities/missile_projectile.h"
#include "client/entities/ship_visual.h"
#include "client/entities/station_visual.h"
#include "engine/core/logging.h"
#include "engine/scene/scene_tree.h"
#include "library_session.h"
#include "project/scenes/entity_scenes.h"

namespace {

using godot::Node2D;
using kest::client::KestShipVisual;
using kest::client::KestStationVisual;

Node2D* container(godot::SceneTree& tree, const char* name) {
  auto* node = memnew(Node2D);
  node->set_name(name);
  tree.get_root()->add_child(node);
  return node;
}

// A zone with `ships`, `projectiles` and `stations` visuals as the world builds them.
void populate(godot::SceneTree& tree, int64_t ships, int64_t projectiles, int64_t stations) {
  Node2D* ship_parent = container(tree, "Ships");
  Node2D* projectile_parent = container(tree, "Projectiles");
  Node2D* object_parent = container(tree, "Objects");
  const auto& ship_ids = kest::project::ship_def_ids;
  for (int64_t i = 0; i < ships; ++i) {
    auto* ship = memnew(KestShipVisual);
    ship_parent->add_child(ship);
    const char* id = ship_ids[static_cast<std::size_t>(i) % ship_ids.size()].data();
    ship->setup(i, "Pilot", 1 + i % 3, id, static_cast<float>(i % 100) * 40, static_cast<float>(i / 100) * 40, i == 0,
                200, 100, 12, 4);
    // Speeds from standing to above top speed; every second ship below half
    // structure, so it sparks. Short cycles give every size the same mix.
    ship->set_current_velocity(static_cast<float>(i % 5) * 55.0f);
    ship->set_structure_hp(static_cast<float>(20 + (i % 4) * 25));
  }
  const auto& guns = kest::project::gun_def_ids;
  const auto& missiles = kest::project::missile_def_ids;
  for (int64_t i = 0; i < projectiles; ++i) {
    const float x = static_cast<float>(i % 200) * 20;
    const float y = static_cast<float>(i / 200) * 20;
    Node2D* node = nullptr;
    switch (i % 10) {
      case 0: {
        auto* flare = memnew(kest::client::KestFlareEffect);
        flare->setup(i, "flare1", x, y);
        node = flare;
        break;
      }
      case 1: {
        auto* mine = memnew(kest::client::KestMineEffect);
        mine->setup(i, "mine2", x, y);
        node = mine;
        break;
      }
      case 2:
      case 3: {
        auto* missile = memnew(kest::client::KestMissileProjectile);
        missile->setup(i, missiles[static_cast<std::size_t>(i) % missiles.size()].data(), -1, x, y, 0.3f);
        node = missile;
        break;
      }
      default: {
        auto* gun = memnew(kest::client::KestGunProjectile);
        gun->setup(i, guns[static_cast<std::size_t>(i) % guns.size()].data(), x, y, 1.1f);
        node = gun;
      }
    }
    projectile_parent->add_child(node);
  }
  for (int64_t i = 0; i < stations; ++i) {
    auto* station = memnew(KestStationVisual);
    object_parent->add_child(station);
    const std::string path = "res://scenes/stations/generic_base" + std::to_string(1 + i % 4) + ".tscn";
    station->setup(i, "Station", "Starbase", static_cast<float>(i) * 300, 0, 1 + i % 4, path.c_str(), 60, 100000);
    station->set_team(1 + i % 3);
  }
}

void run_frames(benchmark::State& state, godot::SceneTree& tree, int64_t visuals) {
  tree.start();
  for (int i = 0; i < 10; ++i) tree.process_frame(1.0 / 60.0);  // past the first redraws
  for (auto _ : state) tree.process_frame(1.0 / 60.0);
  state.counters["ns_per_visual"] = benchmark::Counter(
      static_cast<double>(visuals) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BusyZoneFrame(benchmark::State& state) {
  start_library_once();
  godot::LogCapture quiet;
  godot::SceneTree tree;
  populate(tree, 500, 2000, 20);
  run_frames(state, tree, 2520);
}
BENCHMARK(BM_BusyZoneFrame)->Unit(benchmark::kMicrosecond);

// Visuals in the busy zone's mix (one ship to four projectiles, a station per
// 125 visuals), from 100 to 2,000.
void BM_FrameCostPerVisual(benchmark::State& state) {
  start_library_once();
  godot::LogCapture quiet;
  const int64_t visuals = state.range(0);
  const int64_t stations = std::max<int64_t>(1, visuals / 125);
  const int64_t ships = (visuals - stations) / 5;
  godot::SceneTree tree;
  populate(tree, ships, visuals - stations - ships, stations);
  run_frames(state, tree, visuals);
}
BENCHMARK(BM_FrameCostPerVisual)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
