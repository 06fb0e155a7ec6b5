// Whole ticks: the order of the steps, the clamp and the clock, a duel to the
// end, failed definition lookups, the same result for every worker count, and
// that result pinned by value.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "core/platform/random.h"
#include "core/util/fatal.h"
#include "protocol/snapshot.h"
#include "tests/support/busy_zone.h"
#include "tick_test_support.h"

namespace kest::core::testing {
namespace {

using WholeTickTest = TickTest;

TEST_F(WholeTickTest, QuietZoneGivesNoEventsAndAdvancesTheClockByTruncatedMilliseconds) {
  struct Case {
    float dt;
    std::uint64_t added_ms;
  };
  for (const Case c : {Case{0.016f, 16}, Case{0.0159f, 15}, Case{-0.5f, 0}, Case{0.0f, 0}}) {
    state = GameState{};
    state.time_ms = 1000;
    EXPECT_TRUE(run(c.dt).empty());
    EXPECT_EQ(state.time_ms, 1000 + c.added_ms) << c.dt;
    EXPECT_EQ(state.tick_count, 1u);
  }
}

TEST_F(WholeTickTest, ShipsEndTheTickOnTheMap) {
  state.ships.push_back(test_ship(1, 2, 100, 1, ShipOrigin::Local));
  state.ships[0].heading = 3.1415927f;
  state.ships[0].speed = 50.0f;
  state.ships.push_back(test_ship(2, 4999, 5008, 1, ShipOrigin::Local));
  state.ships[1].speed = 110.0f;
  state.ships[1].ai.state = ShipState::Dead;
  run();
  EXPECT_FLOAT_EQ(state.ships[0].x, 0.0f);
  EXPECT_FLOAT_EQ(state.ships[1].x, 4999.0f);
  EXPECT_FLOAT_EQ(state.ships[1].y, 5000.0f);
  // The pose is recorded before the clamp.
  EXPECT_FLOAT_EQ(state.position_buffers.at(1).samples[0].x, -3.0f);

  config.map_size = std::numeric_limits<float>::quiet_NaN();
  state.ships[1].x = 9000.0f;
  state.ships[0].x = -5.0f;
  run();
  EXPECT_FLOAT_EQ(state.ships[1].x, 9000.0f);
  EXPECT_FLOAT_EQ(state.ships[0].x, 0.0f);
}

TEST_F(WholeTickTest, ShotsFiredInATickCannotHitInIt) {
  state.ships.push_back(test_ship(1, 1000, 1000, 1));
  state.ships.push_back(test_ship(2, 1021, 1000, 2));  // right at the gun's muzzle
  state.ships[0].input.fire_gun = true;
  const auto first = run(0.0f);
  EXPECT_EQ(events_of<TickEvent::GunFired>(first).size(), 1u);
  EXPECT_TRUE(events_of<TickEvent::GunHit>(first).empty());
  state.ships[0].input.fire_gun = false;
  EXPECT_EQ(events_of<TickEvent::GunHit>(run(0.0f)).size(), 1u);
}

TEST_F(WholeTickTest, DuelEndsWithTheWreckAndTheKillCredit) {
  // Ship 1 faces ship 2 and fires every half second; ship 2 (structure 250)
  // faces away and only takes it.
  state.ships.push_back(test_ship(1, 1000, 1000, 1, ShipOrigin::Local));
  state.ships.push_back(test_ship(2, 1150, 1000, 2, ShipOrigin::Remote));
  state.ships[1].structure = 250.0f;
  state.ships[1].heading = 1.0f;
  state.ships[0].input.fire_gun = true;
  std::vector<TickEvent> all;
  for (int step = 0; step < 40 && !state.ships[1].is_dead(); ++step) {
    const auto events = run(0.1f);
    all.insert(all.end(), events.begin(), events.end());
  }
  ASSERT_TRUE(state.ships[1].is_dead());
  const auto hits = events_of<TickEvent::GunHit>(all);
  ASSERT_EQ(hits.size(), 4u);  // shield 100, then 250 structure at 100 a hit
  EXPECT_FLOAT_EQ(hits[0].shield, 0.0f);
  EXPECT_FLOAT_EQ(hits[3].structure, 0.0f);
  const auto fired = events_of<TickEvent::GunFired>(all);
  for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].fire_id, fired[i].fire_id);
  EXPECT_EQ(kinds_of(all).back(), kind_of<TickEvent::KillCredit>());
  EXPECT_EQ(events_of<TickEvent::KillCredit>(all).at(0), (TickEvent::KillCredit{player(2), player(1), 0}));
  EXPECT_EQ(events_of<TickEvent::ShipDestroyed>(all).size(), 1u);
  EXPECT_EQ(state.debris.size(), 1u);
}

// The fields the next tick relies on, for a state that a failed tick left.
void expect_whole(const GameState& state) {
  for (const Ship& ship : state.ships) {
    for (const Ship& other : state.ships) {
      if (ship.drones_launched) continue;
      EXPECT_NE(other.controller.drone_owner_id(), std::optional<std::uint64_t>(ship.id))
          << "drone of a launcher that is not flagged";
    }
  }
  for (const Projectile& projectile : state.projectiles) EXPECT_FALSE(projectile.def_id.empty());
}

TEST_F(WholeTickTest, UnknownDefinitionStopsTheTickAndLeavesAStateTheNextTickRuns) {
  // Ship 1 launches drones and fires; then the station step meets a turret
  // gun the registry does not know.
  state.ships.push_back(test_ship(1, 1000, 1000, 1));
  state.ships[0].specials = {SpecialSlot{"drone2", SpecialKind::Drone, 1, 1, 999.0f, 0.0f}};
  state.ships[0].input.activate_special = 0;
  state.ships[0].input.fire_gun = true;
  state.stations.push_back(test_station(3, 1200, 1000, 2));
  state.stations[0].turrets = {GunSlot{"no_such_gun", 0, 0, 0, 0}};
  state.time_ms = 500;

  try {
    run();
    FAIL() << "the tick went through";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message(), "Invalid definition ID.");
  }
  EXPECT_EQ(state.tick_count, 0u);
  EXPECT_EQ(state.time_ms, 500u);
  EXPECT_EQ(state.ships.size(), 4u);        // the three drones joined
  EXPECT_EQ(state.projectiles.size(), 1u);  // so did the paid shot
  expect_whole(state);

  state.stations[0].turrets[0].def_id = kGun;
  state.ships[0].input = ShipInput{};
  EXPECT_NO_THROW(run());
  EXPECT_EQ(state.tick_count, 1u);
  expect_whole(state);
}

TEST_F(WholeTickTest, UnknownHullFailsTheTickOnTheWorkerPoolToo) {
  // Ticks of 40 ships on a fresh thread's pool of four.
  config.workers = 4;
  std::thread fresh([&] {
    for (const std::size_t ships : {std::size_t{3}, std::size_t{40}}) {
      state = GameState{};
      for (std::size_t i = 0; i < ships; ++i) {
        state.ships.push_back(test_ship(i + 1, 100.0f + static_cast<float>(i), 100, 1));
      }
      state.ships[ships / 2].ship_def_id = "no_such_hull";
      const GameState before = state;
      EXPECT_THROW(run(), FatalError) << ships;
      EXPECT_EQ(state.ships, before.ships);
      state.ships[ships / 2].ship_def_id = kHull;
      EXPECT_NO_THROW(run());
    }
  });
  fresh.join();
}

// The first part of every ship step is worked out before any ship steps; an
// unknown module or device still stops the tick at that ship's step, with
// the ships before it stepped and it and those after it untouched.
TEST_F(WholeTickTest, UnknownModuleStopsTheTickAtThatShipsStep) {
  const std::vector<std::pair<const char*, void (*)(Ship&)>> unknown_ids = {
      {"shield", [](Ship& ship) { ship.shield_id = "no_such_shield"; }},
      {"capacitor", [](Ship& ship) { ship.capacitor_id = "no_such_capacitor"; }},
      {"generator", [](Ship& ship) { ship.generator_id = "no_such_generator"; }},
      {"cloak", [](Ship& ship) { ship.cloak_special_id = "no_such_cloak"; }},
      {"detector",
       [](Ship& ship) {
         ship.specials = {SpecialSlot{"no_such_detector", SpecialKind::Detector, 0, 0, 0.0f, 0.0f}};
         ship.detector_active = true;
         ship.detector_slot = 0;
       }},
  };
  config.workers = 4;
  std::thread fresh([&] {
    for (const auto& [what, make_unknown] : unknown_ids) {
      SCOPED_TRACE(what);
      state = GameState{};
      for (std::size_t i = 0; i < 40; ++i) {
        state.ships.push_back(test_ship(i + 1, 100.0f + 10.0f * static_cast<float>(i), 100, 1));
        state.ships.back().speed = 50.0f;
      }
      make_unknown(state.ships[20]);
      const GameState before = state;
      EXPECT_THROW(run(), FatalError);
      for (std::size_t i = 0; i < 40; ++i) {
        if (i < 20) {
          EXPECT_NE(state.ships[i].x, before.ships[i].x) << "ship " << i << " did not step";
        } else {
          EXPECT_EQ(state.ships[i], before.ships[i]) << "ship " << i << " changed";
        }
      }
    }
  });
  fresh.join();
}

// Every field of the state, compared exactly.
void expect_same_state(const GameState& a, const GameState& b, std::size_t workers) {
  EXPECT_EQ(a.ships, b.ships) << workers << " workers";
  EXPECT_EQ(a.projectiles, b.projectiles) << workers << " workers";
  EXPECT_EQ(a.stations, b.stations) << workers << " workers";
  EXPECT_EQ(a.debris, b.debris) << workers << " workers";
  EXPECT_EQ(a.position_buffers, b.position_buffers) << workers << " workers";
  EXPECT_EQ(a.players, b.players) << workers << " workers";
  EXPECT_EQ(a.next_debris_id, b.next_debris_id);
  EXPECT_EQ(a.tick_count, b.tick_count);
  EXPECT_EQ(a.time_ms, b.time_ms);
}

// The busy zone (as `change` leaves it) ticked `steps` times through
// `advance` on one worker and on each of `worker_counts`, compared state and
// events; returns the events of the one-worker run.
std::vector<TickEvent> expect_same_on_every_worker_count(
    decltype(&tick) advance, std::uint64_t steps, std::initializer_list<std::size_t> worker_counts,
    void (*change)(GameState&) = [](GameState&) {}) {
  const DefRegistry registry;
  SimConfig config;
  config.map_size = busy_map_size(400);
  GameState start = busy_zone(registry, 400, 17);
  change(start);
  const auto run_with = [&](std::size_t workers, std::vector<TickEvent>& events) {
    config.workers = workers;
    GameState state = start;
    events = run_busy_zone(state, registry, config, steps, 123, advance);
    return state;
  };

  std::vector<TickEvent> serial_events;
  const GameState serial = run_with(1, serial_events);
  for (const std::size_t workers : worker_counts) {
    std::vector<TickEvent> events;
    const GameState parallel = run_with(workers, events);
    expect_same_state(serial, parallel, workers);
    EXPECT_TRUE(events == serial_events) << workers << " workers";
  }
  return serial_events;
}

// Each tick on the pool of each count.
TEST(TickDeterminismTest, SameStateAndEventsForEveryWorkerCount) {
  const std::vector<TickEvent> events = expect_same_on_every_worker_count(&tick, 200, {2, 3, 8, 15});
  // The zone really is busy: shots, hits, devices and deaths all happened.
  EXPECT_FALSE(events_of<TickEvent::GunHit>(events).empty());
  EXPECT_FALSE(events_of<TickEvent::MissileFired>(events).empty());
  EXPECT_FALSE(events_of<TickEvent::SpecialActivation>(events).empty());
  EXPECT_FALSE(events_of<TickEvent::ShipDestroyed>(events).empty());
}

// The parallel phases on the pool, so that every tick of the run really
// shares them out between the workers; 0 is one worker per processor.
TEST(TickDeterminismTest, SameStateAndEventsOnEveryFixedWorkerCount) {
  const std::vector<TickEvent> events = expect_same_on_every_worker_count(&tick, 120, {2, 8, 0});
  EXPECT_FALSE(events_of<TickEvent::MissileHit>(events).empty()) << "missiles flew";
}

// Ships that share an id share its position buffer, and the pose record
// must push into it in list order, as one worker does. The ships of a pair
// lie half the list apart, so the pool would share them out to different
// workers.
TEST(TickDeterminismTest, ShipsSharingAnIdGiveTheSameStateAndEventsOnEveryFixedWorkerCount) {
  expect_same_on_every_worker_count(&tick, 60, {2, 8, 0}, [](GameState& zone) {
    const std::size_t half = zone.ships.size() / 2;
    for (std::size_t i = 0; i < half; i += 5) zone.ships[half + i].id = zone.ships[i].id;
  });
}

// 64-bit FNV-1a of a byte string.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

// The tick's result pinned by value, so that a change moving serial and
// parallel runs alike is seen too: the encoded snapshot of the busy zone
// after 150 ticks, and the kinds of the events on the way, in order.
TEST(TickDeterminismTest, BusyZoneEndsInThePinnedSnapshot) {
  struct Result {
    std::uint64_t snapshot_hash;
    std::size_t snapshot_size;
    std::uint64_t event_kinds_hash;
    std::size_t event_count;
    bool operator==(const Result&) const = default;
  };
  constexpr Result kPinned{0x83dd6aa5212e520eull, 720268, 0x664bfa2912b21361ull, 10544};

  const DefRegistry registry;
  SimConfig config;
  config.map_size = busy_map_size(300);
  for (const std::size_t workers : {1, 0}) {
    config.workers = workers;
    GameState state = busy_zone(registry, 300, 29);
    const std::vector<TickEvent> events = run_busy_zone(state, registry, config, 150, 321);
    std::vector<std::uint8_t> kinds;
    for (const std::size_t kind : kinds_of(events)) kinds.push_back(static_cast<std::uint8_t>(kind));
    const std::vector<std::uint8_t> snapshot = protocol::encode_snapshot(state);
    const Result result{fnv1a(snapshot), snapshot.size(), fnv1a(kinds), events.size()};
    EXPECT_TRUE(result == kPinned) << "The busy zone's tick result moved (" << workers << " workers): {0x" << std::hex
                                   << result.snapshot_hash << "ull, " << std::dec << result.snapshot_size << ", 0x"
                                   << std::hex << result.event_kinds_hash << "ull, " << std::dec << result.event_count
                                   << "}.\nIf the change is meant to alter the simulation, set kPinned in "
                                      "tests/core/tick_whole_test.cpp to these values and say in the commit message "
                                      "why the result moved.";
  }
}

}  // namespace
}  // namespace kest::core::testing
