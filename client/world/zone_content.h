// Squad bases, meteors, cargo drops and debris: zone objects that exist on
// the client only as nodes, kept in the world's registries under their keys.
// A node replaced under its key is freed; a node that freed itself reads as
// absent and is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/world/world_record.h"

namespace kest::client::world {

struct SquadBaseInfo {
  float x = 0.0f;
  float y = 0.0f;
  std::int64_t level = 0;
  float structure_hp = 0.0f;
  std::vector<std::string> guns;
  std::int64_t shield_level = 0;
  std::int64_t missile_ammo = 0;
};

struct MeteorSpawn {
  std::string id;
  float heading = 0.0f;
  std::string target_name;
  std::int64_t meteor_type = 0;
  float life = 0.0f;
  float time_elapsed = 0.0f;
};

struct DebrisSpawn {
  std::uint64_t id = 0;
  std::int64_t owner_id = -1;  // 0 or more: a fresh wreck, faded in
  std::int64_t visual_id = 0;
  std::string ship_def_id;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
};

void spawn_squad_base(WorldRecord& world, const std::string& base_id, float x, float y);
void update_squad_base_info(WorldRecord& world, const std::string& base_id, const SquadBaseInfo& info);
void squad_base_action_ok(WorldRecord& world, const std::string& base_id, const std::string& action, float new_value);
void destroy_squad_base(WorldRecord& world, const std::string& base_id);

void spawn_meteor(WorldRecord& world, const MeteorSpawn& meteor);
void update_meteor_life(WorldRecord& world, const std::string& meteor_id, float life);
void destroy_meteor(WorldRecord& world, const std::string& meteor_id, const std::string& killer);

void spawn_cargo(WorldRecord& world, std::uint64_t fire_id, const std::string& def_id, std::int64_t quantity, float x,
                 float y);
void remove_cargo(WorldRecord& world, std::uint64_t fire_id);

// `world_node` is the world's own node, the parent of debris nodes.
void spawn_debris(WorldRecord& world, godot::Node& world_node, const DebrisSpawn& debris);
void remove_debris(WorldRecord& world, std::uint64_t id);

}  // namespace kest::client::world
