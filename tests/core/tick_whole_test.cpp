// Whole ticks: the order of the steps, the clamp and the clock, a duel to the
// end, failed definition lookups, and the same result for every worker count.

#include <gtest/gtest.h>

#include <limits>

#include "core/platform/random.h"
#include "core/state/tick/observation.h"
#include "core/util/fatal.h"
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
  EXPECT_EQ(events_of<TickEvent::KillCredit>(all).at(0),
            (TickEvent::KillCredit{player(2), player(1), 0}));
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
  EXPECT_EQ(state.ships.size(), 4u);  // the three drones joined
  EXPECT_EQ(state.projectiles.size(), 1u);  // so did the paid shot
  expect_whole(state);

  state.stations[0].turrets[0].def_id = kGun;
  state.ships[0].input = ShipInput{};
  EXPECT_NO_THROW(run());
  EXPECT_EQ(state.tick_count, 1u);
  expect_whole(state);
}

TEST_F(WholeTickTest, UnknownHullFailsTheTickOnTheWorkerPoolToo) {
  for (const std::size_t ships : {std::size_t{3}, kParallelObservationMinShips + 10}) {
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

TEST(TickDeterminismTest, SameStateAndEventsForEveryWorkerCount) {
  const DefRegistry registry;
  SimConfig config;
  config.map_size = busy_map_size(400);
  const GameState start = busy_zone(registry, 400, 17);

  const auto run_with = [&](std::size_t workers, std::vector<TickEvent>& events) {
    config.workers = workers;
    GameState state = start;
    seed_thread_random(123);
    for (std::uint64_t step = 0; step < 200; ++step) {
      drive_busy_zone(state, step);
      state.time_ms = 100000 + step * 50;
      auto tick_events = state.tick(registry, config, 0.05f);
      events.insert(events.end(), tick_events.begin(), tick_events.end());
    }
    return state;
  };

  std::vector<TickEvent> serial_events;
  const GameState serial = run_with(1, serial_events);
  // The zone really is busy: shots, hits, devices and deaths all happened.
  EXPECT_FALSE(events_of<TickEvent::GunHit>(serial_events).empty());
  EXPECT_FALSE(events_of<TickEvent::MissileFired>(serial_events).empty());
  EXPECT_FALSE(events_of<TickEvent::SpecialActivation>(serial_events).empty());
  EXPECT_FALSE(events_of<TickEvent::ShipDestroyed>(serial_events).empty());
  for (const std::size_t workers : {2, 3, 8, 15}) {
    std::vector<TickEvent> events;
    const GameState parallel = run_with(workers, events);
    expect_same_state(serial, parallel, workers);
    EXPECT_TRUE(events == serial_events) << workers << " workers";
  }
}

}  // namespace
}  // namespace kest::core::testing
