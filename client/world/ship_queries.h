// Script queries about the zone's ships, the local ship and its target, the
// stations, wrecks and projectiles. They only read, never fail and never log:
// an unknown id or an index out of range gives the neutral value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/world/world_record.h"

namespace kest::client::world {

const core::Ship* local_ship(const WorldRecord& world);

std::vector<std::int64_t> flying_ship_ids(const WorldRecord& world);
// The ship's team, else the registry entry's, else -1.
std::int64_t ship_team_id(const WorldRecord& world, std::uint64_t id);
std::string ship_gun_def_at(const WorldRecord& world, std::uint64_t id, std::uint64_t gun_slot);
std::string ship_missile_def_at(const WorldRecord& world, std::uint64_t id, std::uint64_t bank_slot);
float ship_max_shield(const WorldRecord& world, std::uint64_t id);
float ship_max_energy(const WorldRecord& world, std::uint64_t id);
float ship_special_cooldown_remaining(const WorldRecord& world, std::uint64_t id, std::uint64_t slot);

std::int64_t local_ship_team(const WorldRecord& world);
float distance_to_target(const WorldRecord& world, float target_x, float target_y);
bool is_hostile_target(const WorldRecord& world, std::uint64_t target_id);

// Stations by list index and by packed key.
std::int64_t station_id_at(const WorldRecord& world, std::uint64_t index);
const core::Station* station_by_packed_id(const WorldRecord& world, std::uint64_t packed_id);
// The first station whose key equals the unpacked id; none for a negative id.
const core::Station* station_by_unpacked_id(const WorldRecord& world, std::int64_t packed_id);
const core::Debris* debris_at(const WorldRecord& world, std::uint64_t index);

}  // namespace kest::client::world
