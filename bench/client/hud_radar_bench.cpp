// The radar's repaint of a full zone: every ship a point inside the view, so
// each one is read and painted. Besides the time per repaint the benchmark
// reports the marginal cost per ship, (repaint - empty repaint) / ships,
// which should stay flat (within 1.5x) from 50 to 2,000 ships: the fixed part
// is the 512 x 512 background, grid and upload.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "client/hud/radar.h"
#include "engine/core/main_thread.h"
#include "engine/scene/scene_tree.h"
#include "engine/variant/dictionary.h"
#include "tests/support/library_classes.h"

namespace {

using kest::client::hud::KestRadar;

struct RadarScene {
  std::unique_ptr<godot::SceneTree> tree;
  KestRadar* radar = nullptr;

  RadarScene() {
    godot::internal::set_main_thread();
    kest::testing::register_library_classes();
    tree = std::make_unique<godot::SceneTree>();
    tree->start();
    radar = memnew(KestRadar);
    tree->get_root()->add_child(radar);
  }
};

// Ships spread over the visible square around the centre, each with its team colour.
godot::Array zone_points(int64_t ships) {
  godot::Array points;
  for (int64_t i = 0; i < ships; ++i) {
    godot::Dictionary point;
    point.set("position",
              godot::Vector2(static_cast<float>((i * 37) % 500 - 250), static_cast<float>((i * 53) % 500 - 250)));
    point.set("color", i % 2 == 0 ? godot::Color(0.3f, 0.6f, 1.0f) : godot::Color(1.0f, 0.3f, 0.3f));
    points.push_back(point);
  }
  return points;
}

double seconds_per_repaint(KestRadar& radar, const godot::Array& points, int repaints) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repaints; ++i) radar.set_radar_points(points);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repaints;
}

void BM_RadarRepaint(benchmark::State& state) {
  RadarScene scene;
  const int64_t ships = state.range(0);
  const godot::Array points = zone_points(ships);
  const godot::Array none;
  seconds_per_repaint(*scene.radar, points, 20);  // warm up
  const double empty = seconds_per_repaint(*scene.radar, none, 200);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) scene.radar->set_radar_points(points);
  const double per_repaint = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                             static_cast<double>(state.iterations());
  state.counters["marginal_ns_per_ship"] = ships > 0 ? (per_repaint - empty) * 1e9 / static_cast<double>(ships) : 0.0;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * ships);
}
BENCHMARK(BM_RadarRepaint)->Arg(50)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
