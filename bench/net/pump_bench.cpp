// The pump's zone step on one frame's batch: decoding every frame and
// dispatching every message into a world of 50 remote ships, for a typical
// mix (mostly position reports, then shots and their removals, hits, ship
// stats, score and chat). BM_PumpZoneBatch/10000 is the frame the pump must
// fit in a quarter of a 60 Hz frame (4.17 ms); items/s across 100 to 10,000
// shows the cost per message as the batch grows (it should stay flat).
#include <benchmark/benchmark.h>

#include <vector>

#include "../client/library_session.h"
#include "client/net/socket.h"
#include "client/world/kest_world.h"
#include "client/world/requests.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "protocol/server_msg.h"

namespace {

namespace sm = kest::protocol::server_msg;
using kest::client::KestWorld;
using kest::client::net::KestNetworkSocket;
using kest::client::net::Payload;

constexpr std::uint64_t kShips = 50;
constexpr std::uint64_t kFirstShip = 200000;

kest::core::BaseId shot_id(std::uint64_t shooter, std::uint32_t seq) {
  return kest::core::BaseId{kest::core::BaseOwner::Player{shooter}, seq};
}

// One frame's batch: in every 50 messages, 30 position reports, 5 shots and
// their 5 removals, 4 hits, 3 ship stats, 2 score changes and 1 chat line.
std::vector<Payload> zone_batch(std::size_t count, bool positions_only = false) {
  std::vector<Payload> frames;
  frames.reserve(count);
  std::uint32_t seq = 0;
  std::vector<kest::core::BaseId> in_flight;
  for (std::size_t i = 0; frames.size() < count; ++i) {
    const std::uint64_t ship = kFirstShip + i % kShips;
    const std::size_t slot = positions_only ? 0 : i % 50;
    kest::protocol::ServerMsg message;
    if (slot < 30) {
      sm::Position position;
      position.player_id = ship;
      position.x = static_cast<float>(i % 5000);
      position.y = static_cast<float>((i * 7) % 5000);
      position.heading = 1.0f;
      position.velocity = 120.0f;
      position.keys = "UL";
      position.timestamp = 1000 + i;
      message = std::move(position);
    } else if (slot < 35) {
      sm::GunFired shot;
      shot.shooter = kest::core::CombatId::Player{ship};
      shot.x = 100.0f;
      shot.y = 200.0f;
      shot.velocity = 900.0f;
      shot.gun_def_id = "laser";
      shot.fire_id = shot_id(ship, ++seq);
      in_flight.push_back(shot.fire_id);
      message = std::move(shot);
    } else if (slot < 40) {
      message = sm::ProjectileRemoved{in_flight[slot - 35 + in_flight.size() - 5]};
    } else if (slot < 44) {
      sm::GunHit hit;
      hit.fire_id = shot_id(ship, seq);
      hit.hit.target = kest::core::CombatId::Player{kFirstShip + (i + 1) % kShips};
      hit.hit.shield_hp = 50.0f;
      hit.hit.structure_hp = 80.0f;
      message = std::move(hit);
    } else if (slot < 47) {
      message = sm::ShipStats{ship, 40.0f, 100.0f, 70.0f};
    } else if (slot < 49) {
      message = sm::TrackerScore{ship, 5};
    } else {
      message = sm::Chat{ship, kest::protocol::chat_channel::Global{}, "gg"};
    }
    frames.push_back(kest::protocol::encode(message));
  }
  return frames;
}

class PumpedZone {
 public:
  PumpedZone() {
    start_library_once();
    tree_.start();
    world_ = memnew(KestWorld);
    world_->set_name("World");
    tree_.get_root()->add_child(world_);
    socket_ = memnew(KestNetworkSocket);
    socket_->set_name("NetworkSocket");
    tree_.get_root()->add_child(socket_);
    socket_->connect_game("127.0.0.1", 1);  // finds the world; the connection itself fails
    std::vector<Payload> joins;
    for (std::uint64_t n = 0; n < kShips; ++n) {
      sm::PlayerJoined joined;
      joined.pid = kFirstShip + n;
      joined.name = "pilot";
      joined.x = static_cast<float>(n * 90);
      joined.team = static_cast<std::uint8_t>(n % 4);
      joined.ship_def_id = "human_scout";
      joins.push_back(kest::protocol::encode(kest::protocol::ServerMsg(joined)));
    }
    socket_->dispatch_zone_frames(std::move(joins));
  }

  void pump(std::vector<Payload> frames) { socket_->dispatch_zone_frames(std::move(frames)); }
  // Between frames: the removed shots' nodes are freed and the chat read.
  void settle() {
    tree_.process_frame(1.0 / 60.0);
    world_->with_record("bench",
                        [](kest::client::world::WorldRecord& world) { kest::client::world::drain_chat_lines(world); });
  }

 private:
  godot::SceneTree tree_;
  KestWorld* world_ = nullptr;
  KestNetworkSocket* socket_ = nullptr;
};

void pump_batches(benchmark::State& state, bool positions_only) {
  static PumpedZone zone;
  const std::vector<Payload> batch = zone_batch(static_cast<std::size_t>(state.range(0)), positions_only);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Payload> frames = batch;
    zone.settle();
    state.ResumeTiming();
    zone.pump(std::move(frames));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_PumpZoneBatch(benchmark::State& state) { pump_batches(state, false); }
// The same sizes with position reports only: the share of the node work of
// the shots in the typical mix.
void BM_PumpPositionReports(benchmark::State& state) { pump_batches(state, true); }

BENCHMARK(BM_PumpZoneBatch)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PumpPositionReports)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
