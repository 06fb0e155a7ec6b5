// The ship step: motion, energy and shield, hits taken, what a ship observes
// and target selection.

#include <gtest/gtest.h>

#include <cmath>

#include "named_case.h"
#include "tick_test_support.h"

namespace kest::core::testing {
namespace {

// These tests check the ship step by building a small zone by hand, running one tick over it and
// reading back the ships, the remaining projectiles and the returned events. The parameterised
// suites hold tables of worked numbers based on the test definitions, so a changed definition
// shifts the expected values. Tests that loop over cases replace the whole state each time, while
// the registry and config last for the test. The reference from add_ship points into the ship
// vector, so it must not be used after another ship is added.
class ShipStepTest : public TickTest {
 protected:
  Ship& add_ship(Ship ship) {
    state.ships.push_back(std::move(ship));
    return state.ships.back();
  }
};

struct MotionCase : cases::NamedCase {
  float speed, heading, turn, thrust;
  bool afterburner;
  float disabled_timer, dt;
  float expected_speed, expected_heading, expected_dx;
};

class ShipMotionTest : public ShipStepTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(ShipMotionTest, FollowsInput) {
  const MotionCase& c = GetParam();
  Ship ship = test_ship(1, 1000.0f, 1000.0f, 1);
  ship.speed = c.speed;
  ship.heading = c.heading;
  ship.input.turn = c.turn;
  ship.input.thrust = c.thrust;
  ship.input.afterburner = c.afterburner;
  ship.disabled_timer = c.disabled_timer;
  add_ship(ship);
  run(c.dt);
  const Ship& moved = state.ships[0];
  EXPECT_FLOAT_EQ(moved.speed, c.expected_speed);
  EXPECT_NEAR(moved.heading, c.expected_heading, 1e-5f);
  // Displacement is compared only for a ship that starts on heading 0 and does not turn, because
  // only then does the whole path lie along x.
  if (c.heading == 0.0f && c.turn == 0.0f) {
    EXPECT_NEAR(moved.x - 1000.0f, c.expected_dx, 1e-3f);
  }
}

// With acceleration 50 and dt 0.1, thrust adds 5 to the speed, and the move already uses the new
// speed: 5 * 0.1 = 0.5. The afterburner doubles that gain to 10 but leaves braking at 5, so 20
// falls to 15. From max speed it jumps straight to 150, and releasing it drops the ship to 100 in
// one step. Turning loses half its rate at full speed: 1 * (1 - 0.5) * 0.1 = 0.05. A disabled ship
// ignores its input and keeps its speed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShipMotionTest,
    ::testing::Values(MotionCase{"thrust", 0, 0, 0, 1, false, 0, 0.1f, 5, 0, 0.5f},
                      MotionCase{"afterburner_doubles", 0, 0, 0, 1, true, 0, 0.1f, 10, 0, 1.0f},
                      MotionCase{"capped_at_max", 98, 0, 0, 1, false, 0, 0.1f, 100, 0, 10.0f},
                      MotionCase{"afterburner_speed_at_max", 100, 0, 0, 0, true, 0, 0.1f, 150, 0, 15.0f},
                      MotionCase{"released_afterburner_caps", 150, 0, 0, 0, false, 0, 0.1f, 100, 0, 10.0f},
                      MotionCase{"braking_not_doubled", 20, 0, 0, -1, true, 0, 0.1f, 15, 0, 1.5f},
                      MotionCase{"never_negative", 2, 0, 0, -1, false, 0, 0.1f, 0, 0, 0.0f},
                      MotionCase{"turn_at_rest", 0, 0, 1, 0, false, 0, 0.1f, 0, 0.1f, 0},
                      MotionCase{"turn_loss_at_max_speed", 100, 0, 1, 0, false, 0, 0.1f, 100, 0.05f, 0},
                      MotionCase{"heading_wraps", 0, 3.1f, 1, 0, false, 0, 0.2f, 0, 3.3f - 6.2831855f, 0},
                      MotionCase{"disabled_drifts", 50, 0, 1, 1, true, 1.0f, 0.1f, 50, 0, 5.0f}),
    cases::case_name);

// Over 0.1 s the shield gains 10 * 0.1 = 1 for 20 * 0.1 = 2 energy, while a full shield costs 5 *
// 0.1 = 0.5 upkeep. Regeneration is all or nothing: with 1 energy the cost of 2 cannot be met, so
// neither value changes. Upkeep takes what is there instead, so 0.2 energy drops to 0 and the
// shield stays full. The test generator yields 0, so no recharge blurs these sums.
TEST_F(ShipStepTest, ShieldRegeneratesAtAnEnergyCostOrCostsUpkeepWhenFull) {
  registry.insert(ShieldDef{"regen_shield", "Regen", 0, 100.0f, 10.0f, 20.0f, 5.0f, 0});
  struct Case {
    float shield, energy, expected_shield, expected_energy;
  };
  for (const Case c :
       {Case{100, 500, 100, 499.5f}, Case{50, 500, 51, 498}, Case{50, 1, 50, 1}, Case{100, 0.2f, 100, 0}}) {
    state = GameState{};
    Ship ship = test_ship(1, 1000, 1000, 1);
    ship.shield_id = "regen_shield";
    ship.shield = c.shield;
    ship.energy = c.energy;
    add_ship(ship);
    run(0.1f);
    EXPECT_FLOAT_EQ(state.ships[0].shield, c.expected_shield) << c.shield << " " << c.energy;
    EXPECT_FLOAT_EQ(state.ships[0].energy, c.expected_energy) << c.shield << " " << c.energy;
  }
}

struct DamageCase : cases::NamedCase {
  float a, b, c, d;
  float shield, structure;
  float expected_shield, expected_structure;
};

class ShipDamageTest : public ShipStepTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ShipDamageTest, AppliesTheDamageRule) {
  const DamageCase& c = GetParam();
  Ship& target = add_ship(test_ship(1, 1000, 1000, 1));
  target.shield = c.shield;
  target.structure = c.structure;
  // The shot rests 5 units from the ship's centre, inside the hull radius of 10, so it hits
  // without having to move.
  Projectile shot = test_shot(ai(2), 0, 2, 1005, 1000);
  shot.damage_a = c.a;
  shot.damage_b = c.b;
  shot.damage_c = c.c;
  shot.damage_d = c.d;
  state.projectiles.push_back(shot);
  const auto hits = events_of<TickEvent::GunHit>(run());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_FLOAT_EQ(hits[0].shield, c.expected_shield);
  EXPECT_FLOAT_EQ(hits[0].structure, c.expected_structure);
  // The flag follows the shield as it stood before the hit, so it is set even when the shot
  // empties the shield or damages only the structure.
  EXPECT_EQ(hits[0].hit_shield, c.shield > 0.0f);
  EXPECT_EQ(hits[0].target, ai(1));
  EXPECT_EQ(hits[0].shooter, ai(2));
  EXPECT_TRUE(state.projectiles.empty());
  EXPECT_EQ(state.ships[0].last_attacker, ai(2));
  // The timer still reads its full 3 seconds after the step, so the step that lands the hit does
  // not also count it down.
  EXPECT_FLOAT_EQ(state.ships[0].attacker_timer, 3.0f);
}

// damage_d drains the shield first and carries the rest over: 30 against 20 leaves 10 for the
// structure. damage_b reaches the structure only if the shield is down once the same shot has been
// applied, hence 100 - 10 - 5 = 85 in one case and no loss in the next. damage_a hurts the shield
// alone: its surplus of 100 over a shield of 200 vanishes, and the 180 of damage_b gives 820.
// damage_c skips the shield altogether.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShipDamageTest,
    ::testing::Values(DamageCase{"normal_overflows", 0, 0, 0, 30, 20, 100, 0, 90},
                      DamageCase{"unshielded_through_a_downed_shield", 0, 5, 0, 30, 20, 100, 0, 85},
                      DamageCase{"unshielded_lost_on_a_standing_shield", 0, 5, 0, 10, 20, 100, 10, 100},
                      DamageCase{"laser_on_a_station_sized_shield", 300, 180, 0, 0, 200, 1000, 0, 820},
                      DamageCase{"direct_ignores_the_shield", 0, 0, 40, 0, 50, 100, 50, 60},
                      DamageCase{"structure_stops_at_zero", 0, 0, 500, 0, 0, 100, 0, 0}),
    cases::case_name);

// Either timer alone must protect the ship. The hit is still reported and the shot used up, but
// shield and structure keep their values and no attacker is recorded, so a protected ship does not
// learn who shot at it.
TEST_F(ShipStepTest, ProtectedShipConsumesShotsAndReportsUnchangedValues) {
  for (const bool hard_shield : {true, false}) {
    state = GameState{};
    Ship& target = add_ship(test_ship(1, 1000, 1000, 1));
    (hard_shield ? target.hardshield_timer : target.invuln_timer) = 1.0f;
    state.projectiles.push_back(test_shot(ai(2), 0, 2, 1000, 1000));
    const auto hits = events_of<TickEvent::GunHit>(run());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].shield, 100.0f);
    EXPECT_FLOAT_EQ(hits[0].structure, 1000.0f);
    EXPECT_FALSE(state.ships[0].last_attacker);
    EXPECT_TRUE(state.projectiles.empty());
  }
}

// The first shot's 100 damage exceeds the 50 structure left. The second overlaps the ship too, but
// must survive the step because a dead ship takes no further hits.
TEST_F(ShipStepTest, ShotThatKillsStopsTheLoopAndTheNextStaysInFlight) {
  Ship& target = add_ship(test_ship(1, 1000, 1000, 1));
  target.shield = 0.0f;
  target.structure = 50.0f;
  state.projectiles.push_back(test_shot(ai(2), 0, 2, 1000, 1000));
  state.projectiles.push_back(test_shot(ai(2), 1, 2, 1001, 1000));
  const auto events = run();
  EXPECT_EQ(events_of<TickEvent::GunHit>(events).size(), 1u);
  ASSERT_EQ(state.projectiles.size(), 1u);
  EXPECT_EQ(state.projectiles[0].fire_id.seq, 1u);
}

// The drone has to be in the ship list, since the shot names only the drone and the owner is found
// through it. It sits far away to stay out of the hit itself.
TEST_F(ShipStepTest, DroneShotsCreditTheDroneOwner) {
  add_ship(test_ship(1, 1000, 1000, 1));
  Ship drone = test_ship(60000, 3000, 3000, 2);
  drone.drone_owner = player(9);
  add_ship(drone);
  state.projectiles.push_back(test_shot(ai(60000), 0, 2, 1000, 1000));
  run();
  EXPECT_EQ(state.ships[0].last_attacker, player(9));
}

struct FilterCase : cases::NamedCase {
  std::uint8_t ship_team;
  ShipOrigin origin;
  CombatId owner;
  std::uint8_t shot_team;
  bool hits;
};

class ShipHitFilterTest : public ShipStepTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ShipHitFilterTest, OnlyHostileShotsOfOthersHit) {
  const FilterCase& c = GetParam();
  add_ship(test_ship(7, 1000, 1000, c.ship_team, c.origin));
  state.projectiles.push_back(test_shot(c.owner, 0, c.shot_team, 1000, 1000));
  EXPECT_EQ(events_of<TickEvent::GunHit>(run()).size(), c.hits ? 1u : 0u);
}

// Team 0 gives no protection between its members, so the two own-shot cases use it to show that a
// ship's own shots are turned away by identity, not by team. Identity includes the kind of owner:
// player 7 and station 7 can both hit AI ship 7, although the numbers match. A team of 255 on
// either side prevents the hit.
INSTANTIATE_TEST_SUITE_P(Cases, ShipHitFilterTest,
                         ::testing::Values(FilterCase{"hostile", 1, ShipOrigin::Ai, ai(2), 2, true},
                                           FilterCase{"same_team", 1, ShipOrigin::Ai, ai(2), 1, false},
                                           FilterCase{"team_zero_hits_team_zero", 0, ShipOrigin::Ai, ai(2), 0, true},
                                           FilterCase{"shot_of_no_team", 1, ShipOrigin::Ai, ai(2), 255, false},
                                           FilterCase{"ship_of_no_team", 255, ShipOrigin::Ai, ai(2), 2, false},
                                           FilterCase{"own_player_shot", 0, ShipOrigin::Remote, player(7), 0, false},
                                           FilterCase{"own_ai_shot", 0, ShipOrigin::Ai, ai(7), 0, false},
                                           FilterCase{"player_7_shot_on_ai_ship_7", 0, ShipOrigin::Ai, player(7), 0,
                                                      true},
                                           FilterCase{"station_shot", 1, ShipOrigin::Ai,
                                                      CombatId::Station{BaseId{BaseOwner::Zone{1}, 7}}, 2, true}),
                         cases::case_name);

// Zero structure and the Dead state each suffice to skip a ship. At speed 50 it would otherwise
// drift 5 units, and its invulnerability timer would run down.
TEST_F(ShipStepTest, ShipWithoutStructureOrDeadIsNotStepped) {
  for (const bool dead : {true, false}) {
    state = GameState{};
    Ship& ship = add_ship(test_ship(1, 1000, 1000, 1, ShipOrigin::Local));
    ship.structure = dead ? 500.0f : 0.0f;
    if (dead) ship.ai.state = ShipState::Dead;
    ship.speed = 50.0f;
    ship.invuln_timer = 2.0f;
    ship.energy = 10.0f;
    // This has to be a copy, because ship refers to the element that the tick may change.
    const Ship before = ship;
    run();
    EXPECT_EQ(state.ships.size(), 1u);
    EXPECT_FLOAT_EQ(state.ships[0].x, before.x);
    EXPECT_FLOAT_EQ(state.ships[0].invuln_timer, 2.0f);
    EXPECT_FLOAT_EQ(state.ships[0].energy, 10.0f);
  }
}

// The shot lies 2 units from both ships, so list order decides who takes it, and it cannot hit
// twice.
TEST_F(ShipStepTest, EarlierShipConsumesAProjectileBothOverlap) {
  add_ship(test_ship(1, 1000, 1000, 1));
  add_ship(test_ship(2, 1004, 1000, 1));
  state.projectiles.push_back(test_shot(ai(3), 0, 2, 1002, 1000));
  const auto hits = events_of<TickEvent::GunHit>(run());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].target, ai(1));
}

TEST_F(ShipStepTest, LocalPlayersShotsHitWhereTheLocalPlayerSeesTheTarget) {
  config.local_player_id = 5;
  state.time_ms = 10000;
  add_ship(test_ship(1, 1000, 1000, 1));
  PositionBuffer seen;
  // The only recorded pose is 100 units off on both axes and one second older than the zone's
  // time, so the seen and real places cannot both be hit by one shot.
  seen.push(PoseSample{1100, 1100, 0, 0, 9000});
  state.position_buffers[1] = seen;
  // At the seen place only the local player's shot hits; at the real place
  // only the other shot.
  state.projectiles.push_back(test_shot(player(5), 0, 2, 1100, 1100));
  state.projectiles.push_back(test_shot(player(6), 0, 2, 1100, 1100));
  state.projectiles.push_back(test_shot(player(5), 1, 2, 1000, 1000));
  state.projectiles.push_back(test_shot(player(6), 1, 2, 1000, 1000));
  const auto hits = events_of<TickEvent::GunHit>(run());
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].shooter, player(5));
  EXPECT_EQ(hits[0].fire_id.seq, 0u);
  EXPECT_EQ(hits[1].shooter, player(6));
  EXPECT_EQ(hits[1].fire_id.seq, 1u);

  // Without a local player nobody has a seen pose.
  config.local_player_id.reset();
  // Replacing the list drops the two shots that missed above, so only this one could produce a
  // hit.
  state.projectiles = {test_shot(player(5), 2, 2, 1100, 1100)};
  EXPECT_TRUE(events_of<TickEvent::GunHit>(run()).empty());
}

class TargetSelectionTest : public ShipStepTest {
 protected:
  // A player ship at (1000, 1000) with enemies at distance 100, 300 and 200.
  void SetUp() override {
    add_ship(test_ship(1, 1000, 1000, 1, ShipOrigin::Local));
    add_ship(test_ship(10, 1100, 1000, 2));
    add_ship(test_ship(11, 1300, 1000, 2));
    add_ship(test_ship(12, 1000, 1200, 2));
  }
  // A step of zero length keeps the ships in place, so the distances from SetUp hold across calls.
  // All three inputs are overwritten each time, so no selection or cycling carries over from an
  // earlier call.
  std::optional<std::uint32_t> step_with(std::optional<std::uint32_t> current, std::optional<std::uint32_t> select,
                                         std::int8_t cycle) {
    state.ships[0].target_id = current;
    state.ships[0].input.select_target = select;
    state.ships[0].input.target_cycle = cycle;
    run(0.0f);
    return state.ships[0].target_id;
  }
};

// By distance the order is 10, 12, 11, and cycling wraps at both ends. Selecting 0 clears the
// target, and selection is handled before cycling, so both in one step land on the nearest enemy.
// A target that no longer exists also leads to the nearest, even when cycling backwards.
TEST_F(TargetSelectionTest, SelectsAndCyclesByDistance) {
  using Target = std::optional<std::uint32_t>;
  EXPECT_EQ(step_with(std::nullopt, 11u, 0), Target(11));
  EXPECT_EQ(step_with(11u, 0u, 0), std::nullopt);
  EXPECT_EQ(step_with(11u, 0u, 1), Target(10));  // cleared, then the nearest
  EXPECT_EQ(step_with(10u, std::nullopt, 1), Target(12));
  EXPECT_EQ(step_with(12u, std::nullopt, 1), Target(11));
  EXPECT_EQ(step_with(11u, std::nullopt, 1), Target(10));  // wraps to the nearest
  EXPECT_EQ(step_with(10u, std::nullopt, -1), Target(11));
  EXPECT_EQ(step_with(999u, std::nullopt, -1), Target(10));  // gone: the nearest
}

TEST_F(TargetSelectionTest, CloakedEnemiesAreCandidatesOnlyForADetector) {
  for (Ship& ship : state.ships) {
    if (ship.id != 1) ship.cloak_active = true;
  }
  EXPECT_EQ(step_with(std::nullopt, std::nullopt, 1), std::nullopt);
  state.ships[0].detector_active = true;
  EXPECT_EQ(step_with(std::nullopt, std::nullopt, 1), std::optional<std::uint32_t>(10));
}

// A targeted station is stored as its sequence number with the top bit set, here 4 | 0x80000000,
// which keeps it apart from ship 4.
TEST_F(ShipStepTest, FriendlyStationIsACandidateForPlayersOnly) {
  for (const ShipOrigin origin : {ShipOrigin::Local, ShipOrigin::Ai}) {
    state = GameState{};
    Ship& ship = add_ship(test_ship(1, 1000, 1000, 1, origin));
    ship.input.target_cycle = 1;
    state.stations.push_back(test_station(4, 1100, 1000, 1));
    run(0.0f);
    if (origin == ShipOrigin::Local) {
      EXPECT_EQ(state.ships[0].target_id, std::optional<std::uint32_t>(4u | 0x80000000u));
    } else {
      EXPECT_EQ(state.ships[0].target_id, std::nullopt);
    }
  }
}

}  // namespace
}  // namespace kest::core::testing
