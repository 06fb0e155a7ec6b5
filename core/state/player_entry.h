#pragma once

// A player of the zone as the registry keeps it; the entry outlives the
// player's ship (docking, death).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/def/loadout.h"
#include "core/util/seeded_hash.h"

namespace kest::core {

// The four tracker counters of a player, in their record order.
struct TrackerStats {
  std::int32_t score = 0;
  std::int32_t bounty = 0;
  std::int32_t kills = 0;
  std::int32_t deaths = 0;

  bool operator==(const TrackerStats&) const = default;
};

struct PlayerEntry {
  std::uint64_t id = 0;
  std::string name;
  std::uint8_t team = 0;
  std::int32_t score = 0;
  std::int32_t bounty = 0;
  std::int32_t kills = 0;
  std::int32_t deaths = 0;
  std::int64_t funds = 0;
  std::vector<ShipLoadout> hangar;
  std::uint8_t selected_slot = 0;
  // Unfitted modules: module type -> definition ids. The keys come from the
  // server, so the map hashes them from a seed of its own.
  SeededStringMap<std::vector<std::string>> module_inventory;
  std::optional<std::string> squad_name;
  std::optional<std::string> squad_leader;
  std::optional<std::string> email;
  std::optional<std::string> last_zone;
  std::optional<std::string> last_station;
  std::uint64_t session_timestamp = 0;

  bool operator==(const PlayerEntry&) const = default;

  // The entry made when a player is first heard of: only the id is set.
  static PlayerEntry with_id(std::uint64_t player_id) {
    PlayerEntry entry;
    entry.id = player_id;
    return entry;
  }

  TrackerStats tracker_stats() const { return {score, bounty, kills, deaths}; }
  void set_tracker_stats(const TrackerStats& stats) {
    score = stats.score;
    bounty = stats.bounty;
    kills = stats.kills;
    deaths = stats.deaths;
  }
};

}  // namespace kest::core
