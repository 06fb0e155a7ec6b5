// One whole client frame as a player in flight sees it: the engine frame
// (the world's physics step with its tick and node sync, then every visual's
// and HUD widget's own processing), the shots the zone server announced that
// frame pumped through the zone dispatch, and the flight screen's update of
// the HUD. Busy zones of 100, 500 and 2,000 ships at equal density, four
// shots in flight per ship and a fifteenth of the ships firing each frame
// (four shots per ship per second).
//
// BM_ClientFrame/500 is the frame that must fit a quarter of a 60 Hz frame
// (4.2 ms) on one core; items/s across the sizes is the cost per ship, which
// should grow at most 1.5x from 100 to 2,000. The BM_ClientFrame_* variants
// time one part each, to show where the time goes.
//
// Each timed run is kFramesPerRun consecutive frames from the restored zone;
// the restore is not timed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "busy_world.h"
#include "client/net/zone_dispatch.h"
#include "client/ui/ui_controller/undocked_scene.h"
#include "engine/core/logging.h"
#include "engine/scene/node_2d.h"
#include "project/scenes/entity_scenes.h"

namespace {

namespace sm = kest::protocol::server_msg;
using kest::bench::BusyWorld;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerRun = 10;
constexpr std::size_t kShipsPerShot = 15;

enum class Part { Whole, EngineFrame, Shots, Screen };

class FlyingClient {
 public:
  explicit FlyingClient(std::size_t ships) : zone_(ships) {
    controller_ = memnew(godot::Node2D);
    controller_->set_name("UiController");
    zone_.tree().get_root()->add_child(controller_);
    screen_.enter(controller_, &zone_.world());
    for (const auto& [id, player] : zone_.initial().players) {
      if (zone_.initial().ship_by_id(id) != nullptr) shooters_.push_back(id);
    }
    if (shooters_.empty()) std::abort();
    shots_per_frame_ = std::max<std::size_t>(1, ships / kShipsPerShot);
  }

  void restore() { zone_.restore(); }

  void frame(Part part) {
    if (part == Part::Whole || part == Part::Shots) pump_shots();
    if (part == Part::Whole || part == Part::EngineFrame) zone_.tree().process_frame(kFrame);
    if (part == Part::Whole || part == Part::Screen) screen_.update(static_cast<float>(kFrame), &zone_.world());
  }

 private:
  // The frame's announced shots, each from a remote player's ship.
  void pump_shots() {
    for (std::size_t i = 0; i < shots_per_frame_; ++i) {
      const std::uint64_t shooter = shooters_[next_shot_ % shooters_.size()];
      sm::GunFired shot;
      shot.shooter = kest::core::CombatId::Player{shooter};
      shot.fire_id = kest::core::BaseId{kest::core::BaseOwner::Player{shooter}, ++seq_};
      const auto& guns = kest::project::gun_def_ids;
      shot.gun_def_id = std::string(guns[next_shot_ % guns.size()]);
      shot.x = static_cast<float>((next_shot_ * 37) % 5000);
      shot.y = static_cast<float>((next_shot_ * 53) % 5000);
      shot.velocity = 900.0f;
      shot.heading = 1.0f;
      kest::client::net::dispatch_server_msg(&zone_.world(), std::move(shot));
      ++next_shot_;
    }
  }

  BusyWorld zone_;
  godot::Node2D* controller_ = nullptr;
  kest::client::ui::UndockedScene screen_;
  std::vector<std::uint64_t> shooters_;
  std::size_t shots_per_frame_ = 1;
  std::size_t next_shot_ = 0;
  std::uint32_t seq_ = 1u << 20;
};

void run(benchmark::State& state, Part part) {
  godot::LogCapture quiet;
  const auto ships = static_cast<std::size_t>(state.range(0));
  FlyingClient client(ships);
  for (auto _ : state) {
    state.PauseTiming();
    client.restore();
    state.ResumeTiming();
    for (int frame = 0; frame < kFramesPerRun; ++frame) client.frame(part);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFramesPerRun * static_cast<int64_t>(ships));
  state.counters["per_frame"] =
      benchmark::Counter(kFramesPerRun, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ClientFrame(benchmark::State& state) { run(state, Part::Whole); }
void BM_ClientFrame_EngineFrame(benchmark::State& state) { run(state, Part::EngineFrame); }
void BM_ClientFrame_PumpedShots(benchmark::State& state) { run(state, Part::Shots); }
void BM_ClientFrame_FlightScreen(benchmark::State& state) { run(state, Part::Screen); }

BENCHMARK(BM_ClientFrame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClientFrame_EngineFrame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClientFrame_PumpedShots)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClientFrame_FlightScreen)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
