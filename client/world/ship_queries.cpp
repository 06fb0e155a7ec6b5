/*
 * Looks up ships, stations and debris in the world record and reduces them to plain values, giving
 * a fallback when a link in the lookup is absent. Questions about the player's own ship all start
 * from one helper that resolves the local player id. Returned pointers lead into the record's own
 * lists, so a caller must not keep them across a change to those lists.
 */
#include "client/world/ship_queries.h"

#include <algorithm>
#include <cmath>

namespace kest::client::world {

// Null has two causes: no local player id is set, or that player has no ship in the current state.
const core::Ship* local_ship(const WorldRecord& world) {
  const auto local_id = world.client_state.local_player_id;
  return local_id ? world.game_state.ship_by_id(*local_id) : nullptr;
}

std::vector<std::int64_t> flying_ship_ids(const WorldRecord& world) {
  std::vector<std::int64_t> ids;
  ids.reserve(world.game_state.ships.size());
  for (const core::Ship& ship : world.game_state.ships) ids.push_back(static_cast<std::int64_t>(ship.id));
  return ids;
}

std::int64_t ship_team_id(const WorldRecord& world, std::uint64_t id) {
  if (const core::Ship* ship = world.game_state.ship_by_id(id)) return ship->team;
  if (const core::PlayerEntry* entry = world.game_state.player_by_id(id)) return entry->team;
  return -1;
}

std::string ship_gun_def_at(const WorldRecord& world, std::uint64_t id, std::uint64_t gun_slot) {
  const core::Ship* ship = world.game_state.ship_by_id(id);
  // The slot is unsigned, so a negative index converted by a caller becomes huge and fails this
  // same check.
  if (ship == nullptr || gun_slot >= ship->guns.size()) return {};
  return ship->guns[gun_slot].def_id;
}

std::string ship_missile_def_at(const WorldRecord& world, std::uint64_t id, std::uint64_t bank_slot) {
  const core::Ship* ship = world.game_state.ship_by_id(id);
  if (ship == nullptr || bank_slot >= ship->missile_banks.size()) return {};
  return ship->missile_banks[bank_slot].def_id;
}

// Follows ship to shield id to definition; a break at either step gives 0.
float ship_max_shield(const WorldRecord& world, std::uint64_t id) {
  const core::Ship* ship = world.game_state.ship_by_id(id);
  const core::ShieldDef* shield = ship != nullptr ? world.defs.find_shield(ship->shield_id) : nullptr;
  return shield != nullptr ? shield->capacity : 0.0f;
}

float ship_max_energy(const WorldRecord& world, std::uint64_t id) {
  const core::Ship* ship = world.game_state.ship_by_id(id);
  const core::CapacitorDef* capacitor = ship != nullptr ? world.defs.find_capacitor(ship->capacitor_id) : nullptr;
  return capacitor != nullptr ? capacitor->capacity : 0.0f;
}

float ship_special_cooldown_remaining(const WorldRecord& world, std::uint64_t id, std::uint64_t slot) {
  const core::Ship* ship = world.game_state.ship_by_id(id);
  if (ship == nullptr || slot >= ship->specials.size()) return 0.0f;
  // The timer counts up toward reload: reload 8 with timer 5 leaves 3, and a timer past reload
  // gives 0.
  const float left = ship->specials[slot].reload - ship->specials[slot].timer;
  return left > 0.0f ? left : 0.0f;  // NaN gives 0 too
}

// Without a ship the answer comes from the team stored in the world record.
std::int64_t local_ship_team(const WorldRecord& world) {
  const core::Ship* ship = local_ship(world);
  return ship != nullptr ? std::int64_t{ship->team} : world.local_team;
}

float distance_to_target(const WorldRecord& world, float target_x, float target_y) {
  const core::Ship* ship = local_ship(world);
  // Zero also stands for having no ship, so it does not prove that the target was reached.
  if (ship == nullptr) return 0.0f;
  const float dx = target_x - ship->x;
  const float dy = target_y - ship->y;
  return std::sqrt(dx * dx + dy * dy);
}

bool is_hostile_target(const WorldRecord& world, std::uint64_t target_id) {
  const core::Ship* own = local_ship(world);
  if (own == nullptr) return false;
  if (const core::Ship* target = world.game_state.ship_by_id(target_id)) {
    // Team 0 has no allies: two ships of team 0 are hostile to each other, while two of team 2 are
    // not.
    return !(own->team != 0 && own->team == target->team);
  }
  if (const core::Station* station = world.game_state.station_by_id(static_cast<std::uint32_t>(target_id))) {
    // The id can be dereferenced without a check, because a local ship was found above and that
    // needs the id to be set. Stations are hostile by their list of players, not by team.
    return std::ranges::find(station->kill_on_sight, *world.client_state.local_player_id) !=
           station->kill_on_sight.end();
  }
  return false;
}

std::int64_t station_id_at(const WorldRecord& world, std::uint64_t index) {
  const auto& stations = world.game_state.stations;
  if (index >= stations.size()) return -1;
  return static_cast<std::int64_t>(core::pack_entity_id(stations[index].id));
}

const core::Station* station_by_packed_id(const WorldRecord& world, std::uint64_t packed_id) {
  for (const core::Station& station : world.game_state.stations) {
    if (core::pack_entity_id(station.id) == packed_id) return &station;
  }
  return nullptr;
}

const core::Station* station_by_unpacked_id(const WorldRecord& world, std::int64_t packed_id) {
  // Tested before the cast, since -1, which station_id_at returns for a bad index, would otherwise
  // become the largest unsigned id.
  if (packed_id < 0) return nullptr;
  const core::BaseId key = core::unpack_entity_id(static_cast<std::uint64_t>(packed_id));
  for (const core::Station& station : world.game_state.stations) {
    // For owner kind 0 the owner ids are not compared; kind and sequence number alone decide the
    // match.
    const bool same_owner = station.id.owner.kind() == key.owner.kind() &&
                            (key.owner.kind() == 0 || station.id.owner.id() == key.owner.id());
    if (same_owner && station.id.seq == key.seq) return &station;
  }
  return nullptr;
}

const core::Debris* debris_at(const WorldRecord& world, std::uint64_t index) {
  const auto& debris = world.game_state.debris;
  return index < debris.size() ? &debris[index] : nullptr;
}

}  // namespace kest::client::world
