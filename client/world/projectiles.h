// Projectiles, hits and special effects: the zone server's combat messages
// (and the local simulation's own shots) as projectile records in the core
// state and nodes under "Projectiles", keyed by the packed fire id.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "client/world/world_record.h"

namespace kest::client::world {

enum class ProjectileNodeKind : std::uint8_t { Gun, Missile, Mine, Flare, SpecialEffect };

struct ProjectileNodeSetup {
  std::string def_id;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  // The special effect's growth and life.
  float start_scale = 0.0f;
  float final_scale = 0.0f;
  float life_time = 0.0f;
  ProjectileNodeKind kind = ProjectileNodeKind::Gun;
};

// A shot or device use as the server reports it.
struct ShotReport {
  std::uint64_t fire_id = 0;
  std::int64_t shooter_type = 0;  // 0/1 player, 2 station (packed id), 3 AI
  std::int64_t shooter_id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float velocity = 0.0f;
  float heading = 0.0f;
  std::string def_id;  // gun, missile or special definition
};

// Whether a packed id names the key: equal sequence numbers and either both
// without owner, or equal kinds and the key's owner id equal to the packed
// 18-bit owner field.
bool packed_id_matches(std::uint64_t packed, const core::BaseId& key);
std::vector<std::uint64_t> collect_packed_ids(std::span<const core::BaseId> ids);

// A node for the fire id, unless a live one is registered under it (a
// registered node that freed itself is replaced): an idle node of the same
// gun for a gun shot when there is one, else a new one.
void projectile_node(ProjectileNodeRegistry& registry, std::uint64_t fire_id, const ProjectileNodeSetup& setup);
// A node whose projectile is gone: a gun shot's is hidden and kept idle (up
// to a bound per gun), any other is queued for deletion.
void retire_projectile_node(ProjectileNodeRegistry& registry, godot::Node* node);
// Retires the nodes the fetch walk with `mark` did not reach.
void retire_unmarked_projectile_nodes(ProjectileNodeRegistry& registry, std::uint32_t mark);
// Queues every idle node for deletion.
void free_idle_projectile_nodes(ProjectileNodeRegistry& registry);
// The turret animation of a ship's or station's turret shot.
void turret_fired(WorldRecord& world, const core::CombatId& owner, float heading);
void set_node_teams(const NodeRegistry<std::uint64_t>& registry, std::uint64_t fire_id, std::int64_t team,
                    std::int64_t local_team);
// The node setup of a flare, pulsar or mine dropped at (x, y); none for the
// devices that act on the ship.
std::optional<ProjectileNodeSetup> special_node_setup(const core::SpecialDef& def, float x, float y, float heading);

// Unknown definition ids are refused with a warning; the world is unchanged.
void add_projectile(WorldRecord& world, const ShotReport& shot, std::int64_t target_id, bool is_missile,
                    bool is_turret);
void add_special_projectile(WorldRecord& world, const ShotReport& shot);
void apply_hit(WorldRecord& world, std::int64_t target_type, std::int64_t target_id, std::uint64_t fire_id,
               bool hit_shield, float shield_hp, float structure_hp);
void update_missile_position(WorldRecord& world, std::uint64_t fire_id, float x, float y, float velocity,
                             float heading);
void apply_flare_retarget(WorldRecord& world, std::uint64_t flare_id, std::vector<std::uint64_t> missile_ids);

}  // namespace kest::client::world
