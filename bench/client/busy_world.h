// A busy zone in a KestWorld: the "World" node under the root of a scene tree
// with the library started, the zone applied from its snapshot with four
// shots in flight per ship, its first ship the local player's, every station
// with its node, and the tick on one worker. restore() puts the first state
// back, every projectile with its node again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/world/kest_world.h"
#include "client/world/projectiles.h"
#include "engine/scene/scene_tree.h"
#include "library_session.h"
#include "protocol/snapshot.h"
#include "tests/support/busy_zone.h"

namespace kest::bench {

inline constexpr std::size_t kProjectilesPerShip = 4;

inline core::GameState busy_state(const core::DefRegistry& defs, std::size_t ships) {
  core::GameState state = core::testing::busy_zone(defs, ships, 7);
  const std::size_t first = state.projectiles.size();
  for (std::size_t copy = 1; copy < kProjectilesPerShip; ++copy) {
    for (std::size_t i = 0; i < first; ++i) {
      core::Projectile shot = state.projectiles[i];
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
    world_ = memnew(client::KestWorld);
    world_->set_name("World");
    tree_.get_root()->add_child(world_);
    world_->with_record("bench", [&](client::world::WorldRecord& world) { initial_ = busy_state(world.defs, ships); });
    const std::vector<std::uint8_t> bytes = protocol::encode_snapshot(initial_);
    world_->apply_snapshot(godot::PackedByteArray(bytes));
    world_->set_local_player(static_cast<int64_t>(initial_.ships.front().id));
    for (const core::Station& station : initial_.stations) {
      world_->spawn_zone_object(static_cast<int64_t>(core::pack_entity_id(station.id)), "station", "Starbase",
                                station.x, station.y, 2, "", station.team);
    }
    world_->with_record("bench", [&](client::world::WorldRecord& world) {
      world.sim_config.map_size = core::testing::busy_map_size(ships);
      world.sim_config.workers = 1;
      initial_ = world.game_state;
    });
  }

  void restore() {
    world_->with_record("bench", [&](client::world::WorldRecord& world) {
      world.game_state = initial_;
      world.client_state.local_fire_ids.clear();
      for (const core::Projectile& projectile : world.game_state.projectiles) {
        client::world::projectile_node(world.projectile_nodes, core::pack_entity_id(projectile.fire_id),
                                       client::world::ProjectileNodeSetup{projectile.def_id});
      }
    });
    tree_.flush_deletions();
  }

  client::KestWorld& world() { return *world_; }
  godot::SceneTree& tree() { return tree_; }
  const core::GameState& initial() const { return initial_; }

 private:
  godot::SceneTree tree_;
  client::KestWorld* world_ = nullptr;
  core::GameState initial_;
};

}  // namespace kest::bench
