// A ship's forward guns, turrets and missile banks.

#include <gtest/gtest.h>

#include <cmath>

#include "named_case.h"
#include "tick_test_support.h"

namespace kest::core::testing {
namespace {

// Sets inputs, weapon slots and targets on ship 1, runs one tick and checks the returned events
// against what the tick left in the ship and in state.projectiles. The derived fixtures narrow
// this down: TurretLeadTest repeats one turret shot over a table of target motions, and
// MissileTest drops the guns and holds the missile trigger. State carries over between ticks
// within a test, so a second run sees the reloads, counters and recorded presses of the first.
class WeaponsTest : public TickTest {
 protected:
  // The shooter (id 1, team 1) at (1000, 1000) and a target (id 2, team 2)
  // 100 units ahead.
  void SetUp() override {
    state.ships.push_back(test_ship(1, 1000, 1000, 1));
    state.ships.push_back(test_ship(2, 1100, 1000, 2));
  }
  // Refers into state.ships, so a later push_back there may leave the reference dangling. The
  // tests call it afresh for each use.
  Ship& shooter() { return state.ships[0]; }
  // Hides the base run to default dt to zero. Timers then stand still between ticks, and a test
  // that wants a weapon half reloaded or ready sets its timer or reload by hand.
  std::vector<TickEvent> run(float dt = 0.0f) { return TickTest::run(dt); }
};

TEST_F(WeaponsTest, ForwardGunFiresFromItsMountAndThePaidShotJoinsAtTheEnd) {
  shooter().input.fire_gun = true;
  shooter().speed = 0.0f;
  // The shot takes the counter's value before it is raised: seq 41 in the event, 42 left in the
  // ship.
  shooter().shot_counter = 41;
  const auto fired = events_of<TickEvent::GunFired>(run());
  ASSERT_EQ(fired.size(), 1u);
  // The mount lies 20 units ahead, so with heading 0 the shot starts at x = 1000 + 20. The ship
  // stands still, which leaves the gun's own 100 as the speed.
  const TickEvent::GunFired expected{FireId{BaseOwner::Player{1}, 41}, ai(1), kGun, 1020, 1000, 100, 0, false};
  EXPECT_EQ(fired[0], expected);
  EXPECT_EQ(shooter().shot_counter, 42u);
  EXPECT_FLOAT_EQ(shooter().energy, 990.0f);
  EXPECT_FLOAT_EQ(shooter().guns[0].timer, 0.0f);
  EXPECT_FLOAT_EQ(shooter().guns[0].reload, 0.5f);
  ASSERT_EQ(state.projectiles.size(), 1u);
  const Projectile& shot = state.projectiles[0];
  EXPECT_EQ(shot.fire_id, expected.fire_id);
  EXPECT_EQ(shot.owner, ai(1));
  EXPECT_EQ(shot.team, 1);
  EXPECT_FLOAT_EQ(shot.x, 1020.0f);
  EXPECT_FLOAT_EQ(shot.age, 0.0f);
  EXPECT_FLOAT_EQ(shot.damage_d, 100.0f);
  EXPECT_TRUE(std::holds_alternative<ProjectileKind::Gun>(shot.kind));

  // Reloading: 0.3 of 0.5 seconds since the shot.
  shooter().guns[0].timer = 0.3f;
  // The trigger is still held, so only the timer, 0.3 against a reload of 0.5, keeps the gun
  // silent.
  EXPECT_TRUE(events_of<TickEvent::GunFired>(run()).empty());
}

TEST_F(WeaponsTest, UnaffordableGunIsSkippedAndTheNextTried) {
  registry.insert(GunDef{"six", "Six", 0, Effect::Damage{}, 6.0f, 1.0f, 0.5f, 100.0f, 1.0f, 0});
  registry.insert(GunDef{"free", "Free", 0, Effect::Damage{}, 0.0f, 1.0f, 0.5f, 100.0f, 1.0f, 0});
  shooter().guns = {GunSlot{"six", 0, 0, 0, 0}, GunSlot{"six", 0, 0, 0, 0}, GunSlot{"free", 0, 0, 0, 0}};
  // Slots are paid for in order: the first "six" takes 10 to 4, the second cannot pay 6 and is
  // passed over, and "free" still fires. A loop that stopped at the first unaffordable gun would
  // give one event instead of two.
  shooter().energy = 10.0f;
  shooter().input.fire_gun = true;
  const auto fired = events_of<TickEvent::GunFired>(run());
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0].def_id, "six");
  EXPECT_EQ(fired[1].def_id, "free");
  EXPECT_FLOAT_EQ(shooter().energy, 4.0f);
  // A gun that could not pay is not sent into reload, so it stays ready for when the energy is
  // back.
  EXPECT_FLOAT_EQ(shooter().guns[1].reload, 0.0f);
}

TEST_F(WeaponsTest, OverdriveMakesForwardGunsFreeAndFastButNotTurrets) {
  shooter().gun_overdrive = true;
  shooter().turrets = {GunSlot{kGun, 0, 0, 0, 0}};
  shooter().input.fire_gun = true;
  // Gives the turret a direction; with neither an aim nor a target it would not fire.
  shooter().input.aim = 1.0f;
  EXPECT_EQ(events_of<TickEvent::GunFired>(run()).size(), 2u);
  // The same 990 as after one paid shot in the first test: the turret paid and the forward gun did
  // not.
  EXPECT_FLOAT_EQ(shooter().energy, 990.0f);
  EXPECT_FLOAT_EQ(shooter().guns[0].reload, 0.5f / 3.0f);
  EXPECT_FLOAT_EQ(shooter().turrets[0].reload, 0.5f);
}

// Angles are in radians and expected_angle is the heading of the shot. The target starts 100 units
// ahead of the shooter on the x axis.
struct LeadCase : cases::NamedCase {
  float target_heading, target_speed;
  float expected_angle;
};

class TurretLeadTest : public WeaponsTest, public ::testing::WithParamInterface<LeadCase> {};

TEST_P(TurretLeadTest, LeadsTheLockedTarget) {
  const LeadCase& c = GetParam();
  Ship& target = state.ships[1];
  target.heading = c.target_heading;
  target.speed = c.target_speed;
  // Without forward guns the one GunFired event must be the turret's.
  shooter().guns.clear();
  shooter().turrets = {GunSlot{kGun, 0, 0, 0, 0}};
  shooter().target_id = 2;
  shooter().speed = 10.0f;
  const auto fired = events_of<TickEvent::GunFired>(run());
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_TRUE(fired[0].is_turret);
  // The lead is solved with the gun's own speed of 100, not the 110 the shot ends up with: 110
  // would turn the crossing case from 0.524 to about 0.472.
  EXPECT_NEAR(fired[0].heading, c.expected_angle, 1e-4f);
  // The ship's own speed is added as a number, whatever the direction.
  EXPECT_FLOAT_EQ(fired[0].speed, 110.0f);
}

// For equal_speed the target moves at (-60, 80), the squared terms cancel and 10000 - 12000 t = 0
// gives t = 0.833, so it is met at (100 - 50, 66.67). For receding_faster the equation 3t² + 4t +
// 1 = 0 has only the roots -1 and -1/3, hence the straight shot.
INSTANTIATE_TEST_SUITE_P(Cases, TurretLeadTest,
                         ::testing::Values(
                             // Crossing at half the shot speed: the classic 30 degree lead.
                             LeadCase{"crossing", 1.5707964f, 50.0f, 0.5235988f},
                             // As fast as the shot and approaching: the linear solution, aim at
                             // (50, 66.67) from the shooter.
                             LeadCase{"equal_speed", std::atan2(0.8f, -0.6f), 100.0f, std::atan2(66.66667f, 50.0f)},
                             // Receding faster than the shot: no positive time, aim straight.
                             LeadCase{"receding_faster", 0.0f, 200.0f, 0.0f}, LeadCase{"at_rest", 0.0f, 0.0f, 0.0f}),
                         cases::case_name);

TEST_F(WeaponsTest, TurretsUseTheAimAngleWithoutATargetAndStaySilentWithoutEither) {
  shooter().guns.clear();
  shooter().heading = 0.0f;
  // A mount offset of (5, 0) is sideways: with heading 0 it lands at (1000, 1005). Turned by the
  // aim of 2.0 instead, it would land near (995.5, 997.9).
  shooter().turrets = {GunSlot{kGun, 5, 0, 0, 0}};
  EXPECT_TRUE(events_of<TickEvent::GunFired>(run()).empty());
  shooter().input.aim = 2.0f;
  const auto fired = events_of<TickEvent::GunFired>(run());
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_FLOAT_EQ(fired[0].heading, 2.0f);
  // The spawn point turns with the ship, not with the turret.
  EXPECT_FLOAT_EQ(fired[0].x, 1000.0f);
  EXPECT_FLOAT_EQ(fired[0].y, 1005.0f);
}

TEST_F(WeaponsTest, WeaponsAreBlockedWhileDisabledButThePressIsStillRecorded) {
  // The first round sets the timer that disables the whole ship, the second the one for weapons
  // only.
  for (const bool whole_ship : {true, false}) {
    (whole_ship ? shooter().disabled_timer : shooter().weapons_disabled_timer) = 1.0f;
    shooter().input.fire_gun = true;
    shooter().input.fire_missile = true;
    shooter().missile_banks = {MissileBank{kMissile, 3, 0, 0}};
    EXPECT_TRUE(run().empty());
    // A trigger held while disabled counts as already pressed, so it does not launch by itself
    // when the timer runs out.
    EXPECT_TRUE(shooter().prev_fire_missile);
    shooter().prev_fire_missile = false;
    // Both timers are cleared so that the second round is blocked by its own timer alone.
    shooter().disabled_timer = shooter().weapons_disabled_timer = 0.0f;
  }
}

class MissileTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    // With no guns, the first entry in state.projectiles is the missile.
    shooter().guns.clear();
    shooter().input.fire_missile = true;
  }
  // Each call runs a whole tick, so asking twice is not the same as reading one result twice.
  std::vector<TickEvent::MissileFired> launches() { return events_of<TickEvent::MissileFired>(run()); }
};

TEST_F(MissileTest, LaunchesOnThePressOnly) {
  shooter().missile_banks = {MissileBank{kMissile, 5, 0, 0}};
  ASSERT_EQ(launches().size(), 1u);
  shooter().missile_banks[0].reload = 0.0f;  // ready again; still held
  EXPECT_TRUE(launches().empty());
  // The tick with the trigger up is needed: it records the release, and only then does the next
  // tick see a new press.
  shooter().input.fire_missile = false;
  EXPECT_TRUE(launches().empty());
  shooter().input.fire_missile = true;
  EXPECT_EQ(launches().size(), 1u);
  // Two launches out of four ticks: 5 - 2 = 3.
  EXPECT_EQ(shooter().missile_banks[0].ammo, 3u);
}

TEST_F(MissileTest, SearchStartsAtTheNextBankAndPassesOverEmptyOnes) {
  shooter().missile_banks = {MissileBank{kMissile, 1, 0, 0}, MissileBank{kMissile, 0, 0, 0},
                             MissileBank{kMissile, 1, 0, 0}};
  // The search goes 1 (empty), then 2, which fires. The next start is one past that bank and wraps
  // from 3 to 0.
  shooter().next_missile_bank = 1;
  ASSERT_EQ(launches().size(), 1u);
  EXPECT_EQ(shooter().missile_banks[2].ammo, 0u);
  EXPECT_EQ(shooter().missile_banks[0].ammo, 1u);
  EXPECT_EQ(shooter().next_missile_bank, 0);
}

TEST_F(MissileTest, RapidMissileFiresEveryReadyBankOfTheRound) {
  shooter().missile_banks = {MissileBank{kMissile, 1, 0, 0}, MissileBank{kMissile, 1, 0, 0},
                             MissileBank{kMissile, 0, 0, 0}};
  shooter().rapid_missile_active = true;
  const auto fired = launches();
  ASSERT_EQ(fired.size(), 2u);
  // Each missile of the round takes its own number from the shot counter.
  EXPECT_EQ(fired[0].fire_id.seq + 1, fired[1].fire_id.seq);
  // One past bank 1, the last that fired.
  EXPECT_EQ(shooter().next_missile_bank, 2);
}

TEST_F(MissileTest, HomingMissileTakesTheLockedTarget) {
  shooter().missile_banks = {MissileBank{kMissile, 2, 0, 0}};
  shooter().target_id = 2;
  shooter().speed = 20.0f;
  const auto fired = launches();
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].target_id, std::optional<std::uint64_t>(2));
  EXPECT_FLOAT_EQ(fired[0].x, 1010.0f);  // the missile mount (0, -10)
  // The ship's 20 is added to the missile's own 50.
  EXPECT_FLOAT_EQ(fired[0].speed, 70.0f);
  const auto& missile = std::get<ProjectileKind::Missile>(state.projectiles.at(0).kind);
  EXPECT_EQ(missile.target, ai(2));
  EXPECT_FLOAT_EQ(missile.turn_rate, 1.0f);
}

TEST_F(MissileTest, HomingMissileAtALockedStationCarriesItWithoutAnEventTarget) {
  state.stations.push_back(test_station(9, 3000, 3000, 2));
  shooter().missile_banks = {MissileBank{kMissile, 2, 0, 0}};
  // The top bit marks the id as a station's, so station 9 is not mistaken for a ship with id 9.
  shooter().target_id = 9u | 0x80000000u;
  const auto fired = launches();
  ASSERT_EQ(fired.size(), 1u);
  // The event leaves the target empty for a station; only the projectile knows what it is flying
  // at.
  EXPECT_FALSE(fired[0].target_id);
  const auto& missile = std::get<ProjectileKind::Missile>(state.projectiles.at(0).kind);
  EXPECT_EQ(missile.target, state.stations[0].combat_id());
}

TEST_F(MissileTest, StraightMissileOrUnknownTargetFliesWithoutTarget) {
  registry.insert(MissileDef{"dumb", "Dumb", 0, Effect::Damage{}, 50, 0, 4, 1, 3, 0});
  shooter().missile_banks = {MissileBank{"dumb", 1, 0, 0}, MissileBank{kMissile, 1, 0, 0}};
  shooter().target_id = 2;
  EXPECT_FALSE(launches().at(0).target_id);
  // A tick with the trigger up, so that the second launch is a new press.
  shooter().input.fire_missile = false;
  run();
  shooter().input.fire_missile = true;
  // No ship or station has id 77. The homing missile in bank 1 still launches, but without a
  // target.
  shooter().target_id = 77;
  EXPECT_FALSE(launches().at(0).target_id);
}

}  // namespace
}  // namespace kest::core::testing
