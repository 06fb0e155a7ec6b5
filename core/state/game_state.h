#pragma once

// The simulation state of one zone as the client holds it. Records refer to
// one another by ids only; a copy is deep.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/state/debris.h"
#include "core/state/player_entry.h"
#include "core/state/position_buffer.h"
#include "core/state/projectile.h"
#include "core/state/ship.h"
#include "core/state/sim_config.h"
#include "core/state/station.h"
#include "core/state/tick/tick_event.h"
#include "core/util/seeded_hash.h"

namespace kest::core {

class DefRegistry;

// A default-constructed state is the empty one: every list and map empty,
// each map with fresh hash keys, the counters 0.
struct GameState {
  // Player registry by player id; outlives the players' ships.
  SeededMap<std::uint64_t, PlayerEntry> players;
  // New ships are appended; remove_ship moves the last ship into the gap.
  std::vector<Ship> ships;
  std::vector<Projectile> projectiles;
  std::vector<Station> stations;
  // Pose history by ship id.
  SeededMap<std::uint64_t, PositionBuffer> position_buffers;
  std::vector<Debris> debris;
  std::uint64_t next_debris_id = 0;
  std::uint64_t tick_count = 0;
  std::uint64_t time_ms = 0;
  // Carried with the state; nothing in the client reads or changes it.
  SeededMap<std::uint32_t, std::uint64_t> id_map;

  // The first ship in list order with this id.
  Ship* ship_by_id(std::uint64_t id);
  const Ship* ship_by_id(std::uint64_t id) const;

  // The first station in list order whose seq equals; the owner is not
  // compared.
  Station* station_by_id(std::uint32_t seq);
  const Station* station_by_id(std::uint32_t seq) const;

  PlayerEntry* player_by_id(std::uint64_t id);
  const PlayerEntry* player_by_id(std::uint64_t id) const;

  // Takes out the first ship with this id; the last ship moves into its
  // place. None, and no change, when no ship has the id.
  std::optional<Ship> remove_ship(std::uint64_t id);

  std::optional<PlayerEntry> remove_player(std::uint64_t id);

  // Steps the whole zone by `dt` seconds and returns what happened, in the
  // order it arose (see core/state/tick/tick.h).
  std::vector<TickEvent> tick(const DefRegistry& registry, const SimConfig& config, float dt);
};

}  // namespace kest::core
