// The station step: regeneration, hits and hit streaks, destruction,
// kill-on-sight upkeep, turrets and missile banks.

#include <gtest/gtest.h>

#include <cmath>

#include "tick_test_support.h"

namespace kest::core::testing {
namespace {

// These tests put one station into a hand-built zone, tick it and check its fields, the
// projectiles left over and the events, including their order. Station state carries over between
// ticks, and several tests rely on that: the clock times hit streaks, while reload and launch
// timers hold back the next shot. Tests that loop over cases therefore reset the timers or
// projectiles they depend on. The station accessor reads the first list element, so SetUp must
// have run before it is used.
class StationTest : public TickTest {
 protected:
  // The station (seq 3, team 1) at (1000, 1000).
  void SetUp() override { state.stations.push_back(test_station(3, 1000, 1000, 1)); }
  Station& station() { return state.stations[0]; }
  CombatId station_id() { return station().combat_id(); }
};

// A station without a team counts as destroyed. Everything that could stir it is present: a
// drained shield, weapons, an enemy in range and a shot at its centre. Comparing the whole station
// catches a change in any compared field, even a timer or the clock.
TEST_F(StationTest, DestroyedStationChangesInNoField) {
  station().team = kNoTeam;
  station().turrets = {GunSlot{kGun, 0, 0, 0.1f, 0.5f}};
  station().missile_banks = {MissileBank{kMissile, 3, 0, 0}};
  station().shield = 10.0f;
  state.ships.push_back(test_ship(7, 1100, 1000, 2));
  state.projectiles.push_back(test_shot(ai(7), 0, 2, 1000, 1000));
  const Station before = station();
  const auto events = run();
  EXPECT_EQ(station(), before);
  EXPECT_TRUE(events.empty());
}

// The factors double both rate and capacity: 10 * 2 * 0.5 s = 10 per step, up to 100 * 2 = 200. A
// shield already above that limit, such as 250, is left alone and not cut down. The clock advances
// by 0.5 in each of the three runs.
TEST_F(StationTest, ShieldRegeneratesUpToTheScaledCapacity) {
  registry.insert(ShieldDef{"regen_shield", "Regen", 0, 100.0f, 10.0f, 0.0f, 0.0f, 0});
  SquadBaseDef base = registry.get_squad_base(kBase);
  base.id = "regen_base";
  base.shield_regen_factor = 2.0f;
  base.shield_capacity_factor = 2.0f;
  registry.insert(base);
  station().shield_id = "regen_shield";
  station().squad_base_id = "regen_base";
  struct Case {
    float shield, expected;
  };
  for (const Case c : {Case{150, 160}, Case{195, 200}, Case{250, 250}}) {
    station().shield = c.shield;
    run(0.5f);
    EXPECT_FLOAT_EQ(station().shield, c.expected) << c.shield;
  }
  EXPECT_FLOAT_EQ(station().clock, 1.5f);
}

// The station's own shot carries team 0, which would not be spared by team, so its rejection rests
// on identity. The station is not reset between cases, but the two shots that land deal 200 in
// total against 1100 of shield and structure, so it survives.
TEST_F(StationTest, OnlyHostileShotsOfOthersHit) {
  const CombatId same_team_station = CombatId::Station{BaseId{BaseOwner::Zone{1}, 4}};
  struct Case {
    const char* name;
    CombatId owner;
    std::uint8_t team;
    bool hits;
  };
  for (const Case& c : {Case{"own", station_id(), 0, false}, Case{"same_team_station", same_team_station, 1, false},
                        Case{"team_zero_station", same_team_station, 0, true}, Case{"hostile_ship", ai(7), 2, true},
                        Case{"no_team", ai(7), 255, false}}) {
    state.projectiles = {test_shot(c.owner, 0, c.team, 1030, 1000)};
    EXPECT_EQ(events_of<TickEvent::GunHit>(run()).size(), c.hits ? 1u : 0u) << c.name;
  }
}

TEST_F(StationTest, ThreeHitsWithinFiveSecondsPutTheAttackerOnTheList) {
  // The attacker needs a ship within reach, since listed ids without one are dropped again.
  state.ships.push_back(test_ship(7, 1300, 1000, 2, ShipOrigin::Local));
  const auto hit_once = [&](float dt) {
    state.projectiles = {test_shot(player(7), 0, 2, 1000, 1000)};
    return run(dt);
  };
  // Hits at clock 0.1, 2.1 and 4.1: the third lists the attacker.
  EXPECT_EQ(events_of<TickEvent::StationAggro>(hit_once(0.1f)).at(0).kill_on_sight, std::vector<std::uint64_t>{});
  hit_once(2.0f);
  const auto listed = events_of<TickEvent::StationAggro>(hit_once(2.0f));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].station_id, station().id);
  EXPECT_EQ(listed[0].kill_on_sight, std::vector<std::uint64_t>{7});
  EXPECT_EQ(station().aggro.at(7).hits, 3u);

  // A hit at 5.6, more than five seconds after the streak began, restarts it.
  hit_once(1.5f);
  // The window runs from the start of the streak, not from the last hit: 5.6 - 0.1 = 5.5 is over
  // the limit, although the previous hit was only 1.5 s ago. Restarting the count does not take
  // the attacker off the list.
  EXPECT_EQ(station().aggro.at(7).hits, 1u);
  EXPECT_FLOAT_EQ(station().aggro.at(7).streak_start, 5.6f);
  EXPECT_EQ(station().kill_on_sight, std::vector<std::uint64_t>{7});
}

// Structure 150 survives the first shot with 50 left and falls to the second, so the third must
// stay in flight. The kill is credited to the drone's owner, but the team reported is the shot's
// 4, not the drone's 2. Ship 12 is close enough to stay listed, so the list is emptied by the
// destruction itself.
TEST_F(StationTest, FatalHitDestroysAndLeavesLaterShotsInFlight) {
  station().shield = 0.0f;
  station().structure = 150.0f;
  station().kill_on_sight = {12};
  state.ships.push_back(test_ship(60000, 1200, 1000, 2));
  state.ships[0].drone_owner = player(9);
  state.ships.push_back(test_ship(12, 1100, 1000, 2));
  state.projectiles = {test_shot(ai(5), 0, 2, 1000, 1000), test_shot(ai(60000), 1, 4, 1001, 1000),
                       test_shot(ai(5), 2, 2, 1002, 1000)};
  const auto events = run();
  const std::vector<std::size_t> order = {kind_of<TickEvent::GunHit>(), kind_of<TickEvent::GunHit>(),
                                          kind_of<TickEvent::StationDestroyed>(), kind_of<TickEvent::StationAggro>()};
  ASSERT_EQ(kinds_of(events), order);
  const auto& destroyed = std::get<TickEvent::StationDestroyed>(events[2]);
  const TickEvent::StationDestroyed expected{station().id, player(9), kBase, 1000, 1000, 77, 4, 1};
  EXPECT_EQ(destroyed, expected);
  EXPECT_TRUE(std::get<TickEvent::StationAggro>(events[3]).kill_on_sight.empty());
  EXPECT_EQ(station().team, kNoTeam);
  EXPECT_TRUE(station().aggro.empty());
  ASSERT_EQ(state.projectiles.size(), 1u);
  EXPECT_EQ(state.projectiles[0].fire_id.seq, 2u);
}

// Ship 7 at distance 500 stays, ship 8 at 900 is out of reach and id 9 has no ship. Both entries
// for 8 must go, along with its hit streak. The second run changes nothing and so must send no
// event.
TEST_F(StationTest, ListedShipsOutOfReachOrGoneAreDropped) {
  state.ships.push_back(test_ship(7, 1500, 1000, 1));
  state.ships.push_back(test_ship(8, 1900, 1000, 1));
  station().kill_on_sight = {7, 8, 9, 8};
  station().aggro[8] = AggroEntry{2, 0.0f};
  const auto aggro = events_of<TickEvent::StationAggro>(run());
  ASSERT_EQ(aggro.size(), 1u);
  EXPECT_EQ(aggro[0].kill_on_sight, std::vector<std::uint64_t>{7});
  EXPECT_FALSE(station().aggro.contains(8));
  EXPECT_TRUE(events_of<TickEvent::StationAggro>(run()).empty());
}

class StationTurretTest : public StationTest {
 protected:
  // The base SetUp has to come first, because it creates the station that the turret is mounted
  // on.
  void SetUp() override {
    StationTest::SetUp();
    station().turrets = {GunSlot{kGun, 4, -6, 0, 0}};
  }
  std::vector<TickEvent::GunFired> shots(float dt = 0.1f) { return events_of<TickEvent::GunFired>(run(dt)); }
};

TEST_F(StationTurretTest, WaitsReadyUntilATargetIsInRangeThenLeadsIt) {
  state.ships.push_back(test_ship(7, 1250, 1000, 2));  // range is 200
  station().shot_counter = 5;
  EXPECT_TRUE(shots().empty());
  state.ships[0].x = 1100.0f;
  state.ships[0].heading = 1.5707964f;
  state.ships[0].speed = 50.0f;
  // With a dt of 0 the target does not move before the shot is worked out, so the expected heading
  // is exact.
  const auto fired = shots(0.0f);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].fire_id, (FireId{BaseOwner::Zone{0}, 5}));
  EXPECT_EQ(fired[0].shooter, station_id());
  EXPECT_FLOAT_EQ(fired[0].x, 1004.0f);
  EXPECT_FLOAT_EQ(fired[0].y, 994.0f);
  EXPECT_FLOAT_EQ(fired[0].speed, 100.0f);
  EXPECT_TRUE(fired[0].is_turret);
  // The target crosses at 50 and the shot flies at 100, so the lead angle is asin(50 / 100) =
  // 0.5236. That holds for aiming from the station's centre; the mount offset of (4, -6) shifts
  // only where the shot starts.
  EXPECT_NEAR(fired[0].heading, 0.5235988f, 1e-4f);
  EXPECT_EQ(state.projectiles.at(0).owner, station_id());
  EXPECT_EQ(state.projectiles.at(0).team, 1);
  EXPECT_FLOAT_EQ(station().turrets[0].reload, 0.5f);
  EXPECT_TRUE(shots(0.2f).empty());  // reloading: 0.2 of 0.5
}

// Ships 8 and 9 are both 100 away at first, and ship 8 comes earlier in the list. After the swap
// ship 7 also stands at 100, but behind ship 8, so the heading stays at a quarter turn.
TEST_F(StationTurretTest, TakesTheNearestTargetAndTheEarlierOnEqualDistance) {
  state.ships.push_back(test_ship(7, 1150, 1000, 2));
  state.ships.push_back(test_ship(8, 1000, 1100, 2));
  state.ships.push_back(test_ship(9, 900, 1000, 2));
  EXPECT_NEAR(shots().at(0).heading, 1.5707964f, 1e-5f);
  std::swap(state.ships[0], state.ships[1]);
  state.ships[1].x = 1100.0f;
  station().turrets[0].reload = 0.0f;
  EXPECT_NEAR(shots().at(0).heading, 1.5707964f, 1e-5f);  // ship 8 is listed first
}

// Being listed overrides the team check but not the cloak. Team 0 on either side keeps the turret
// silent, unlike the hit rule, where team 0 shots do land.
TEST_F(StationTurretTest, IgnoresHiddenFriendlyAndTeamZeroShipsUnlessListed) {
  struct Case {
    const char* name;
    std::uint8_t ship_team, station_team;
    bool cloaked, listed, fires;
  };
  for (const Case& c :
       {Case{"enemy", 2, 1, false, false, true}, Case{"friend", 1, 1, false, false, false},
        Case{"cloaked_enemy", 2, 1, true, false, false}, Case{"team_zero_ship", 0, 1, false, false, false},
        Case{"team_zero_station", 2, 0, false, false, false}, Case{"listed_friend", 1, 1, false, true, true},
        Case{"listed_but_cloaked", 1, 1, true, true, false}}) {
    state.ships = {test_ship(7, 1100, 1000, c.ship_team)};
    state.ships[0].cloak_active = c.cloaked;
    station().team = c.station_team;
    station().kill_on_sight = c.listed ? std::vector<std::uint64_t>{7} : std::vector<std::uint64_t>{};
    // A case that fired leaves the turret reloading, which would silence the next one.
    station().turrets[0].reload = 0.0f;
    EXPECT_EQ(shots().size(), c.fires ? 1u : 0u) << c.name;
  }
}

// The first bank is empty but still sets the range, 100 * 10 = 1000, so the second bank launches
// at a ship 500 away, although its own missile reaches only 50 * 4 = 200.
TEST_F(StationTest, LaunchesFromTheFirstReadyBankWithTheFirstBanksRange) {
  registry.insert(MissileDef{"long", "Long", 0, Effect::Damage{}, 100, 0, 10, 2, 3, 0});
  state.ships.push_back(test_ship(7, 1500, 1000, 2));  // beyond 200, within 1000
  station().missile_banks = {MissileBank{"long", 0, 0, 0}, MissileBank{kMissile, 2, 0, 0}};
  const auto fired = events_of<TickEvent::MissileFired>(run(0.1f));
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].def_id, kMissile);
  EXPECT_EQ(fired[0].target_id, std::optional<std::uint64_t>(7));
  EXPECT_FLOAT_EQ(fired[0].x, 1000.0f);
  EXPECT_FLOAT_EQ(fired[0].heading, 0.0f);
  EXPECT_EQ(station().missile_banks[1].ammo, 1u);
  EXPECT_FLOAT_EQ(station().missile_banks[1].timer, 0.1f);  // counted in the same step
  EXPECT_FLOAT_EQ(station().missile_timer, 0.5f);
  const auto& missile = std::get<ProjectileKind::Missile>(state.projectiles.at(0).kind);
  EXPECT_EQ(missile.target, ai(7));

  // Half a second between launches, whichever bank is ready.
  station().missile_banks[1].reload = 0.0f;
  // Of the 0.5 s pause, 0.2 s remain after this step, so the ready bank has to wait; the next 0.3
  // s use it up.
  EXPECT_TRUE(events_of<TickEvent::MissileFired>(run(0.3f)).empty());
  EXPECT_EQ(events_of<TickEvent::MissileFired>(run(0.3f)).size(), 1u);
  EXPECT_EQ(station().missile_banks[1].ammo, 0u);

  // With unlimited ammunition an empty bank still launches.
  station().unlimited_ammo = true;
  // Both banks are now empty, so the launch can come only from the unlimited supply, and the first
  // bank in order is taken.
  station().missile_banks[0].ammo = 0;
  station().missile_timer = 0.0f;
  EXPECT_EQ(events_of<TickEvent::MissileFired>(run(0.1f)).at(0).def_id, "long");
}

}  // namespace
}  // namespace kest::core::testing
