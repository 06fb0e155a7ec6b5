/*
 * Turns reported shots, device uses, hits and missile updates into changes in two parallel stores:
 * projectile records in the core state and scene nodes in a registry, tied together by the packed
 * fire id. A new shot passes the echo check, then the definition lookup, then the resolving of its
 * shooter, and only then gets a record and a node. A hit writes the reported health into the
 * station or ship and gives up the projectile's node. Gun nodes circulate: retiring one hides it
 * in a list for its gun, and a later shot of that gun takes it back.
 */
#include "client/world/projectiles.h"

#include <algorithm>
#include <cmath>

#include "client/engine_text.h"
#include "client/entities/flare_effect.h"
#include "client/entities/gun_projectile.h"
#include "client/entities/mine_effect.h"
#include "client/entities/missile_projectile.h"
#include "client/entities/special_effect.h"
#include "client/world/bridge_seams.h"
#include "client/world/docking.h"
#include "client/world/ship_nodes.h"
#include "client/world/ship_queries.h"
#include "client/world/stations.h"
#include "core/state/tick/shots.h"
#include "engine/core/error_macros.h"

namespace kest::client::world {

namespace {

// Special effect sprites are drawn at scale 1 for this radius.
constexpr float kEffectSpriteRadius = 136.0f;
// Lower bound for a mine's interval: a definition with interval 0 gives a record with 0.1.
constexpr float kMinMineArming = 0.1f;
// Keeps the divisor of the pulsar's growth rate above zero: with duration 0, growing from 10 to
// 110 gives 100 / 0.01 = 10000.
constexpr float kMinPulsarDuration = 0.01f;

// Team 0 is also what a shooter gets when its ship or station can't be found, so it doesn't prove
// that the lookup succeeded.
struct Shooter {
  core::CombatId owner;
  std::uint8_t team = 0;
};

std::uint8_t ship_team(const WorldRecord& world, std::uint64_t id) {
  const core::Ship* ship = world.game_state.ship_by_id(id);
  return ship != nullptr ? ship->team : 0;
}

// The type decides how the id is read: whole for ships, packed for stations. The owner is filled
// in even when the lookup fails, so a shot from a ship not in the state still carries its owner,
// with team 0.
Shooter shooter_of(const WorldRecord& world, std::int64_t type, std::int64_t id) {
  const auto bits = static_cast<std::uint64_t>(id);
  switch (type) {
    case 0:
    case 1: return {core::CombatId::Player{bits}, ship_team(world, bits)};
    case 2: {
      // The shift leaves the sequence number, which is what the station lookup takes, while the
      // owner below keeps the full unpacked id.
      const core::Station* station =
          world.game_state.station_by_id(static_cast<std::uint32_t>(bits >> core::kPackedSeqShift));
      return {core::CombatId::Station{core::unpack_entity_id(bits)},
              station != nullptr ? station->team : std::uint8_t{0}};
    }
    case 3: return {core::CombatId::Ai{bits}, ship_team(world, bits)};
    default: return {};
  }
}

// The local simulation fired this already: the echo is absorbed once.
bool absorb_echo(WorldRecord& world, std::uint64_t fire_id) {
  return world.client_state.local_fire_ids.erase(fire_id) > 0;
}

// Takes the position as reported. The forward shift that add_projectile computes goes into the
// node setup, not into the record.
core::Launch launch_of(const ShotReport& shot, const Shooter& shooter) {
  return core::Launch{core::unpack_entity_id(shot.fire_id), shooter.owner, shooter.team,
                      core::WorldPoint{shot.x, shot.y},     shot.heading,  shot.velocity};
}

void refuse_unknown(const char* operation, const char* kind, const std::string& id) {
  WARN_PRINT(std::string(operation) + ": unknown " + kind + " definition '" + id + "', shot dropped");
}

// Call it only for a definition that special_node_setup accepts: the default branch builds a
// pulsar from whatever it is given.
core::ProjectileKind special_kind_record(const core::SpecialDef& def) {
  switch (def.kind) {
    // Chance is a percentage in the definition and a fraction in the record: 40 becomes 0.4.
    case core::SpecialKind::Flare: return core::ProjectileKind::Flare{def.chance / 100.0f, def.interval, 0.0f};
    case core::SpecialKind::Mines: return core::ProjectileKind::Mine{true, std::max(def.interval, kMinMineArming)};
    default:
      // The second value is growth per unit of duration: from radius 20 to 120 over a duration of
      // 2 it is 50.
      return core::ProjectileKind::Pulsar{
          0.0f, (def.end_radius - def.radius) / std::max(def.duration, kMinPulsarDuration), def.end_radius, {}};
  }
}

// Idle gun shot nodes are kept up to as many as there are live projectile
// nodes, and this many more: the zone's own turnover, bounded by its size.
constexpr std::size_t kSpareIdleShots = 256;

// Adds an empty list the first time a gun is seen, so callers needn't test for one. Finish with
// the returned reference before asking for another gun's list, since that may append to the same
// container.
std::vector<NodeHandle>& idle_shots_of(ProjectileNodeRegistry& registry, std::string_view gun_def_id) {
  auto& idle = registry.idle_shots;
  const auto found = std::ranges::find(idle, gun_def_id, &ProjectileNodeRegistry::IdleShots::gun_def_id);
  if (found != idle.end()) return found->nodes;
  return idle.emplace_back(std::string(gun_def_id)).nodes;
}

// The cast relies on retire_projectile_node putting nothing but gun projectiles into these lists.
KestGunProjectile* reuse_gun_node(ProjectileNodeRegistry& registry, std::string_view gun_def_id) {
  std::vector<NodeHandle>& idle = idle_shots_of(registry, gun_def_id);
  while (!idle.empty()) {
    godot::Node* node = idle.back().get_or_null();
    // Each handle taken out lowers the count, even if its node turns out to be gone or queued for
    // deletion, so idle_count stays equal to the number of stored handles.
    idle.pop_back();
    --registry.idle_count;
    if (node != nullptr && !node->is_queued_for_deletion()) return static_cast<KestGunProjectile*>(node);
  }
  return nullptr;
}

std::uint8_t local_ship_team_or(const WorldRecord& world, std::uint8_t none) {
  const core::Ship* ship = local_ship(world);
  return ship != nullptr ? ship->team : none;
}

}  // namespace

bool packed_id_matches(std::uint64_t packed, const core::BaseId& key) {
  const core::BaseId unpacked = core::unpack_entity_id(packed);
  if (unpacked.seq != key.seq) return false;
  // Kind 0 means no owner, so there are no owner ids to compare: two ownerless ids with sequence 7
  // match.
  if (unpacked.owner.kind() == 0 && key.owner.kind() == 0) return true;
  return unpacked.owner.kind() == key.owner.kind() && key.owner.id() == unpacked.owner.id();
}

std::vector<std::uint64_t> collect_packed_ids(std::span<const core::BaseId> ids) {
  std::vector<std::uint64_t> packed;
  packed.reserve(ids.size());
  for (const core::BaseId& id : ids) packed.push_back(core::pack_entity_id(id));
  return packed;
}

void projectile_node(ProjectileNodeRegistry& registry, std::uint64_t fire_id, const ProjectileNodeSetup& setup) {
  if (registry.get(fire_id) != nullptr) return;
  const auto id = static_cast<std::int64_t>(fire_id);
  if (setup.kind == ProjectileNodeKind::Gun) {
    if (KestGunProjectile* idle = reuse_gun_node(registry, setup.def_id)) {
      // An idle node has the right gun definition and still hangs in the tree, so it needs only a
      // new id, position, rotation and visibility. It is registered again but not placed again.
      idle->set_fire_id(id);
      idle->set_position(godot::Vector2(setup.x, setup.y));
      idle->set_rotation(setup.heading);
      idle->set_visible(true);
      registry.put(fire_id, idle);
      return;
    }
  }
  const godot::String def_id(setup.def_id);
  godot::Node2D* node = nullptr;
  switch (setup.kind) {
    case ProjectileNodeKind::Gun: {
      auto* gun = memnew(KestGunProjectile);
      gun->setup(id, def_id, setup.x, setup.y, setup.heading);
      node = gun;
      break;
    }
    case ProjectileNodeKind::Missile: {
      auto* missile = memnew(KestMissileProjectile);
      missile->setup(id, def_id, -1, setup.x, setup.y, setup.heading);
      node = missile;
      break;
    }
    case ProjectileNodeKind::Mine: {
      auto* mine = memnew(KestMineEffect);
      mine->setup(id, def_id, setup.x, setup.y);
      node = mine;
      break;
    }
    case ProjectileNodeKind::Flare: {
      auto* flare = memnew(KestFlareEffect);
      flare->setup(id, def_id, setup.x, setup.y);
      node = flare;
      break;
    }
    case ProjectileNodeKind::SpecialEffect: {
      auto* effect = memnew(KestSpecialEffect);
      effect->setup(id, def_id, setup.x, setup.y, setup.start_scale, setup.final_scale, setup.life_time);
      node = effect;
      break;
    }
  }
  registry.place(node);
  registry.put(fire_id, node);
}

// The node must not be null. Only a gun node that has a parent is kept, because reuse skips
// placing it, and one already queued for deletion would vanish while waiting in the list.
void retire_projectile_node(ProjectileNodeRegistry& registry, godot::Node* node) {
  auto* gun = godot::Object::cast_to<KestGunProjectile>(node);
  if (gun != nullptr && gun->get_parent() != nullptr && !gun->is_queued_for_deletion()) {
    // The count spans all guns together: with 40 registered nodes, nodes are kept while fewer than
    // 296 are idle, and beyond that they are deleted.
    if (registry.idle_count < registry.size() + kSpareIdleShots) {
      gun->set_visible(false);
      idle_shots_of(registry, to_text(gun->get_gun_def_id())).emplace_back(gun);
      ++registry.idle_count;
      return;
    }
  }
  node->queue_free();
}

void retire_unmarked_projectile_nodes(ProjectileNodeRegistry& registry, std::uint32_t mark) {
  // The callback runs during the registry's own erase, so it has to leave the registered entries
  // alone. retire_projectile_node reads the size and changes just the idle lists and their count.
  registry.erase_if_unmarked(mark, [&registry](godot::Node* node) { retire_projectile_node(registry, node); });
}

void free_idle_projectile_nodes(ProjectileNodeRegistry& registry) {
  for (const auto& idle : registry.idle_shots) {
    for (const NodeHandle& handle : idle.nodes) {
      if (godot::Node* node = handle.get_or_null()) node->queue_free();
    }
  }
  // Lists and count are reset together, as the limit in retire_projectile_node depends on their
  // agreement.
  registry.idle_shots.clear();
  registry.idle_count = 0;
}

// Stations are addressed by their repacked entity id and ships by the owner's packed id. A shot
// without an owner animates nothing.
void turret_fired(WorldRecord& world, const core::CombatId& owner, float heading) {
  if (const auto* station = std::get_if<core::CombatId::Station>(&owner)) {
    world.station_nodes.on_turret_fired(core::pack_entity_id(station->id), heading);
  } else if (!std::holds_alternative<core::CombatId::None>(owner)) {
    ship_node_turret_fired(world.ship_nodes, owner.packed_id(), heading);
  }
}

void set_node_teams(const NodeRegistry<std::uint64_t>& registry, std::uint64_t fire_id, std::int64_t team,
                    std::int64_t local_team) {
  // Calling by name spares a cast from the registry's plain node pointer. Without a live node for
  // the id nothing happens.
  if (godot::Node* node = registry.get(fire_id)) node->call("set_teams", team, local_team);
}

std::optional<ProjectileNodeSetup> special_node_setup(const core::SpecialDef& def, float x, float y, float heading) {
  switch (def.kind) {
    case core::SpecialKind::Flare:
      return ProjectileNodeSetup{def.id, x, y, heading, 0.0f, 0.0f, 0.0f, ProjectileNodeKind::Flare};
    case core::SpecialKind::Mines:
      return ProjectileNodeSetup{def.id, x, y, heading, 0.0f, 0.0f, 0.0f, ProjectileNodeKind::Mine};
    case core::SpecialKind::Pulsar:
      // Radii become sprite scales: a radius of 68 gives 0.5 and an end radius of 272 gives 2.
      return ProjectileNodeSetup{def.id,
                                 x,
                                 y,
                                 heading,
                                 def.radius / kEffectSpriteRadius,
                                 def.end_radius / kEffectSpriteRadius,
                                 def.duration,
                                 ProjectileNodeKind::SpecialEffect};
    default: return std::nullopt;
  }
}

void add_projectile(WorldRecord& world, const ShotReport& shot, std::int64_t target_id, bool is_missile,
                    bool is_turret) {
  // This comes first so that an absorbed echo adds no second record or node and doesn't repeat the
  // turret animation.
  if (absorb_echo(world, shot.fire_id)) return;
  // At most one of the two pointers is set, so the later test of missile alone decides which kind
  // of record is built.
  const core::MissileDef* missile = is_missile ? world.defs.find_missile(shot.def_id) : nullptr;
  const core::GunDef* gun = is_missile ? nullptr : world.defs.find_gun(shot.def_id);
  if (missile == nullptr && gun == nullptr) {
    refuse_unknown("add_projectile", is_missile ? "missile" : "gun", shot.def_id);
    return;
  }
  const Shooter shooter = shooter_of(world, shot.shooter_type, shot.shooter_id);
  // Placed after the definition check, so a refused shot doesn't move a turret.
  if (is_turret) turret_fired(world, shooter.owner, shot.heading);
  const ZoneClock* clock = zone_clock(world);
  // Half the mean round trip, in seconds: 120 ms gives 0.06, which puts the node of a shot with
  // velocity 500 30 units ahead along its heading. Without a clock there is no lead.
  const float lead = clock != nullptr ? static_cast<float>(clock->mean_round_trip_ms() / 2000.0) : 0.0f;
  ProjectileNodeSetup setup{shot.def_id, shot.x + shot.velocity * std::cos(shot.heading) * lead,
                            shot.y + shot.velocity * std::sin(shot.heading) * lead, shot.heading};
  const core::Launch launch = launch_of(shot, shooter);
  if (missile != nullptr) {
    std::optional<core::CombatId> target;
    // Zero and negative ids mean no target.
    if (target_id > 0) target = core::CombatId::Player{static_cast<std::uint64_t>(target_id)};
    world.game_state.projectiles.push_back(
        core::launched_projectile(launch, shot.def_id, missile->lifetime, missile->radius, missile->effect,
                                  core::ProjectileKind::Missile{target, missile->turn_rate}));
    setup.kind = ProjectileNodeKind::Missile;
  } else {
    world.game_state.projectiles.push_back(core::launched_projectile(launch, shot.def_id, gun->lifetime, gun->radius,
                                                                     gun->effect, core::ProjectileKind::Gun{}));
  }
  projectile_node(world.projectile_nodes, shot.fire_id, setup);
}

void add_special_projectile(WorldRecord& world, const ShotReport& shot) {
  if (absorb_echo(world, shot.fire_id)) return;
  const core::SpecialDef* def = world.defs.find_special(shot.def_id);
  if (def == nullptr) {
    refuse_unknown("add_special_projectile", "special", shot.def_id);
    return;
  }
  const Shooter shooter = shooter_of(world, shot.shooter_type, shot.shooter_id);
  // A setup exists for flares, mines and pulsars, which get a record and a node. Other kinds fall
  // through to the ship's node and leave no projectile behind.
  if (const auto setup = special_node_setup(*def, shot.x, shot.y, shot.heading)) {
    world.game_state.projectiles.push_back(core::launched_projectile(
        launch_of(shot, shooter), def->id, def->duration, def->radius, def->effect, special_kind_record(*def)));
    projectile_node(world.projectile_nodes, shot.fire_id, *setup);
    if (def->kind == core::SpecialKind::Mines) {
      // Has to follow projectile_node, since the node is looked up by its fire id. Without a local
      // ship the local team counts as 0.
      set_node_teams(world.projectile_nodes, shot.fire_id, shooter.team, local_ship_team_or(world, 0));
    }
    return;
  }
  // The local player's own device use is not passed on to the ship node, even if its fire id was
  // not among the local ones.
  if (core::owner_is_local_player(world.game_state, world.client_state, shooter.owner)) return;
  special_module_dispatch(world.ship_nodes, static_cast<std::uint64_t>(shot.shooter_id), def->id,
                          core::special_kind_name(def->kind), shot.x, shot.y);
}

// Type 2 is a station, and 0, 1 and 3 are ships. Each path, including the one for other types,
// ends the projectile's node.
void apply_hit(WorldRecord& world, std::int64_t target_type, std::int64_t target_id, std::uint64_t fire_id,
               bool hit_shield, float shield_hp, float structure_hp) {
  const auto id = static_cast<std::uint64_t>(target_id);
  if (target_type == 2) {
    if (core::Station* station =
            world.game_state.station_by_id(static_cast<std::uint32_t>(id >> core::kPackedSeqShift))) {
      station->shield = shield_hp;
      station->structure = structure_hp;
    }
    // Brings the id into the form that pack_entity_id yields, which is also the key turret_fired
    // uses for station nodes. The node is updated even when the core has no such station.
    const std::uint64_t station_id = core::pack_entity_id(core::unpack_entity_id(id));
    set_station_node_hp(world.station_nodes, station_id, shield_hp, structure_hp);
    if (hit_shield) world.station_nodes.on_hit(station_id);
    remove_projectile_node(world, fire_id);
    return;
  }
  if (target_type < 0 || target_type > 3) {
    remove_projectile_node(world, fire_id);
    return;
  }
  const core::PlayerEntry* entry = world.game_state.player_by_id(id);
  const std::int64_t bounty = entry != nullptr ? entry->bounty : 0;
  core::Ship* ship = world.game_state.ship_by_id(id);
  if (ship == nullptr) {
    if (hit_shield) flash_ship_shield(world.ship_nodes, id);
    remove_projectile_node(world, fire_id);
    return;
  }
  // Read before the health is overwritten, so that a further hit on a dead ship doesn't count as a
  // second kill.
  const bool was_alive = ship->is_live();
  // While either timer runs, the reported values are ignored and the ship keeps its own.
  if (!(ship->hardshield_timer > 0.0f) && !(ship->invuln_timer > 0.0f)) {
    ship->shield = shield_hp;
    ship->structure = structure_hp;
  }
  // Decided by the shield the ship has now, not by hit_shield: a hit that takes it from 30 to 0
  // doesn't flash, while one on a protected ship with 30 left does.
  const bool flash = ship->shield > 0.0f;
  const bool killed = was_alive && !(ship->structure > 0.0f);
  if (killed) {
    ship->ai.state = core::ShipState::Dead;
    ship->speed = 0.0f;
    world.game_state.position_buffers.erase(id);
  }
  if (flash) flash_ship_shield(world.ship_nodes, id);
  remove_projectile_node(world, fire_id);
  // Runs last, when the core ship is already marked dead and stopped and its position buffer is
  // gone.
  if (killed) ship_node_destroyed(world.ship_nodes, id, 0, bounty);
}

void update_missile_position(WorldRecord& world, std::uint64_t fire_id, float x, float y, float velocity,
                             float heading) {
  // Corrects the core record alone; no node is touched here. An id without a record is ignored.
  for (core::Projectile& projectile : world.game_state.projectiles) {
    if (!packed_id_matches(fire_id, projectile.fire_id)) continue;
    projectile.x = x;
    projectile.y = y;
    projectile.heading = heading;
    projectile.speed = velocity;
    return;
  }
}

void apply_flare_retarget(WorldRecord& world, std::uint64_t, std::vector<std::uint64_t> missile_ids) {
  for (const std::uint64_t missile_id : missile_ids) {
    for (core::Projectile& projectile : world.game_state.projectiles) {
      if (!packed_id_matches(missile_id, projectile.fire_id)) continue;
      // A matching projectile that isn't a missile stays as it is. The search then stops at the
      // first match and goes on with the next id.
      if (auto* missile = std::get_if<core::ProjectileKind::Missile>(&projectile.kind)) missile->target.reset();
      break;
    }
  }
}

}  // namespace kest::client::world
