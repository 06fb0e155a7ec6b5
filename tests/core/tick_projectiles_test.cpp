// Projectile motion and homing, flares, mines and pulsars.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "core/platform/random.h"
#include "core/state/tick/projectile_steps.h"
#include "tick_test_support.h"

namespace kest::core::testing {
namespace {

// Checks how projectiles move, home, pulse, arm, strike and leave the list. Some tests call a
// single step, move_projectiles or expire_projectiles, on a hand-built state, so that one effect
// can be read alone; others call run() to see the strike, the events and the removal of a whole
// tick. The helpers build one projectile of a given kind, with a lifetime long enough to outlast
// the test unless it is shortened. Missiles are built with speed 0, so a test sees pure turning
// until it sets a speed.
Projectile missile_at(const CombatId& owner, std::uint32_t seq, float x, float y, float heading,
                      std::optional<CombatId> target, float turn_rate) {
  Projectile missile = test_shot(owner, seq, 2, x, y, heading, 0.0f);
  missile.def_id = kMissile;
  missile.lifetime = 10.0f;
  missile.kind = ProjectileKind::Missile{std::move(target), turn_rate};
  return missile;
}

const ProjectileKind::Missile& missile_of(const Projectile& projectile) {
  return std::get<ProjectileKind::Missile>(projectile.kind);
}

using ProjectilesTest = TickTest;

// Each kind that does more than fly is listed by its place in the list, in
// list order; plain shots are in no list, and a second take starts afresh.
TEST(ProjectileKindsTest, ListEachKindByIndexInListOrder) {
  const ProjectileKind kinds_in_order[] = {
      ProjectileKind::Gun{},   ProjectileKind::Pulsar{}, ProjectileKind::Missile{}, ProjectileKind::Mine{},
      ProjectileKind::Flare{}, ProjectileKind::Gun{},    ProjectileKind::Mine{},    ProjectileKind::Missile{},
  };
  std::vector<Projectile> projectiles;
  // emplace_back returns the new element, so a default projectile is added and given its kind in
  // one statement.
  for (const ProjectileKind& kind : kinds_in_order) projectiles.emplace_back().kind = kind;
  ProjectileKinds kinds;
  kinds.take(projectiles);
  kinds.take(projectiles);
  EXPECT_EQ(kinds.missiles, (std::vector<std::uint32_t>{2, 7}));
  EXPECT_EQ(kinds.mines, (std::vector<std::uint32_t>{3, 6}));
  EXPECT_EQ(kinds.flares, (std::vector<std::uint32_t>{4}));
  EXPECT_EQ(kinds.pulsars, (std::vector<std::uint32_t>{1}));
  // An empty list must clear the indices of the previous take; stale ones would point past the end
  // of the projectiles.
  kinds.take({});
  EXPECT_TRUE(kinds.missiles.empty() && kinds.mines.empty() && kinds.flares.empty() && kinds.pulsars.empty());
}

TEST_F(ProjectilesTest, SpentProjectilesNeitherMoveNorAge) {
  Projectile shot = test_shot(ai(1), 0, 2, 100, 100, 0.0f, 50.0f);
  // At speed 50 for half a second the shot would reach x = 125 if being spent did not stop it.
  shot.mark_spent();
  state.projectiles.push_back(shot);
  move_projectiles(state, 0.5f);
  EXPECT_FLOAT_EQ(state.projectiles[0].x, 100.0f);
  EXPECT_TRUE(state.projectiles[0].is_spent());
}

// Four kinds take the same quarter-second step, and their shared age and their own timers are
// checked side by side. A second step then crosses the limits: the mine finishes arming and the
// ring reaches its largest radius.
TEST_F(ProjectilesTest, EachKindMovesAndAgesItsOwnWay) {
  Projectile gun = test_shot(ai(1), 0, 2, 100, 100, 1.5707964f, 50.0f);
  Projectile mine = test_shot(ai(1), 1, 2, 100, 100);
  mine.kind = ProjectileKind::Mine{true, 0.3f};
  Projectile flare = test_shot(ai(1), 2, 2, 100, 100);
  flare.kind = ProjectileKind::Flare{0.5f, 1.5f, 0.2f};
  Projectile pulsar = test_shot(ai(1), 3, 2, 100, 100);
  pulsar.kind = ProjectileKind::Pulsar{20.0f, 100.0f, 60.0f, {}};
  state.projectiles = {gun, mine, flare, pulsar};

  move_projectiles(state, 0.25f);
  const auto& moved = state.projectiles;
  // The heading is a rounded quarter turn whose cosine is not exactly zero, so x is compared with
  // a tolerance. All the motion goes into y: 50 * 0.25 = 12.5.
  EXPECT_NEAR(moved[0].x, 100.0f, 1e-4f);
  EXPECT_FLOAT_EQ(moved[0].y, 112.5f);
  EXPECT_TRUE(std::get<ProjectileKind::Mine>(moved[1].kind).arming);
  // 0.3 - 0.25 leaves 0.05, so the mine is still arming; the second step takes the timer past
  // zero.
  EXPECT_FLOAT_EQ(std::get<ProjectileKind::Mine>(moved[1].kind).arm_timer, 0.05f);
  // The flare's timer runs out within the step, and the overshoot is carried into the next
  // interval: 0.2 - 0.25 + 1.5 = 1.45. Restarting at a plain 1.5 would let the pulses drift.
  EXPECT_FLOAT_EQ(std::get<ProjectileKind::Flare>(moved[2].kind).timer, 1.45f);
  // The ring grows from 20 by 100 * 0.25 to 45, and the projectile's radius follows it. The next
  // step would give 70 but stops at the limit of 60.
  EXPECT_FLOAT_EQ(std::get<ProjectileKind::Pulsar>(moved[3].kind).ring_radius, 45.0f);
  EXPECT_FLOAT_EQ(moved[3].radius, 45.0f);
  for (const Projectile& projectile : moved) EXPECT_FLOAT_EQ(projectile.age, 0.25f);

  move_projectiles(state, 0.25f);
  EXPECT_FALSE(std::get<ProjectileKind::Mine>(moved[1].kind).arming);
  EXPECT_FLOAT_EQ(std::get<ProjectileKind::Pulsar>(moved[3].kind).ring_radius, 60.0f);
  EXPECT_FLOAT_EQ(moved[1].x, 100.0f);
}

// The bits of a projectile's pose, so that not-a-number compares too.
std::array<std::uint32_t, 3> pose_bits(const Projectile& projectile) {
  // Comparing bits also tells 0.0 from -0.0, which compare equal as floats.
  return {std::bit_cast<std::uint32_t>(projectile.x), std::bit_cast<std::uint32_t>(projectile.y),
          std::bit_cast<std::uint32_t>(projectile.heading)};
}

// Turns kept from one motion to the next move every projectile exactly as
// fresh ones do: straight shots, a turning missile, headings of every sort
// (both zeros, a large one, not-a-number), headings changed from outside,
// and the list reordered or cut between motions, so that entries meet
// projectiles they were not worked out for.
TEST_F(ProjectilesTest, KeptHeadingTurnsMoveExactlyAsFreshOnes) {
  const float headings[] = {0.0f, -0.0f, 0.7f, -2.5f, 3.1415927f, 1.0e6f, std::nanf("")};
  for (std::size_t i = 0; i < std::size(headings); ++i) {
    state.projectiles.push_back(
        test_shot(ai(1), static_cast<std::uint32_t>(i), 2, 100.0f + i, 200.0f, headings[i], 40.0f + i));
  }
  state.ships.push_back(test_ship(7, 400.0f, 400.0f, 1));
  state.projectiles.push_back(missile_at(ai(1), 99, 300.0f, 300.0f, 0.2f, ai(7), 3.0f));
  state.projectiles.back().speed = 60.0f;
  // The copy is taken once both lists are complete, so the two states start out identical and can
  // differ only through the kept turns.
  GameState fresh = state;
  const auto change_both = [&](const auto& change) {
    change(state.projectiles);
    change(fresh.projectiles);
  };
  // The turns live outside the loop on purpose, as reuse from step to step is what is tested. The
  // kinds are taken anew in each step because reversing or cutting the list moves the missile's
  // index.
  HeadingTurns turns;
  for (int step = 0; step < 6; ++step) {
    ProjectileKinds kinds;
    kinds.take(state.projectiles);
    move_projectiles(state, kinds, 0.05f, 1, turns);
    move_projectiles(fresh, 0.05f);
    ASSERT_EQ(state.projectiles.size(), fresh.projectiles.size());
    for (std::size_t i = 0; i < state.projectiles.size(); ++i) {
      ASSERT_EQ(pose_bits(state.projectiles[i]), pose_bits(fresh.projectiles[i])) << "step " << step << ", " << i;
    }
    // The edits come after the comparison and leave the turns untouched, so the next motion meets
    // outdated entries. The heading moves only from 0.7 to 0.71, a change that must still be
    // noticed.
    if (step == 1) change_both([](auto& list) { list[2].heading = 0.71f; });
    if (step == 2) change_both([](auto& list) { std::reverse(list.begin(), list.end()); });
    // After the reversal the missile, the not-a-number shot and the 1.0e6 shot are in front, so
    // this cut removes them. Five shots remain for turns worked out for eight.
    if (step == 3) change_both([](auto& list) { list.erase(list.begin(), list.begin() + 3); });
  }
}

// Dropping the gone projectiles keeps the others in order, as an erase
// would, and each one's turn with it: at the front, between, at the end.
TEST_F(ProjectilesTest, DroppingGoneProjectilesKeepsTheRestWithTheirTurns) {
  std::vector<Projectile> projectiles;
  for (std::uint32_t i = 0; i < 8; ++i) {
    // The distinct headings let each turn be traced back to its projectile afterwards.
    projectiles.push_back(test_shot(ai(1), i, 2, 0.0f, 0.0f, 0.1f * static_cast<float>(i), 10.0f));
  }
  projectiles[0].mark_spent();
  // An age equal to the lifetime already counts as gone. Projectiles 2, 3, 5 and 6 survive.
  projectiles[1].age = projectiles[1].lifetime;
  projectiles[4].age = projectiles[4].lifetime + 1.0f;
  projectiles[7].mark_spent();
  HeadingTurns turns;
  for (const Projectile& projectile : projectiles) turns.push_back(HeadingTurn::of(projectile.heading));
  std::vector<Projectile> expected = projectiles;
  std::erase_if(expected, [](const Projectile& projectile) {
    return projectile.is_spent() || projectile.age >= projectile.lifetime;
  });
  drop_gone_projectiles(projectiles, turns);
  EXPECT_EQ(projectiles, expected);
  ASSERT_EQ(turns.size(), projectiles.size());
  for (std::size_t i = 0; i < projectiles.size(); ++i) {
    EXPECT_EQ(turns[i].heading_bits, std::bit_cast<std::uint32_t>(projectiles[i].heading)) << i;
  }
}

TEST_F(ProjectilesTest, MissileTurnsTheShortWayWithinItsTurnLimit) {
  // The target lies at bearing -3.0 from the missile, which heads 3.0. The short way leads across
  // the half turn and measures about 0.283, while the plain difference of the two numbers is 6.
  state.ships.push_back(test_ship(5, 1000.0f + 100.0f * std::cos(-3.0f), 1000.0f + 100.0f * std::sin(-3.0f), 1));
  struct Case {
    float turn_rate, expected_heading;
  };
  // In a tenth of a second a rate of 10 allows a turn of 1.0, enough to reach the target's
  // bearing, reported as -3.0 and not as 3.283. A rate of 1 allows 0.1, so the heading stops at
  // 3.1.
  for (const Case c : {Case{10.0f, -3.0f}, Case{1.0f, 3.1f}}) {
    state.projectiles = {missile_at(ai(1), 0, 1000, 1000, 3.0f, ai(5), c.turn_rate)};
    move_projectiles(state, 0.1f);
    EXPECT_NEAR(state.projectiles[0].heading, c.expected_heading, 1e-4f) << c.turn_rate;
  }
}

// A missile keeps a cloaked or dead target only while its owner's detector runs; a visible one
// needs no detector. Ship 1 is the owner and ship 5 the target, and the state is rebuilt for each
// case so that no flag leaks into the next.
TEST_F(ProjectilesTest, MissileLosesAHiddenOrVanishedTargetUnlessItsOwnerDetects) {
  struct Case {
    const char* name;
    bool target_cloaked, target_dead, owner_detector;
    bool keeps_target;
  };
  for (const Case c :
       {Case{"visible", false, false, false, true}, Case{"cloaked", true, false, false, false},
        Case{"cloaked_owner_detects", true, false, true, true}, Case{"dead_target", false, true, false, false},
        Case{"dead_target_owner_detects", false, true, true, true}}) {
    state = GameState{};
    state.ships.push_back(test_ship(1, 500, 500, 2));
    state.ships.push_back(test_ship(5, 1500, 1000, 1));
    state.ships[1].cloak_active = c.target_cloaked;
    if (c.target_dead) state.ships[1].ai.state = ShipState::Dead;
    state.ships[0].detector_active = c.owner_detector;
    state.projectiles = {missile_at(ai(1), 0, 1000, 1000, 0.5f, ai(5), 1.0f)};
    move_projectiles(state, 0.1f);
    EXPECT_EQ(missile_of(state.projectiles[0]).target.has_value(), c.keeps_target) << c.name;
  }
}

TEST_F(ProjectilesTest, HomingMissileAtAStationDropsItWithoutADetectorAndFliesStraight) {
  state.ships.push_back(test_ship(1, 500, 500, 1));
  state.stations.push_back(test_station(3, 2000, 2000, 2));
  state.projectiles = {missile_at(ai(1), 0, 1000, 1000, 0.0f, state.stations[0].combat_id(), 1)};
  state.projectiles[0].speed = 100.0f;
  move_projectiles(state, 0.1f);
  EXPECT_FALSE(missile_of(state.projectiles[0]).target);
  EXPECT_FLOAT_EQ(state.projectiles[0].heading, 0.0f);
  // With the target dropped the missile does not turn, and flies 100 * 0.1 = 10 along its old
  // heading.
  EXPECT_FLOAT_EQ(state.projectiles[0].x, 1010.0f);

  // With the owner's detector running it steers at the station.
  state.ships[0].detector_active = true;
  // The missile is built again because the first one has lost its target for good. The station
  // lies an eighth of a turn away, about 0.785, so the turn limit of 1 * 0.1 decides the new
  // heading.
  state.projectiles = {missile_at(ai(1), 0, 1000, 1000, 0.0f, state.stations[0].combat_id(), 1)};
  move_projectiles(state, 0.1f);
  EXPECT_FLOAT_EQ(state.projectiles[0].heading, 0.1f);
}

// The timer decides whether the flare pulses in expire_projectiles: the tests below use 0.5 and
// 0.9 for flares that do and 1.5 for one that does not. A chance of 1 draws off each missile aimed
// at the owner, a chance of 0 none.
Projectile flare_of(const CombatId& owner, std::uint32_t seq, float timer, float chance) {
  Projectile flare = test_shot(owner, seq, 1, 4000, 4000);
  flare.lifetime = 10.0f;
  flare.kind = ProjectileKind::Flare{chance, 5.0f, timer};
  return flare;
}

TEST_F(ProjectilesTest, PulsingFlareDrawsOffMissilesAimedAtItsOwnerAnywhere) {
  state.ships.push_back(test_ship(5, 1000, 1000, 1));
  // The flare is at (4000, 4000). The two missiles aimed at its owner are thousands of units away
  // and still lose their target, while the nearest one is aimed at another ship and keeps its own.
  // Distance plays no part.
  state.projectiles = {flare_of(ai(5), 9, 0.5f, 1.0f), missile_at(ai(2), 1, 100, 100, 0, ai(5), 0),
                       missile_at(ai(2), 2, 4900, 4900, 0, ai(6), 0), missile_at(ai(3), 3, 2500, 100, 0, ai(5), 0)};
  std::vector<TickEvent> events;
  expire_projectiles(state, events);
  ASSERT_EQ(events.size(), 1u);
  const auto& retarget = std::get<TickEvent::FlareRetarget>(events[0]);
  EXPECT_EQ(retarget.flare_id, state.projectiles[0].fire_id);
  EXPECT_EQ(retarget.missiles, (std::vector<FireId>{state.projectiles[1].fire_id, state.projectiles[3].fire_id}));
  EXPECT_FALSE(missile_of(state.projectiles[1]).target);
  EXPECT_EQ(missile_of(state.projectiles[2]).target, ai(6));
  EXPECT_FALSE(missile_of(state.projectiles[3]).target);
}

TEST_F(ProjectilesTest, EveryPulsingFlareDrawsOncePerMissileAimedAtItsOwner) {
  state.projectiles = {flare_of(ai(5), 1, 0.5f, 0.0f),
                       flare_of(ai(5), 2, 0.9f, 0.0f),
                       flare_of(ai(5), 3, 1.5f, 0.0f),  // not about to pulse
                       missile_at(ai(2), 1, 100, 100, 0, ai(5), 0),
                       missile_at(ai(2), 2, 100, 100, 0, ai(5), 0),
                       missile_at(ai(2), 3, 100, 100, 0, ai(7), 0)};
  // The same seed is used twice: first to learn the fifth number of the sequence, then to run the
  // step. If the next number afterwards is that fifth one, the step consumed exactly four. A
  // chance of 0 must still draw, or the sequence would shift.
  seed_thread_random(5);
  for (int i = 0; i < 4; ++i) random_unit();
  const float fifth = random_unit();
  seed_thread_random(5);
  std::vector<TickEvent> events;
  expire_projectiles(state, events);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(random_unit(), fifth);  // two flares x two missiles drew
}

TEST_F(ProjectilesTest, FlareReportsItsEndOnceAndLeaves) {
  Projectile flare = flare_of(ai(5), 4, 3.0f, 0.0f);
  // The lifetime outlasts one default tick but not two, so the end is reported in the second run,
  // the same tick in which the flare leaves the list.
  flare.lifetime = 0.15f;
  state.projectiles = {flare};
  EXPECT_TRUE(events_of<TickEvent::FlareExpired>(run()).empty());
  const auto expired = events_of<TickEvent::FlareExpired>(run());
  ASSERT_EQ(expired.size(), 1u);
  EXPECT_EQ(expired[0].flare_id, flare.fire_id);
  EXPECT_TRUE(state.projectiles.empty());
}

Projectile mine_at(float x, float y, std::uint8_t team, bool arming) {
  Projectile mine = test_shot(ai(9), 0, team, x, y);
  mine.lifetime = 10.0f;
  mine.radius = 12.0f;
  mine.damage_d = 300.0f;
  mine.kind = ProjectileKind::Mine{arming, arming ? 1.0f : 0.0f};
  return mine;
}

// Ship 1 is 10 away from the mine, ship 2 about 11.2 and the station 30, all within reach, yet
// only one hit may result, on the first ship. While the mine is arming it strikes nothing, even
// with ships on top of it.
TEST_F(ProjectilesTest, ArmedMineStrikesOneShipBeforeAnyStation) {
  state.ships.push_back(test_ship(1, 1000, 1000, 1));
  state.ships.push_back(test_ship(2, 1005, 1000, 1));
  state.stations.push_back(test_station(3, 1000, 1040, 1));
  state.projectiles = {mine_at(1000, 1010, 2, true)};
  EXPECT_TRUE(events_of<TickEvent::ProjectileHit>(run()).empty());

  std::get<ProjectileKind::Mine>(state.projectiles[0].kind) = {false, 0.0f};
  const auto hits = events_of<TickEvent::ProjectileHit>(run());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].target, ai(1));
  EXPECT_FLOAT_EQ(hits[0].shield, 0.0f);
  // The 300 damage first uses up the shield of 100, and the remaining 200 come off the structure
  // of 1000.
  EXPECT_FLOAT_EQ(hits[0].structure, 800.0f);
  EXPECT_EQ(state.ships[0].last_attacker, ai(9));
  EXPECT_FLOAT_EQ(state.ships[0].attacker_timer, 0.0f);
  EXPECT_TRUE(state.projectiles.empty());

  // Without a ship in reach the station takes it, aggro untouched.
  state.projectiles = {mine_at(1000, 1100, 2, false)};
  const auto station_hits = events_of<TickEvent::ProjectileHit>(run());
  ASSERT_EQ(station_hits.size(), 1u);
  EXPECT_EQ(station_hits[0].target, state.stations[0].combat_id());
  EXPECT_FLOAT_EQ(state.stations[0].structure, 800.0f);
  EXPECT_TRUE(state.stations[0].aggro.empty());
}

TEST_F(ProjectilesTest, MineOnAHardShieldIsUsedUpAndStillCreditsItsOwner) {
  state.ships.push_back(test_ship(1, 1000, 1000, 1));
  // A running hard shield absorbs the whole strike, so shield and structure keep their full
  // values. The hit is still reported, the attacker recorded and the mine removed.
  state.ships[0].hardshield_timer = 2.0f;
  state.projectiles = {mine_at(1000, 1010, 2, false)};
  const auto hits = events_of<TickEvent::ProjectileHit>(run());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_FLOAT_EQ(hits[0].shield, 100.0f);
  EXPECT_FLOAT_EQ(hits[0].structure, 1000.0f);
  EXPECT_EQ(state.ships[0].last_attacker, ai(9));
  EXPECT_TRUE(state.projectiles.empty());
}

TEST_F(ProjectilesTest, GrowingPulsarDisablesAShipOnce) {
  state.ships.push_back(test_ship(1, 1100, 1000, 1));
  Projectile pulsar = test_shot(ai(9), 0, 2, 1000, 1000);
  pulsar.lifetime = 10.0f;
  // The ring starts at 20 and grows by 100 a second, so half-second ticks bring it to 70, 120 and
  // 170 against a ship 100 away.
  pulsar.kind = ProjectileKind::Pulsar{20.0f, 100.0f, 300.0f, {}};
  state.projectiles = {pulsar};
  run(0.5f);  // ring 70: not yet
  EXPECT_FLOAT_EQ(state.ships[0].disabled_timer, 0.0f);
  run(0.5f);  // ring 120: reached
  EXPECT_FLOAT_EQ(state.ships[0].disabled_timer, 3.0f);
  run(0.5f);  // ring 170: already struck
  // The timer has only counted down from 3.0 by the tick's 0.5. A second strike would have set it
  // back to 3.0; the pulsar's hit list prevents that.
  EXPECT_FLOAT_EQ(state.ships[0].disabled_timer, 2.5f);
  EXPECT_EQ(std::get<ProjectileKind::Pulsar>(state.projectiles[0].kind).hit, (std::vector<CombatId>{ai(1)}));
}

}  // namespace
}  // namespace kest::core::testing
