/*
 * Lays out a state by arithmetic on loop indices alone, with no random numbers. Ship i, its player
 * entry and its position buffer share the id 1000 + i, and the shots name their owners by the same
 * formula. Ships, players, buffers and shots grow with the ship count, while stations and debris
 * stay fixed.
 */
#pragma once

// The busy zone of the snapshot benchmarks and the decode-budget tests: per
// ship a hull with its best loadout, a player with two saved fittings and a
// full position ring, two shots in flight, eight stations and twenty wrecks.
// Equal ship counts give equal states.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/def/loadout.h"
#include "core/def/registry.h"
#include "core/state/game_state.h"

namespace kest::protocol {

inline core::GameState snapshot_zone(std::size_t ship_count) {
  const core::DefRegistry registry;
  std::vector<std::string> ship_defs;
  for (const auto& [id, def] : registry.iter_ships()) ship_defs.push_back(id);
  // Sorting makes the hull of ship i independent of the order in which the registry yields its
  // definitions.
  std::sort(ship_defs.begin(), ship_defs.end());

  core::GameState state;
  for (std::size_t i = 0; i < ship_count; ++i) {
    const std::uint64_t id = 1000 + i;
    const std::string& def = ship_defs[i % ship_defs.size()];
    const auto loadout = core::ShipLoadout::best_for_ship(registry, def);
    // Rows of 50, 100 units apart: ship 120 is in column 20 of row 2, at x 2000, y 200. The
    // division must stay in integers to give a whole row.
    const float x = static_cast<float>(i % 50) * 100.0f;
    const float y = static_cast<float>(i / 50) * 100.0f;
    // Index 0 has to be tested first, since 0 is also a multiple of 3. Ships 3, 6, 9 and so on are
    // Ai, the rest Remote.
    auto origin = i == 0 ? core::ShipOrigin::Local : i % 3 == 0 ? core::ShipOrigin::Ai : core::ShipOrigin::Remote;
    auto ship = core::Ship::from_loadout(id, origin, "Pilot " + std::to_string(i), static_cast<std::uint8_t>(i % 4),
                                         loadout, registry, x, y);
    ship.heading = 0.25f * static_cast<float>(i % 25);
    ship.speed = 120.0f;
    ship.shot_counter = static_cast<std::uint32_t>(i * 37);
    ship.keys = "SU";
    state.ships.push_back(ship);

    core::PlayerEntry player = core::PlayerEntry::with_id(id);
    player.name = ship.name;
    player.team = ship.team;
    player.funds = 250'000;
    player.hangar = {loadout, loadout};
    state.players.emplace(id, player);

    core::PositionBuffer buffer;
    // Samples are 50 ms apart and the last is stamped 5,003,150, one interval before the state's
    // time_ms set below.
    for (std::uint64_t t = 0; t < 64; ++t) {
      buffer.push({x + static_cast<float>(t), y, ship.heading, ship.speed, 5'000'000 + 50 * t});
    }
    state.position_buffers.emplace(id, buffer);
  }
  // Shots i and i + ship_count belong to the same ship but differ in sequence number, which keeps
  // fire ids distinct: with 100 ships, shot 130 is owner 1030, sequence 130. With no ships the
  // loop body never runs, so the remainder never divides by zero.
  for (std::size_t i = 0; i < 2 * ship_count; ++i) {
    core::Projectile shot;
    shot.fire_id = core::BaseId{core::BaseOwner::Player{1000 + i % ship_count}, static_cast<std::uint32_t>(i)};
    shot.def_id = "laser";
    shot.owner = core::CombatId::Player{1000 + i % ship_count};
    shot.x = static_cast<float>(i);
    shot.speed = 600.0f;
    shot.lifetime = 1.5f;
    shot.radius = 4.0f;
    shot.damage_a = 10.0f;
    state.projectiles.push_back(shot);
  }
  for (std::uint32_t seq = 1; seq <= 8; ++seq) {
    core::Station station;
    station.id = core::BaseId{core::BaseOwner::Zone{1}, seq};
    station.squad_base_id = "starbase";
    station.name = "Station " + std::to_string(seq);
    station.turrets.resize(4, core::GunSlot{"laser", 10.0f, 10.0f, 0.0f, 0.0f});
    // These are the ids of ships 1 and 2, present in the state only from three ships up.
    station.kill_on_sight = {1001, 1002};
    state.stations.push_back(station);
  }
  for (std::uint64_t i = 0; i < 20; ++i) state.debris.push_back({i, 1, "human_scout", 1, 2, 3, i});
  state.time_ms = 5'003'200;
  state.tick_count = 300'000;
  return state;
}

}  // namespace kest::protocol
