// Deaths, wrecks, kill credits, drones dying with their owner, clean-up and
// the pose record.

#include <gtest/gtest.h>

#include <limits>

#include "core/state/tick/lifecycle.h"
#include "tick_test_support.h"

namespace kest::core::testing {
namespace {

// Exercises the tick's death step and the bookkeeping around it: kill credits, wrecks, drones,
// station lists and pose buffers. A test fills the fixture's shared state, calls run() to advance
// one tick, then checks the returned events and what is left in the state. Two ways of being dead
// matter here: zero structure marks a ship that will die in the coming tick and raise events,
// while an AI state of Dead marks one whose death is already over. Tests that loop over cases
// assign a new GameState first, since ships, buffers and counters would otherwise carry over.
class LifecycleTest : public TickTest {
 protected:
  // A "human_scout" of its best loadout (value 201000), out of structure.
  Ship dying_scout(std::uint64_t id, ShipOrigin origin) {
    Ship ship = Ship::from_loadout(id, origin, "Scout", 1, ShipLoadout::best_for_ship(registry, "human_scout"),
                                   registry, 1000, 1000);
    // Structure is cleared only after the loadout has built the ship, so the ship keeps its full
    // value for the credit and dies in the next tick.
    ship.structure = 0.0f;
    return ship;
  }
};

// A tenth of a percent of 201000 is 201, and the bounty is added to it: 50 + 201 = 251. With no
// player entry the bounty counts as nothing and 201 remains. In the last case kMax - 47 + 201 does
// not fit in 32 bits, so the amount must stop at kMax and not wrap to a negative credit.
TEST_F(LifecycleTest, KillAmountIsTheBountyPlusATenthPercentOfTheShipsValue) {
  struct Case {
    const char* name;
    std::optional<std::int32_t> bounty;
    std::int32_t expected;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  for (const Case& c :
       {Case{"bounty", 50, 251}, Case{"no_player", std::nullopt, 201}, Case{"saturates", kMax - 47, kMax}}) {
    state = GameState{};
    state.ships.push_back(dying_scout(1, ShipOrigin::Local));
    state.ships[0].last_attacker = ai(4);
    if (c.bounty) {
      PlayerEntry entry = PlayerEntry::with_id(1);
      entry.bounty = *c.bounty;
      // The entry is keyed by the ship's own id, 1, which is how the bounty of the dying player is
      // found.
      state.players.emplace(1, entry);
    }
    const auto credits = events_of<TickEvent::KillCredit>(run());
    ASSERT_EQ(credits.size(), 1u) << c.name;
    EXPECT_EQ(credits[0], (TickEvent::KillCredit{player(1), ai(4), c.expected})) << c.name;
  }
}

// One death is followed through everything it touches: events, wreck, debris counter, ship fields
// and pose buffer. The ship is Remote, so it stays in the list as a dead ship with a respawn
// timer; dead AI ships are removed instead.
TEST_F(LifecycleTest, DyingShipLeavesAWreckAndStaysDeadUntilTheWorldActs) {
  ShipDef hull = registry.get_ship(kHull);
  hull.id = "ab";
  // The ship's def id must resolve in the registry, so a copy of a known hull is registered under
  // the new id before the ship refers to it.
  registry.insert(hull);
  Ship ship = test_ship(3, 1200, 1300, 1, ShipOrigin::Remote);
  ship.ship_def_id = "ab";
  ship.heading = 0.5f;
  ship.speed = 40.0f;
  ship.structure = 0.0f;
  state.ships.push_back(ship);
  state.position_buffers[3].push(PoseSample{1, 2, 3, 4, 5});
  state.next_debris_id = 40;
  state.time_ms = 777;
  const auto events = run();
  ASSERT_EQ(events.size(), 2u);
  // The wreck takes the counter's current value, 40, and the counter then moves on to 41. Event
  // and debris record must carry the same id, place and heading.
  const TickEvent::ShipDestroyed expected{"ab", 40, 3, 1200, 1300, 0.5f, 1};
  EXPECT_EQ(std::get<TickEvent::ShipDestroyed>(events[0]), expected);
  // Nobody had attacked this ship, so the credit is still raised but names no killer.
  EXPECT_EQ(std::get<TickEvent::KillCredit>(events[1]).killer, std::nullopt);
  ASSERT_EQ(state.debris.size(), 1u);
  // The wreck is stamped 777, the state time at the start of the tick, not the time after it.
  EXPECT_EQ(state.debris[0], (Debris{40, 1, "ab", 1200, 1300, 0.5f, 777}));
  EXPECT_EQ(state.next_debris_id, 41u);
  ASSERT_EQ(state.ships.size(), 1u);
  EXPECT_TRUE(state.ships[0].is_dead());
  EXPECT_FLOAT_EQ(state.ships[0].speed, 0.0f);
  // The timer still holds its full five seconds, so the tick of the death does not count it down.
  EXPECT_FLOAT_EQ(state.ships[0].respawn_timer, 5.0f);
  EXPECT_FALSE(state.position_buffers.contains(3));
  EXPECT_TRUE(run().empty());  // dies once
}

TEST_F(LifecycleTest, DeathsComeInListOrderWithTheirStationListUpdates) {
  state.ships.push_back(test_ship(1, 1000, 1000, 1, ShipOrigin::Local));
  state.ships.push_back(test_ship(2, 1100, 1000, 1, ShipOrigin::Local));
  state.ships.push_back(test_ship(3, 1200, 1000, 1, ShipOrigin::Local));
  state.ships[0].structure = state.ships[1].structure = 0.0f;
  // Fallen stations keep their lists through the station step, so only the
  // death step changes them here.
  state.stations.push_back(test_station(5, 3000, 3000, kNoTeam));
  state.stations.push_back(test_station(6, 3000, 3400, kNoTeam));
  // The dying id 1 is listed twice and both entries have to go, leaving {3}. Ship 3 is alive, so
  // its entry stays.
  state.stations[0].kill_on_sight = {1, 3, 1};
  state.stations[1].kill_on_sight = {2};
  // A missile aimed at a dying ship keeps it through the motion step (its
  // owner's detector runs) and loses it in the death step.
  Ship owner = test_ship(9, 4500, 4500, 2);
  owner.detector_active = true;
  state.ships.push_back(owner);
  Projectile missile = test_shot(ai(9), 0, 2, 4000, 4000);
  missile.kind = ProjectileKind::Missile{player(2), 1.0f};
  state.projectiles.push_back(missile);

  const auto events = run();
  // Each death finishes its whole group of events, destroyed, credit, station update, before the
  // next ship's group starts. Grouping by event kind instead would fail here.
  const std::vector<std::size_t> order = {kind_of<TickEvent::ShipDestroyed>(), kind_of<TickEvent::KillCredit>(),
                                          kind_of<TickEvent::StationAggro>(),  kind_of<TickEvent::ShipDestroyed>(),
                                          kind_of<TickEvent::KillCredit>(),    kind_of<TickEvent::StationAggro>()};
  ASSERT_EQ(kinds_of(events), order);
  // A new state counts debris from 0, so the two wrecks get 0 and 1 in ship list order.
  EXPECT_EQ(std::get<TickEvent::ShipDestroyed>(events[0]).debris_id, 0u);
  EXPECT_EQ(std::get<TickEvent::ShipDestroyed>(events[3]).debris_id, 1u);
  EXPECT_EQ(std::get<TickEvent::StationAggro>(events[2]), (TickEvent::StationAggro{state.stations[0].id, {3}}));
  EXPECT_EQ(std::get<TickEvent::StationAggro>(events[5]), (TickEvent::StationAggro{state.stations[1].id, {}}));
  EXPECT_FALSE(std::get<ProjectileKind::Missile>(state.projectiles[0].kind).target);
}

// The owner's death takes both drones with it in the same tick. They are credited after the owner
// in list order, with no killer and an amount of 0, and they leave neither a wreck nor a pose
// buffer. The owner, a Local ship, remains in the list.
TEST_F(LifecycleTest, DronesDieWithTheirOwnerAndDeadAiShipsLeave) {
  state.ships.push_back(test_ship(1, 1000, 1000, 1, ShipOrigin::Local));
  state.ships[0].structure = 0.0f;
  state.ships[0].drones_launched = true;
  for (const std::uint64_t id : {50000, 50001}) {
    Ship drone = test_ship(id, 1050, 1000, 1);
    drone.controller = ShipController::Drone{1};
    drone.drone_owner = player(1);
    state.ships.push_back(drone);
    state.position_buffers[id].push(PoseSample{});
  }
  Ship wreck_of_ai = test_ship(7, 2000, 2000, 2);
  // This ship is already dead when the tick starts, so it is removed without a credit; that is why
  // three credits are expected and not four.
  wreck_of_ai.ai.state = ShipState::Dead;
  state.ships.push_back(wreck_of_ai);

  const auto credits = events_of<TickEvent::KillCredit>(run());
  ASSERT_EQ(credits.size(), 3u);
  EXPECT_EQ(credits[1], (TickEvent::KillCredit{ai(50000), std::nullopt, 0}));
  EXPECT_EQ(credits[2], (TickEvent::KillCredit{ai(50001), std::nullopt, 0}));
  ASSERT_EQ(state.ships.size(), 1u);
  EXPECT_EQ(state.ships[0].id, 1u);
  EXPECT_TRUE(state.ships[0].is_dead());
  EXPECT_FALSE(state.ships[0].drones_launched);
  EXPECT_EQ(state.debris.size(), 1u);
  EXPECT_FALSE(state.position_buffers.contains(50000));
}

TEST_F(LifecycleTest, WrecksAgeOutAndTheOldestGoBeyondTheCap) {
  state.debris.push_back(Debris{1, 0, kHull, 0, 0, 0, 1000});
  // The limit is inclusive: a wreck aged exactly kWreckLifetimeMs stays, and one more millisecond
  // removes it. Ticks of zero length keep the clock where the test puts it.
  state.time_ms = 1000 + kWreckLifetimeMs;
  EXPECT_TRUE(run(0.0f).empty());
  state.time_ms += 1;
  EXPECT_EQ(events_of<TickEvent::DebrisRemoved>(run(0.0f)), (std::vector<TickEvent::DebrisRemoved>{{1}}));
  EXPECT_TRUE(state.debris.empty());

  // The inclusive bound adds one wreck more than the cap. All have age zero, so only the cap can
  // remove one, and it takes the front of the list, id 10.
  for (std::uint64_t id = 0; id <= kMaxWrecks; ++id) {
    state.debris.push_back(Debris{id + 10, 0, kHull, 0, 0, 0, state.time_ms});
  }
  EXPECT_EQ(events_of<TickEvent::DebrisRemoved>(run(0.0f)), (std::vector<TickEvent::DebrisRemoved>{{10}}));
  EXPECT_EQ(state.debris.size(), kMaxWrecks);
  EXPECT_EQ(state.debris.front().id, 11u);
}

TEST_F(LifecycleTest, LiveShipsRecordOnePosePerTickAtTheStateTime) {
  state.ships.push_back(test_ship(1, 1000, 1000, 1, ShipOrigin::Local));
  state.ships.push_back(test_ship(2, 2000, 1000, 1, ShipOrigin::Local));
  state.ships[0].speed = 10.0f;
  state.ships[1].ai.state = ShipState::Dead;
  state.time_ms = 5000;
  run(0.5f);
  run(0.5f);
  const PositionBuffer& poses = state.position_buffers.at(1);
  ASSERT_EQ(poses.count, 2u);
  // A pose pairs the position after the motion with the time before the clock advances: 1000 + 10
  // * 0.5 = 1005, stamped 5000. The second tick gives 1010 at 5500.
  EXPECT_EQ(poses.samples[0], (PoseSample{1005, 1000, 0, 10, 5000}));
  EXPECT_EQ(poses.samples[1], (PoseSample{1010, 1000, 0, 10, 5500}));
  EXPECT_FALSE(state.position_buffers.contains(2));
}

// Whether or not a leaving ship takes a buffer with it, the ships that move
// into its place, and those without a buffer yet, record into their own.
TEST_F(LifecycleTest, PosesGoToEachShipsOwnBufferWhileShipsLeaveAndMove) {
  for (const bool leaver_has_buffer : {true, false}) {
    SCOPED_TRACE(leaver_has_buffer ? "the leaving ship has a buffer" : "the leaving ship has none");
    state = GameState{};
    // The leaver stands first, so its removal shifts the place of each ship behind it; a buffer
    // matched by list position would then go to the wrong ship.
    Ship leaver = test_ship(7, 500, 500, 2);
    leaver.ai.state = ShipState::Dead;
    state.ships.push_back(leaver);
    if (leaver_has_buffer) state.position_buffers[7].push(PoseSample{});
    for (const std::uint64_t id : {1, 2, 3}) {
      state.ships.push_back(test_ship(id, 1000.0f * static_cast<float>(id), 1000, 1, ShipOrigin::Remote));
    }
    state.position_buffers[1].push(PoseSample{1, 1, 0, 0, 0});
    state.position_buffers[3].push(PoseSample{3, 3, 0, 0, 0});
    state.time_ms = 5000;
    run(0.5f);
    run(0.5f);
    ASSERT_EQ(state.ships.size(), 3u);
    EXPECT_FALSE(state.position_buffers.contains(7));
    for (const std::uint64_t id : {1, 2, 3}) {
      SCOPED_TRACE(id);
      const PositionBuffer& poses = state.position_buffers.at(id);
      // Ships 1 and 3 start with one old sample and ship 2 with no buffer, so the new samples
      // begin at index 1 or 0. Each ship stands at x = 1000 * id, which shows whose pose was
      // recorded.
      const std::size_t before = id == 2 ? 0 : 1;
      ASSERT_EQ(poses.samples.size(), before + 2);
      for (std::size_t k = before; k < poses.samples.size(); ++k) {
        EXPECT_EQ(poses.samples[k].x, 1000.0f * static_cast<float>(id));
        EXPECT_EQ(poses.samples[k].time_ms, 5000 + 500 * (k - before));
      }
    }
  }
}

// A twin that dies takes the shared buffer with it; the live twin, seen
// with that buffer at the start of the tick, starts a new one.
TEST_F(LifecycleTest, LiveTwinOfADyingShipStartsAFreshBuffer) {
  state.ships.push_back(test_ship(4, 1000, 1000, 1, ShipOrigin::Remote));
  state.ships.push_back(test_ship(4, 2000, 2000, 1, ShipOrigin::Remote));
  state.ships[1].structure = 0.0f;
  state.position_buffers[4].push(PoseSample{1, 1, 0, 0, 0});
  state.time_ms = 5000;
  run(0.5f);
  const PositionBuffer& poses = state.position_buffers.at(4);
  // A single sample proves two things: the old pose at (1, 1) went with the dead twin, and the
  // dead twin's own place at (2000, 2000) was not recorded.
  ASSERT_EQ(poses.samples.size(), 1u);
  EXPECT_EQ(poses.samples[0], (PoseSample{1000, 1000, 0, 0, 5000}));
}

TEST_F(LifecycleTest, DuplicateShipIdsDieOnceEach) {
  state.ships.push_back(test_ship(4, 1000, 1000, 1, ShipOrigin::Remote));
  state.ships.push_back(test_ship(4, 2000, 2000, 1, ShipOrigin::Remote));
  // Only the second twin is dying. The death has to be applied to that list entry and not looked
  // up by id, or the first, live twin would be marked dead.
  state.ships[1].structure = 0.0f;
  EXPECT_EQ(events_of<TickEvent::ShipDestroyed>(run()).size(), 1u);
  EXPECT_FALSE(state.ships[0].is_dead());
  EXPECT_TRUE(state.ships[1].is_dead());
  EXPECT_TRUE(events_of<TickEvent::ShipDestroyed>(run()).empty());
  EXPECT_EQ(state.debris.size(), 1u);
}

}  // namespace
}  // namespace kest::core::testing
