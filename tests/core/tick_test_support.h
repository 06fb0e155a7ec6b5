#pragma once

// Small hand-built zones for the tick's tests: definitions with round numbers
// (added to the compiled-in tables) so that every expectation can be worked
// out by hand, and builders for ships, stations and projectiles that use
// them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/def/registry.h"
#include "core/state/game_state.h"
#include "core/state/sim_config.h"
#include "core/state/tick/tick.h"

namespace kest::core::testing {

inline constexpr const char* kHull = "test_hull";
inline constexpr const char* kShield = "test_shield";
inline constexpr const char* kCapacitor = "test_capacitor";
inline constexpr const char* kGenerator = "test_generator";
inline constexpr const char* kGun = "test_gun";
inline constexpr const char* kMissile = "test_missile";
inline constexpr const char* kBase = "test_base";

// Hull radius 10, max speed 100, acceleration 50, afterburner 150, turn rate
// 1 with turn loss 0.5, structure 1000, one gun mount (0, -20), one missile
// mount (0, -10). Shield 100 that neither regenerates nor costs anything;
// capacitor 1000; a generator of 0. Gun: 100 normal damage, 10 energy, reload
// 0.5, speed 100, lifetime 2, radius 2. Missile: homing, 300 normal damage,
// speed 50, turn rate 1, lifetime 4, reload 1, radius 3. Base: radius 50,
// destroy value 77, no regeneration.
inline DefRegistry test_registry() {
  DefRegistry registry;
  ShipDef hull;
  hull.id = kHull;
  hull.name = "Test Hull";
  hull.gun_mounts = {{0.0f, -20.0f}};
  hull.missile_mounts = {{0.0f, -10.0f}};
  hull.acceleration = 50.0f;
  hull.afterburner_speed = 150.0f;
  hull.turn_loss = 0.5f;
  hull.max_speed = 100.0f;
  hull.turn_rate = 1.0f;
  hull.max_structure = 1000.0f;
  hull.radius = 10.0f;
  hull.gun_slots = 1;
  hull.missile_banks = 1;
  registry.insert(hull);
  registry.insert(ShieldDef{kShield, "Test Shield", 0, 100.0f, 0.0f, 0.0f, 0.0f, 0});
  registry.insert(CapacitorDef{kCapacitor, "Test Capacitor", 0, 1000.0f, 0});
  registry.insert(GeneratorDef{kGenerator, "Test Generator", 0, 0.0f, 0});
  registry.insert(GunDef{kGun, "Test Gun", 0, Effect::Damage{0, 0, 0, 100}, 10.0f, 2.0f, 0.5f, 100.0f, 2.0f, 0});
  registry.insert(
      MissileDef{kMissile, "Test Missile", 0, Effect::Damage{0, 0, 0, 300}, 50.0f, 1.0f, 4.0f, 1.0f, 3.0f, 1});
  SquadBaseDef base;
  base.id = kBase;
  base.name = "Test Base";
  base.shield_capacity_factor = 1.0f;
  base.max_structure = 1000.0f;
  base.destroy_value = 77;
  base.radius = 50.0f;
  registry.insert(base);
  return registry;
}

// A live ship of the test hull at (x, y) facing +x, at rest, full shield
// (100), structure 1000 and energy 1000, with one test gun and no other
// slots.
inline Ship test_ship(std::uint64_t id, float x, float y, std::uint8_t team, ShipOrigin origin = ShipOrigin::Ai) {
  Ship ship;
  ship.id = id;
  ship.origin = origin;
  ship.name = "ship " + std::to_string(id);
  ship.team = team;
  ship.ship_def_id = kHull;
  ship.shield_id = kShield;
  ship.capacitor_id = kCapacitor;
  ship.generator_id = kGenerator;
  ship.x = x;
  ship.y = y;
  ship.shield = 100.0f;
  ship.structure = 1000.0f;
  ship.energy = 1000.0f;
  ship.guns = {GunSlot{kGun, 0.0f, -20.0f, 0.0f, 0.0f}};
  return ship;
}

// A station of the test base and shield with shield 100 and structure 1000,
// no weapons.
inline Station test_station(std::uint32_t seq, float x, float y, std::uint8_t team) {
  Station station;
  station.id = BaseId{BaseOwner::Zone{1}, seq};
  station.squad_base_id = kBase;
  station.shield_id = kShield;
  station.name = "station " + std::to_string(seq);
  station.team = team;
  station.x = x;
  station.y = y;
  station.shield = 100.0f;
  station.structure = 1000.0f;
  return station;
}

// A gun shot of `owner` with the test gun's values, at rest unless a speed
// is given.
inline Projectile test_shot(const CombatId& owner, std::uint32_t seq, std::uint8_t team, float x, float y,
                            float heading = 0.0f, float speed = 0.0f) {
  Projectile shot;
  shot.fire_id = FireId{BaseOwner::Player{owner.packed_id()}, seq};
  shot.def_id = kGun;
  shot.owner = owner;
  shot.team = team;
  shot.x = x;
  shot.y = y;
  shot.heading = heading;
  shot.speed = speed;
  shot.lifetime = 2.0f;
  shot.radius = 2.0f;
  shot.damage_d = 100.0f;
  shot.kind = ProjectileKind::Gun{};
  return shot;
}

// A zone to tick with the test definitions and the default settings.
class TickTest : public ::testing::Test {
 protected:
  DefRegistry registry = test_registry();
  GameState state;
  SimConfig config;
  std::vector<TickEvent> run(float dt = 0.1f) { return tick(state, registry, config, dt); }
};

inline CombatId ai(std::uint64_t id) { return CombatId::Ai{id}; }
inline CombatId player(std::uint64_t id) { return CombatId::Player{id}; }

// The events of one variant, in order.
template <class Event>
std::vector<Event> events_of(const std::vector<TickEvent>& events) {
  std::vector<Event> found;
  for (const TickEvent& event : events) {
    if (const auto* wanted = std::get_if<Event>(&event)) found.push_back(*wanted);
  }
  return found;
}

// The variant indices of a list of events, to check their order.
inline std::vector<std::size_t> kinds_of(const std::vector<TickEvent>& events) {
  std::vector<std::size_t> kinds;
  for (const TickEvent& event : events) kinds.push_back(event.index());
  return kinds;
}

template <class Event>
std::size_t kind_of() {
  return TickEvent{Event{}}.index();
}

}  // namespace kest::core::testing
