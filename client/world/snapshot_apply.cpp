// Applying a world snapshot (declared in zone_reset.h).
#include <string>
#include <utility>
#include <vector>

#include "client/world/docking.h"
#include "client/world/player_registry.h"
#include "client/world/projectiles.h"
#include "client/world/ship_nodes.h"
#include "client/world/state_check.h"
#include "client/world/zone_content.h"
#include "client/world/zone_reset.h"
#include "protocol/snapshot.h"

namespace kest::client::world {

namespace {

// The local player is tested first and so wins over an Ai mark. A ship counts as Ai by its mark or
// by its id, and whatever remains becomes Remote, replacing the origin that was decoded.
core::ShipOrigin origin_after_snapshot(const WorldRecord& world, const core::Ship& ship) {
  if (is_local_player(world, ship.id)) return core::ShipOrigin::Local;
  return ship.origin == core::ShipOrigin::Ai || is_ai_ship_id(ship.id) ? core::ShipOrigin::Ai
                                                                       : core::ShipOrigin::Remote;
}

// get_ship needs a known definition, so unknown ones must be dropped before this is called. The
// ship's invulnerability time becomes the undock shield time, so a ship that is still invulnerable
// appears with the shield effect.
ShipNodeSetup ship_setup(const WorldRecord& world, const core::Ship& ship) {
  const core::ShipDef& def = world.defs.get_ship(ship.ship_def_id);
  return ShipNodeSetup{ship.name,
                       ship.ship_def_id,
                       ship.team,
                       ship.x,
                       ship.y,
                       ship.invuln_timer,
                       def.max_speed,
                       def.max_structure,
                       def.radius,
                       def.turret_slots,
                       is_local_player(world, ship.id)};
}

ProjectileNodeSetup projectile_setup(const WorldRecord& world, const core::Projectile& projectile) {
  ProjectileNodeSetup setup{projectile.def_id, projectile.x, projectile.y, projectile.heading};
  // Picks the node kind from the projectile's variant at compile time; a variant without a branch
  // keeps the default kind of the setup.
  std::visit(
      [&](const auto& kind) {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, core::ProjectileKind::Missile>) {
          setup.kind = ProjectileNodeKind::Missile;
        } else if constexpr (std::is_same_v<Kind, core::ProjectileKind::Mine>) {
          setup.kind = ProjectileNodeKind::Mine;
        } else if constexpr (std::is_same_v<Kind, core::ProjectileKind::Flare>) {
          setup.kind = ProjectileNodeKind::Flare;
        } else if constexpr (std::is_same_v<Kind, core::ProjectileKind::Pulsar>) {
          setup.kind = ProjectileNodeKind::SpecialEffect;
          const core::SpecialDef* def = world.defs.find_special(projectile.def_id);
          if (def != nullptr && def->kind == core::SpecialKind::Pulsar) {
            // A known pulsar definition replaces the whole setup. With an unknown one, the
            // position and id filled in above stay, with the SpecialEffect kind.
            setup = *special_node_setup(*def, projectile.x, projectile.y, projectile.heading);
          }
        }
      },
      projectile.kind);
  return setup;
}

}  // namespace

void apply_snapshot(WorldRecord& world, godot::Node& world_node, std::span<const std::uint8_t> bytes) {
  // Decoding goes into the spare state, so a malformed snapshot leaves the live state and its
  // nodes untouched.
  core::GameState& state = world.snapshot_spare;
  if (!protocol::decode_snapshot_into(bytes, state)) {
    // What a failed decode left is dropped rather than kept as room.
    state = core::GameState{};
    return;
  }
  // Has to come before the setups are built, since ship_setup looks definitions up with a call
  // that must succeed.
  drop_unknown_definitions(state, world.defs, "apply_snapshot");

  // The old ids are gathered now because after the swap the live state lists only the new ships
  // and projectiles, and the old nodes could no longer be named.
  std::vector<std::uint64_t> old_ships;
  old_ships.reserve(world.game_state.ships.size());
  for (const core::Ship& ship : world.game_state.ships) old_ships.push_back(ship.id);
  std::vector<std::uint64_t> old_projectiles;
  old_projectiles.reserve(world.game_state.projectiles.size());
  for (const core::Projectile& projectile : world.game_state.projectiles) {
    old_projectiles.push_back(core::pack_entity_id(projectile.fire_id));
  }

  // All setups are made before the live state or any node changes. Origins are corrected in the
  // decoded ships themselves, so the swap carries them into the live state.
  std::vector<std::pair<std::uint64_t, ShipNodeSetup>> ship_spawns;
  ship_spawns.reserve(state.ships.size());
  for (core::Ship& ship : state.ships) {
    ship.origin = origin_after_snapshot(world, ship);
    ship_spawns.emplace_back(ship.id, ship_setup(world, ship));
  }
  std::vector<std::pair<std::uint64_t, ProjectileNodeSetup>> projectile_spawns;
  projectile_spawns.reserve(state.projectiles.size());
  for (const core::Projectile& projectile : state.projectiles) {
    projectile_spawns.emplace_back(core::pack_entity_id(projectile.fire_id), projectile_setup(world, projectile));
  }

  // From here on `state` refers to the previous game state, which stays in the spare as storage
  // for the next decode. Code below must read world.game_state.
  std::swap(world.game_state, state);
  world.client_state.local_fire_ids.clear();
  // Old nodes go before new ones are made: many ids can be in both states, and freeing afterwards
  // would remove the nodes just spawned for them.
  for (const std::uint64_t id : old_ships) world.ship_nodes.free(id);
  for (const std::uint64_t id : old_projectiles) remove_projectile_node(world, id);
  for (const auto& [id, setup] : ship_spawns) spawn_ship_node(world.ship_nodes, id, setup);
  refresh_local_ship_refs(world.ship_nodes);
  for (const auto& [id, setup] : projectile_spawns) projectile_node(world.projectile_nodes, id, setup);
  // Runs after the swap, so this walks the new snapshot's debris.
  for (const core::Debris& debris : world.game_state.debris) {
    spawn_debris(world, world_node,
                 DebrisSpawn{debris.id, -1, debris.visual_id, debris.ship_def_id, debris.x, debris.y, debris.heading});
  }
}

}  // namespace kest::client::world
