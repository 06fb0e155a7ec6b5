// What the flight screen reads of the flying ships every frame: the target
// panel's record of a ship or station, the weapon panel's state of the local
// ship, the base figures of a ship definition, and the local ship's node.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/world/world_record.h"

namespace godot {
class Node2D;
}

namespace kest::client::world {

struct TargetInfo {
  std::string name;
  std::uint64_t team = 0;
  float x = 0.0f;
  float y = 0.0f;
  float shield_hp = 0.0f;
  float structure_hp = 0.0f;
  bool hostile = false;
};

struct GunReadiness {
  std::string name;
  bool ready = false;
};

struct MissileBankState {
  std::string name;
  std::uint32_t ammo = 0;
  std::uint32_t max_quantity = 0;
  float cooldown_remaining = 0.0f;
  bool ready = false;
};

struct SpecialSlotState {
  std::string name;
  std::uint32_t charges = 0;
  std::uint32_t max_charges = 0;
  float cooldown_remaining = 0.0f;
  float cooldown = 0.0f;
  bool ready = false;
};

struct WeaponsSnapshot {
  std::vector<GunReadiness> guns;
  std::vector<GunReadiness> turrets;
  std::vector<MissileBankState> missiles;
  std::vector<SpecialSlotState> specials;
};

struct ShipDefStats {
  float shield_capacity = 0.0f;
  float max_structure = 0.0f;
  float energy_capacity = 0.0f;
  float max_velocity = 0.0f;
};

std::optional<TargetInfo> target_info(const WorldRecord& world, std::int64_t id);
std::optional<WeaponsSnapshot> local_weapons_snapshot(const WorldRecord& world);
// Must-succeed lookups: an unknown ship definition is a broken invariant.
ShipDefStats ship_def_stats(const WorldRecord& world, const std::string& ship_def_id);
godot::Node2D* local_ship_node(const WorldRecord& world);

}  // namespace kest::client::world
