/*
 * Moves ships between the zone's list and the store of docked ships, runs the respawn countdown
 * and removes entity nodes along with their records. A record put aside by remove_docked_ship is
 * the one restore_undocked_ship later puts back, matched by id. tick_respawn has to run every
 * step: it notices that the local ship is down, counts the wait and hands over to request_respawn,
 * which docks the player and queues the report.
 */
#include "client/world/docking.h"

#include <algorithm>

#include "client/world/player_registry.h"
#include "client/world/ship_nodes.h"
#include "client/world/ship_queries.h"
#include "engine/core/error_macros.h"

namespace kest::client::world {

void remove_docked_ship(WorldRecord& world, std::uint64_t id) {
  // A repeated docking report finds no ship in the list, so the record kept the first time is not
  // overwritten. The node is hidden either way.
  if (std::optional<core::Ship> ship = world.game_state.remove_ship(id)) {
    world.docked_ships.insert_or_assign(id, std::move(*ship));
  }
  hide_docked_ship_node(world.ship_nodes, id);
}

void restore_undocked_ship(WorldRecord& world, std::uint64_t id, float x, float y, float heading, float velocity) {
  const auto kept = world.docked_ships.find(id);
  if (kept != world.docked_ships.end()) {
    if (!is_local_player(world, id) && world.game_state.ship_by_id(id) == nullptr) {
      core::Ship& ship = world.game_state.ships.emplace_back(std::move(kept->second));
      ship.x = x;
      ship.y = y;
      ship.heading = heading;
      ship.speed = velocity;
      // The poses from before the dock would pull the ship back to the station.
      world.game_state.position_buffers.erase(id);
    }
    // The kept record goes even when it was not used, so a stale copy cannot come back on a later
    // undock.
    world.docked_ships.erase(kept);
  }
  mark_ship_node_undocked(world.ship_nodes, id, x, y, heading, velocity);
}

void tick_respawn(WorldRecord& world, float dt) {
  if (!world.client_state.local_player_id) return;
  // The flag stops the timer from being set again on each step while the ship is still down.
  if (!world.respawning) {
    const core::Ship* ship = local_ship(world);
    if (ship != nullptr && ship->structure <= 0.0f) {
      world.respawning = true;
      world.respawn_timer = kRespawnWait;
    }
  }
  // The step that starts the wait already counts: with dt at 0.5 the timer goes from 3.0 to 2.5 at
  // once and ends on the sixth step. The flag is cleared before the request, so if no station is
  // known and the ship is still down, the next step begins a new wait.
  if (world.respawn_timer > 0.0f) {
    world.respawn_timer -= dt;
    if (world.respawn_timer <= 0.0f) {
      world.respawning = false;
      request_respawn(world);
    }
  }
}

void request_respawn(WorldRecord& world) {
  const auto local_id = world.client_state.local_player_id;
  if (!local_id) return;
  // Negative means not docked. A station already set is kept, otherwise the first one in the
  // zone's list is taken, whatever its distance.
  if (world.docked_station < 0) {
    // Without a station to dock at, the ship stays (a new wait begins while it
    // is down), so the player is never left neither docked nor flying.
    if (world.game_state.stations.empty()) {
      WARN_PRINT("request_respawn: no station known, the respawn waits for one");
      return;
    }
    world.docked_station = static_cast<std::int64_t>(core::pack_entity_id(world.game_state.stations.front().id));
  }
  remove_ship(world, *local_id);
  world.requests.emplace_back(world_request::Docked{*local_id, station_name(world, world.docked_station)});
}

std::string station_name(const WorldRecord& world, std::int64_t station_id) {
  const core::Station* station = station_by_unpacked_id(world, station_id);
  return station != nullptr ? station->name : std::string();
}

void remove_projectile(WorldRecord& world, std::uint64_t fire_id) {
  const core::BaseId key = core::unpack_entity_id(fire_id);
  std::erase_if(world.game_state.projectiles, [&key](const core::Projectile& projectile) {
    const core::BaseId& id = projectile.fire_id;
    // For owner kind 0 the owner's id is not compared, so the kind and the sequence number alone
    // decide the match.
    return id.owner.kind() == key.owner.kind() && id.seq == key.seq &&
           (key.owner.kind() == 0 || id.owner.id() == key.owner.id());
  });
  remove_projectile_node(world, fire_id);
}

void remove_projectile_node(WorldRecord& world, std::uint64_t fire_id) {
  godot::Node* node = world.projectile_nodes.take(fire_id);
  if (node == nullptr) return;
  // Static, so the engine name is built once and not on every removal.
  static const godot::StringName detonate("detonate");
  if (node->has_method(detonate)) {
    node->call(detonate);
  } else {
    node->queue_free();
  }
}

void clear_zone(WorldRecord& world) {
  world.game_state = core::GameState();
  // Kept ships belong to the zone being left. A later undock report would otherwise bring one into
  // the next zone.
  world.docked_ships.clear();
  world.client_state.clear_zone();
  world.ship_nodes.free_all();
  // Projectiles go through the single-node removal, so those that have a detonate method run it
  // here too.
  for (const std::uint64_t fire_id : world.projectile_nodes.keys()) remove_projectile_node(world, fire_id);
  world.station_nodes.free_all();
  world.cargo_nodes.free_all();
  world.meteor_nodes.free_all();
  world.squad_base_nodes.free_all();
  for (auto& [id, handle] : world.debris_nodes) {
    // A handle can outlive its node, so each is resolved and checked before the node is queued for
    // freeing.
    if (godot::Node* node = handle.get_or_null(); node != nullptr) node->queue_free();
  }
  world.debris_nodes.clear();
  for (const NodeHandle& handle : world.zone_object_nodes) {
    if (godot::Node* node = handle.get_or_null(); node != nullptr) node->queue_free();
  }
  world.zone_object_nodes.clear();
}

}  // namespace kest::client::world
