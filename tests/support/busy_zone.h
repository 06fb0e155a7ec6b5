#pragma once

// A busy zone for whole-tick runs and the tick benchmark: ships of several
// hulls and teams with the compiled-in best loadouts plus one special device
// each, stations with turrets and launchers, and projectiles in flight, all
// at the density of 100 ships on the 5,000 map (the map's side grows with
// the square root of the ship count). The layout and the inputs of every
// tick follow from a seed, so equal seeds give equal zones.

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/def/loadout.h"
#include "core/def/registry.h"
#include "core/platform/random.h"
#include "core/state/game_state.h"
#include "core/state/sim_config.h"
#include "core/state/tick/tick.h"

namespace kest::core::testing {

inline float busy_map_size(std::size_t ships) { return 5000.0f * std::sqrt(static_cast<float>(ships) / 100.0f); }

inline GameState busy_zone(const DefRegistry& registry, std::size_t ship_count, std::uint64_t seed) {
  constexpr std::array hulls = {"human_scout",   "feral_raider",   "tuskan_interceptor",
                                "alkari_chaser", "feral_marauder", "tuskan_avenger"};
  constexpr std::array devices = {"flare2", "cloak1",  "stealth1",       "detector2", "drone2",
                                  "mine1",  "pulsar1", "rapid_missile1", "reshield1", "hardshield1"};
  const float map = busy_map_size(ship_count);
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<float> place(0.0f, map);
  std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
  std::uniform_int_distribution<int> team(0, 4);

  GameState state;
  for (std::size_t i = 0; i < ship_count; ++i) {
    const std::uint64_t id = i + 1;
    ShipLoadout loadout = ShipLoadout::best_for_ship(registry, hulls[random() % hulls.size()]);
    loadout.specials.push_back(SlotData{devices[random() % devices.size()], 0});
    const ShipOrigin origin = i % 10 == 0 ? ShipOrigin::Remote : ShipOrigin::Ai;
    Ship ship = Ship::from_loadout(id, origin, "pilot " + std::to_string(id), static_cast<std::uint8_t>(team(random)),
                                   loadout, registry, place(random), place(random));
    ship.heading = angle(random);
    ship.speed = 40.0f + 0.01f * static_cast<float>(random() % 4000);
    if (origin == ShipOrigin::Remote) {
      PlayerEntry entry = PlayerEntry::with_id(id);
      entry.bounty = static_cast<std::int32_t>(random() % 100);
      state.players.emplace(id, entry);
    }
    state.ships.push_back(std::move(ship));
  }

  const SquadBaseDef& base = registry.get_squad_base("starbase");
  for (std::size_t i = 0; i < (ship_count + 24) / 25; ++i) {
    Station station;
    station.id = BaseId{BaseOwner::Zone{1}, static_cast<std::uint32_t>(i + 1)};
    station.squad_base_id = base.id;
    station.shield_id = "shield3";
    station.name = "station " + std::to_string(i + 1);
    station.team = static_cast<std::uint8_t>(1 + i % 4);
    station.x = place(random);
    station.y = place(random);
    station.shield = 2000.0f;
    station.structure = base.max_structure;
    for (const MountPoint& mount : base.turret_mounts) {
      station.turrets.push_back(GunSlot{"double_laser", mount.x, mount.y, 0.0f, 0.0f});
    }
    station.missile_banks = {MissileBank{"seek2", 20, 0.0f, 0.0f}};
    state.stations.push_back(std::move(station));
  }

  // Shots already in flight: one per ship, from its guns' definitions.
  for (std::size_t i = 0; i < ship_count; ++i) {
    const Ship& ship = state.ships[i];
    const GunDef& gun = registry.get_gun(ship.guns.empty() ? "laser" : ship.guns[0].def_id);
    Projectile shot;
    shot.fire_id = FireId{BaseOwner::Player{ship.id}, 1000000};
    shot.def_id = gun.id;
    shot.owner = ship.combat_id();
    shot.team = ship.team;
    shot.x = place(random);
    shot.y = place(random);
    shot.heading = angle(random);
    shot.speed = gun.speed;
    shot.lifetime = gun.lifetime;
    shot.age = 0.001f * static_cast<float>(random() % 1000);
    shot.radius = gun.radius;
    const Effect::Damage damage = gun.effect.damage_or_zero();
    shot.damage_a = damage.shield_damage;
    shot.damage_b = damage.unshielded_damage;
    shot.damage_c = damage.direct_damage;
    shot.damage_d = damage.normal_damage;
    state.projectiles.push_back(std::move(shot));
  }
  return state;
}

// The inputs of tick `step`: every ship steers, fires in bursts, locks a
// neighbour in the list, presses its missile button and its device now and
// then; the first ship also cycles its target. Drones keep the inputs the
// drone AI would give them (none here).
inline void drive_busy_zone(GameState& state, std::uint64_t step) {
  for (std::size_t i = 0; i < state.ships.size(); ++i) {
    Ship& ship = state.ships[i];
    if (ship.controller.drone_owner_id()) continue;
    const std::uint64_t phase = step + i * 7;
    ShipInput& input = ship.input;
    input.turn = static_cast<float>(static_cast<int>(phase % 5) - 2) * 0.5f;
    input.thrust = phase % 9 == 0 ? -1.0f : 1.0f;
    input.afterburner = phase % 13 < 3;
    input.fire_gun = phase % 6 < 3;
    input.fire_missile = phase % 20 < 2;
    input.activate_special = phase % 40 == 0 ? std::optional<std::uint32_t>(0) : std::optional<std::uint32_t>();
    input.aim = phase % 3 == 0 ? std::optional<float>(0.1f * static_cast<float>(phase % 60)) : std::optional<float>();
    const Ship& neighbour = state.ships[(i + 1 + phase % 3) % state.ships.size()];
    ship.target_id = static_cast<std::uint32_t>(neighbour.id);
    // Cycling is a player's key: only the first ship uses it.
    input.target_cycle = i == 0 && step % 10 == 0 ? 1 : 0;
  }
}

// Ticks `state` `steps` times through `advance` with the busy zone's inputs,
// 50 ms apart from the 100th second on, the calling thread's generator
// restarted from `random_seed` first; returns every event in order.
inline std::vector<TickEvent> run_busy_zone(GameState& state, const DefRegistry& registry, const SimConfig& config,
                                            std::uint64_t steps, std::uint64_t random_seed,
                                            decltype(&tick) advance = &tick) {
  seed_thread_random(random_seed);
  std::vector<TickEvent> events;
  for (std::uint64_t step = 0; step < steps; ++step) {
    drive_busy_zone(state, step);
    state.time_ms = 100000 + step * 50;
    auto tick_events = advance(state, registry, config, 0.05f);
    events.insert(events.end(), tick_events.begin(), tick_events.end());
  }
  return events;
}

}  // namespace kest::core::testing
