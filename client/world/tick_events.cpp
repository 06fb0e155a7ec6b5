/*
 * Applies simulation events in list order through one short-lived visitor. A shot creates a node
 * under its packed fire id, and a later hit removes the node under that same id. Specials may
 * create a node too, and flare expiry removes one. When a bridge exists, local shots are reported
 * as they are applied, and hits are reported if the local player fired or was struck; without a
 * bridge the node updates still happen.
 */
#include "client/world/tick_events.h"

#include "client/world/bridge_seams.h"
#include "client/world/dense_map.h"
#include "client/world/docking.h"
#include "client/world/projectiles.h"
#include "client/world/ship_nodes.h"
#include "client/world/ship_queries.h"

namespace kest::client::world {

namespace {

using core::CombatId;
using core::TickEvent;

// What the two team lookups below return when the projectile or the local ship is not found.
constexpr std::uint8_t kNoTeam = 255;

// Lives for one list of events. The bridge pointer and the drone set are taken once at
// construction and not refreshed, so an applier must not be kept across frames.
class EventApplier {
 public:
  EventApplier(WorldRecord& world, std::uint64_t timestamp)
      : world_(world), bridge_(game_bridge(world)), timestamp_(timestamp) {
    // With no local player the set stays empty; is_local then answers false before reading it.
    if (const auto local = world.client_state.local_player_id) {
      for (const core::Ship& ship : world.game_state.ships) {
        if (ship.controller.drone_owner_id() == local) local_drones_.insert(ship.id);
      }
    }
  }

  void operator()(const TickEvent::GunFired& event) {
    const bool local = is_local(event.shooter);
    const std::uint64_t fire_id = core::pack_entity_id(event.fire_id);
    // Recorded even when there is no bridge, so the client state knows its own shots whether or
    // not they are reported.
    if (local) world_.client_state.local_fire_ids.insert(fire_id);
    projectile_node(world_.projectile_nodes, fire_id,
                    ProjectileNodeSetup{event.def_id, event.x, event.y, event.heading});
    if (event.is_turret) turret_fired(world_, event.shooter, event.heading);
    // A shot by a local drone also passes this test and is reported under the player's id, not the
    // drone's.
    if (local && bridge_ != nullptr) {
      bridge_->bridge_send_gun_fired(local_id(), event.def_id, event.fire_id, timestamp_, event.is_turret, event.x,
                                     event.y, event.speed, event.heading);
    }
  }

  void operator()(const TickEvent::MissileFired& event) {
    const bool local = is_local(event.shooter);
    const std::uint64_t fire_id = core::pack_entity_id(event.fire_id);
    if (local) world_.client_state.local_fire_ids.insert(fire_id);
    // Gun shots keep the setup's default kind, so a missile has to set its own before the node is
    // created.
    ProjectileNodeSetup setup{event.def_id, event.x, event.y, event.heading};
    setup.kind = ProjectileNodeKind::Missile;
    projectile_node(world_.projectile_nodes, fire_id, setup);
    if (local && bridge_ != nullptr) {
      bridge_->bridge_send_missile_fired(local_id(), event.def_id, event.fire_id, timestamp_, event.target_id, event.x,
                                         event.y, event.speed, event.heading);
    }
  }

  void operator()(const TickEvent::GunHit& event) {
    struck(event.fire_id, event.target, is_local(event.shooter), event.hit_shield);
  }
  void operator()(const TickEvent::MissileHit& event) {
    struck(event.fire_id, event.target, is_local(event.shooter), event.hit_shield);
  }
  // Ownership is looked up from the fire id here rather than from a shooter, and the target
  // flashes on every such hit.
  void operator()(const TickEvent::ProjectileHit& event) {
    struck(event.fire_id, event.target,
           core::projectile_is_local(world_.game_state, world_.client_state, event.fire_id), true);
  }

  void operator()(const TickEvent::SpecialActivation& event) {
    const bool local = is_local(event.shooter);
    const std::uint64_t fire_id = core::pack_entity_id(event.fire_id);
    if (local) world_.client_state.local_fire_ids.insert(fire_id);
    const core::SpecialDef& def = world_.defs.get_special(event.def_id);
    // A special without a node setup creates no node, but the module dispatch below still runs for
    // it.
    if (const auto setup = special_node_setup(def, event.x, event.y, event.heading)) {
      projectile_node(world_.projectile_nodes, fire_id, *setup);
      // Teams are set by fire id, so this has to follow the creation of the node.
      if (def.kind == core::SpecialKind::Mines) {
        set_node_teams(world_.projectile_nodes, fire_id, projectile_team(event.fire_id), local_team());
      }
    }
    special_module_dispatch(world_.ship_nodes, event.shooter.packed_id(), event.def_id,
                            core::special_kind_name(def.kind), event.x, event.y);
    if (local && bridge_ != nullptr) {
      // Passes the shooter itself, so a drone's special is reported as the drone's, and carries no
      // timestamp.
      bridge_->bridge_send_special_activation(event.shooter, event.def_id, event.fire_id, event.x, event.y, event.speed,
                                              event.heading);
    }
  }

  void operator()(const TickEvent::StationAggro& event) {
    world_.station_nodes.on_kill_on_sight_changed(core::pack_entity_id(event.station_id), event.kill_on_sight);
  }

  void operator()(const TickEvent::FlareExpired& event) {
    remove_projectile_node(world_, core::pack_entity_id(event.flare_id));
  }

  // Kills, wrecks, flare captures and station losses reach the client from
  // the zone server.
  template <class Other>
  void operator()(const Other&) {}

 private:
  // Both callers have already passed is_local, so the 0 is not reached from them.
  std::uint64_t local_id() const { return world_.client_state.local_player_id.value_or(0); }

  // The core's owner_is_local_player, with the local drones looked up once
  // per frame rather than by a scan of the ships per event.
  bool is_local(const CombatId& owner) const {
    const auto local = world_.client_state.local_player_id;
    if (!local) return false;
    if (const auto* player = std::get_if<CombatId::Player>(&owner)) return player->id == *local;
    // With local player 7 owning drone 31, Player 7, Ai 7 and Ai 31 are local, while Player 31 is
    // not.
    if (const auto* ai = std::get_if<CombatId::Ai>(&owner)) return ai->id == *local || local_drones_.contains(ai->id);
    return false;
  }

  // Narrower than is_local: the drone set is not consulted, only the player's own id.
  bool targets_local_ship(const CombatId& target) const {
    const auto local = world_.client_state.local_player_id;
    if (!local) return false;
    // The kind is tested first so that a station whose packed id equals the player's id is not
    // taken for the ship.
    const bool ship = std::holds_alternative<CombatId::Player>(target) || std::holds_alternative<CombatId::Ai>(target);
    return ship && target.packed_id() == *local;
  }

  // Shared end of the three hit events. A hit between two other ships sends no report, yet its
  // projectile node is still removed; `flash` affects only the visual.
  void struck(const core::FireId& fire_id, const CombatId& target, bool local_shot, bool flash) {
    if ((local_shot || targets_local_ship(target)) && bridge_ != nullptr) {
      bridge_->bridge_send_combat_pair(fire_id, target);
    }
    if (flash) {
      // Stations show hits through their own spawner, ships through the ship registry; a hit on no
      // target flashes nothing.
      if (const auto* station = std::get_if<CombatId::Station>(&target)) {
        world_.station_nodes.on_hit(core::pack_entity_id(station->id));
      } else if (!std::holds_alternative<CombatId::None>(target)) {
        flash_ship_shield(world_.ship_nodes, target.packed_id());
      }
    }
    remove_projectile_node(world_, core::pack_entity_id(fire_id));
  }

  std::int64_t projectile_team(const core::FireId& fire_id) const {
    for (const core::Projectile& projectile : world_.game_state.projectiles) {
      if (projectile.fire_id == fire_id) return projectile.team;
    }
    return kNoTeam;
  }

  std::int64_t local_team() const {
    const core::Ship* ship = local_ship(world_);
    return ship != nullptr ? ship->team : kNoTeam;
  }

  WorldRecord& world_;
  GameBridgeSenders* bridge_;
  std::uint64_t timestamp_;
  DenseIdSet local_drones_;
};

}  // namespace

void apply_tick_events(WorldRecord& world, std::span<const core::TickEvent> events, std::uint64_t timestamp) {
  // One applier serves the whole list, so the ships are scanned for drones once rather than per
  // event.
  EventApplier applier(world, timestamp);
  for (const TickEvent& event : events) std::visit(applier, event);
}

}  // namespace kest::client::world
