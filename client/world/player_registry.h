// Ships and the player registry: the core's ship list, a position buffer per
// remotely driven ship, a ship node per ship, and a registry entry per player
// that outlives the ship. Ship definition ids from outside are checked at
// this boundary: an unknown one is refused with a warning and changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/world/world_record.h"

namespace kest::client::world {

// Player ids 1 to 99999 belong to AI ships.
bool is_ai_ship_id(std::uint64_t id);
bool is_local_player(const WorldRecord& world, std::uint64_t id);

struct NewShip {
  std::uint64_t id = 0;
  std::string name;
  std::uint8_t team = 0;
  std::string ship_def_id;
  core::ShipOrigin kind = core::ShipOrigin::Ai;
  std::optional<std::uint64_t> owner_id;  // a drone's owner
  std::optional<core::ShipLoadout> loadout;
  float x = 0.0f;
  float y = 0.0f;
  float invuln_timer = 0.0f;
};

// False (with a warning) when the ship definition or a loadout id is unknown.
bool add_ai_ship(WorldRecord& world, NewShip ship);
bool add_ship(WorldRecord& world, std::uint64_t id, std::string name, std::uint8_t team, std::string ship_def_id,
              float x, float y, float invuln_timer);
void update_position(WorldRecord& world, std::uint64_t id, std::int64_t cloak_status, std::uint64_t timestamp,
                     std::string keys, float x, float y, float heading, float velocity);
bool update_ship_def(WorldRecord& world, std::uint64_t id, std::string_view ship_def_id);
void update_ship_team(WorldRecord& world, std::uint64_t id, std::int64_t team);
void set_local_ship_team(WorldRecord& world, std::int64_t team);
void set_local_player(WorldRecord& world, std::uint64_t id);
// set_local_player, then the welcome reply into the mailbox.
void assign_local_player(WorldRecord& world, std::uint64_t player_id, std::uint64_t second_id);
void set_local_ship_position(WorldRecord& world, float x, float y, float heading);
void mark_ship_destroyed(WorldRecord& world, std::uint64_t id, std::uint64_t killer_id, std::int64_t bounty);
void player_left(WorldRecord& world, std::uint64_t id);
void remove_ship(WorldRecord& world, std::uint64_t id);
void upsert_player_entry(WorldRecord& world, std::uint64_t player_id, std::string name, std::uint8_t team,
                         std::int32_t score, std::int32_t bounty);
void update_tracker_stats(WorldRecord& world, std::uint64_t player_id, std::int64_t score_delta, std::int64_t bounty,
                          bool killed, bool died);
// Empties the player registry and ends any respawn wait.
void clear_tracker_stats(WorldRecord& world);

std::string ships_dump(const WorldRecord& world);
std::string player_name(const WorldRecord& world, std::uint64_t player_id);
std::int64_t player_id_by_name(const WorldRecord& world, std::string_view name);

}  // namespace kest::client::world
