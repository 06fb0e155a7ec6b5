/*
 * Builds one fixed game state by taking sampled records and overwriting the fields that must vary
 * or agree with each other. Each sample_value() call starts a fresh counter, so two records of one
 * type come out alike until the loops change them. The loop index then spreads enum values and
 * union alternatives over the records by remainder.
 */
#pragma once

// A game state with every record kind, every variant of the unions the state
// holds and every field set, several entries per map, that still keeps the
// core's invariants (device slots inside the special list, well-formed
// position rings).

#include <cstdint>
#include <optional>

#include "core/state/game_state.h"
#include "protocol/state_fields.h"
#include "tests/support/sample_value.h"

namespace kest::protocol {

inline core::GameState busy_state() {
  core::GameState state;
  // Inserted out of ascending order, so insertion order and id order differ.
  for (std::uint64_t id : {3, 1, 2}) {
    auto player = sample_value<core::PlayerEntry>();
    player.id = id;
    state.players.emplace(id, player);
  }
  const core::ShipController controllers[] = {core::ShipController::Player{}, core::ShipController::Ai{},
                                              core::ShipController::Drone{42}};
  // Six ships let the special kind run through 0 to 5, while the remainders repeat the shorter
  // enums: the AI states go 0, 1, 2, 3, 0, 1.
  for (std::uint64_t i = 0; i < 6; ++i) {
    auto ship = sample_value<core::Ship>();
    ship.id = 100 + i;
    ship.origin = static_cast<core::ShipOrigin>(i % 3);
    ship.ai.state = static_cast<core::ShipState>(i % 4);
    ship.controller = controllers[i % 3];
    ship.drone_mode = static_cast<core::DroneMode>(i % 3);
    ship.specials.at(1).kind = static_cast<core::SpecialKind>(i);
    // Sampled integers start at 2^(bits - 2), 64 even for a single byte, which would point far
    // past the list. at(1) above has already required two entries, so slots 1 and 0 are in range.
    ship.cloak_slot = 1;
    ship.detector_slot = 0;
    ship.rapid_missile_slot = std::nullopt;
    state.ships.push_back(ship);
  }
  // Sampling a projectile alone would pick the same kind every time, hence the explicit list.
  const core::ProjectileKind kinds[] = {core::ProjectileKind::Gun{}, sample_value<core::ProjectileKind::Missile>(),
                                        sample_value<core::ProjectileKind::Mine>(),
                                        sample_value<core::ProjectileKind::Flare>(),
                                        sample_value<core::ProjectileKind::Pulsar>()};
  for (const auto& kind : kinds) {
    auto projectile = sample_value<core::Projectile>();
    projectile.kind = kind;
    state.projectiles.push_back(projectile);
  }
  for (int i = 0; i < 2; ++i) {
    auto station = sample_value<core::Station>();
    station.aggro.emplace(7, core::AggroEntry{3, 0.5f});
    state.stations.push_back(station);
  }
  for (std::uint64_t id = 100; id < 104; ++id) {
    core::PositionBuffer buffer;
    // Gives 62, 63, 64 and 65 pushes for ids 100 to 103, on both sides of the 64 that
    // snapshot_zone() uses. Ships 104 and 105 get no buffer.
    for (std::uint64_t t = 0; t < id - 100 + 62; ++t) {
      buffer.push({static_cast<float>(t), -1.0f, 0.5f, 2.0f, 1000 * t + id});
    }
    state.position_buffers.emplace(id, buffer);
  }
  state.debris = {sample_value<core::Debris>(), sample_value<core::Debris>()};
  state.next_debris_id = 77;
  // Needs more than 32 bits, so a narrowed tick count would come back as 0.
  state.tick_count = std::uint64_t{1} << 40;
  state.time_ms = 123456789;
  state.id_map = sample_value<decltype(state.id_map)>();
  state.id_map.emplace(5, 6);
  return state;
}

}  // namespace kest::protocol
