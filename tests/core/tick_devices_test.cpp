// Special devices: activation, the upkeep of devices that stay on, and drone
// launches.

#include <gtest/gtest.h>

#include <cmath>

#include "core/platform/random.h"
#include "named_case.h"
#include "tick_test_support.h"

namespace kest::core::testing {
namespace {

// Builds a definition from the values most tests vary. By default an upkeep check comes every
// second and succeeds, and no duration is set. Effects, radii and the fractional cost flag are
// filled in by the tests that need them.
SpecialDef device(std::string id, SpecialKind kind, float energy_cost, float cooldown, float interval = 1.0f,
                  float chance = 1.0f, float duration = 0.0f) {
  SpecialDef def;
  def.id = std::move(id);
  def.name = def.id;
  def.kind = kind;
  def.energy_cost = energy_cost;
  def.cooldown = cooldown;
  def.interval = interval;
  def.chance = chance;
  def.duration = duration;
  return def;
}

// Each test starts with a single AI ship, id 1, at (1000, 1000) with 1000 energy and no devices
// beyond those it fits itself.
class SpecialsTest : public TickTest {
 protected:
  void SetUp() override { state.ships.push_back(test_ship(1, 1000, 1000, 1)); }
  // Looks the ship up on each call instead of keeping a reference, since a drone launch appends to
  // the list and may move its elements.
  Ship& ship() { return state.ships[0]; }

  // Fits the device in the next special slot, ready for use.
  std::uint32_t fit(const SpecialDef& def, std::uint32_t charges = 999) {
    // The definition goes into the registry first, because the slot carries only its id and kind.
    // A slot is ready once its timer has counted up to its reload, so 999 against 0 is ready at
    // once.
    registry.insert(def);
    ship().specials.push_back(SpecialSlot{def.id, def.kind, charges, charges, 999.0f, 0.0f});
    return static_cast<std::uint32_t>(ship().specials.size() - 1);
  }
  // Holds the input for exactly one step and then clears it, as a device that toggles would
  // otherwise switch again in the next run. An empty result means no activation event, which
  // covers both a refused press and a switch-off. A step of 0 lets no time pass, so energy and
  // timers can be compared exactly.
  std::vector<TickEvent::SpecialActivation> press(std::uint32_t slot, float dt = 0.1f) {
    ship().input.activate_special = slot;
    const auto events = run(dt);
    ship().input.activate_special.reset();
    return events_of<TickEvent::SpecialActivation>(events);
  }
};

TEST_F(SpecialsTest, CloakSwitchesOnWithAnEventAndOffWithout) {
  const auto slot = fit(device("t_cloak", SpecialKind::Cloak, 10, 3));
  // A value other than zero shows that the event's fire id takes its number from the ship's shot
  // counter.
  ship().shot_counter = 7;
  const auto on = press(slot);
  ASSERT_EQ(on.size(), 1u);
  const TickEvent::SpecialActivation expected{FireId{BaseOwner::Player{1}, 7}, ai(1), "t_cloak", 1000, 1000, 0, 0};
  EXPECT_EQ(on[0], expected);
  EXPECT_TRUE(ship().cloak_active);
  EXPECT_FALSE(ship().stealth_active);
  EXPECT_EQ(ship().cloak_special_id, std::optional<std::string>("t_cloak"));
  EXPECT_EQ(ship().cloak_slot, std::optional<std::uint32_t>(slot));
  EXPECT_FLOAT_EQ(ship().cloak_upkeep_timer, 0.9f);  // 1.0 counted down in the same step
  EXPECT_FLOAT_EQ(ship().cloak_upkeep_interval, 1.0f);

  // The second press switches the cloak off and releases its slot and id. The third comes well
  // within the device's cooldown of 3 s and still works, so the cooldown does not hold back
  // switching on again.
  EXPECT_TRUE(press(slot).empty());
  EXPECT_FALSE(ship().cloak_active);
  EXPECT_FALSE(ship().cloak_special_id);
  EXPECT_FALSE(ship().cloak_slot);
  EXPECT_EQ(press(slot).size(), 1u);
  EXPECT_TRUE(ship().cloak_active);
}

TEST_F(SpecialsTest, RunningStealthBlocksAnyOtherCloakingDevice) {
  const auto stealth = fit(device("t_stealth", SpecialKind::Stealth, 10, 3));
  const auto cloak = fit(device("t_cloak", SpecialKind::Cloak, 10, 3));
  ASSERT_EQ(press(stealth).size(), 1u);
  // The press on the cloak is ignored rather than swapping devices: stealth has to be ended from
  // its own slot before the cloak can start.
  EXPECT_TRUE(press(cloak).empty());
  EXPECT_TRUE(ship().stealth_active);
  EXPECT_FALSE(ship().cloak_active);
  EXPECT_TRUE(press(stealth).empty());
  EXPECT_EQ(press(cloak).size(), 1u);
  EXPECT_TRUE(ship().cloak_active);
}

TEST_F(SpecialsTest, StealthStaysOnAtAnUpkeepCheckExactlyWhenTheDrawIsBelowItsChance) {
  const auto slot = fit(device("t_stealth", SpecialKind::Stealth, 10, 3, 1.0f, 0.6f));
  const Ship fitted = ship();
  // Stealth running with its upkeep check due in the next step.
  const auto stealthed = [&] {
    // Restoring the whole ship undoes the energy and timers of the round before, so that each seed
    // meets the same situation. The timer of 0.05 runs out within a step of 0.1.
    ship() = fitted;
    ship().stealth_active = true;
    ship().cloak_special_id = "t_stealth";
    ship().cloak_slot = slot;
    ship().cloak_upkeep_timer = 0.05f;
    ship().cloak_upkeep_interval = 1.0f;
  };
  bool saw_on = false;
  bool saw_off = false;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    stealthed();
    seed_thread_random(seed);
    // Repeats by hand the draw the step is about to make, then seeds again. This holds only while
    // the upkeep check takes the first draw of the step; another draw ahead of it would shift the
    // result.
    const bool expected_on = random_unit() < 0.6f;
    seed_thread_random(seed);
    run();
    EXPECT_EQ(ship().stealth_active, expected_on) << "seed " << seed;
    (expected_on ? saw_on : saw_off) = true;
  }
  // Guards against a run of seeds that all fall on one side of 0.6, which would leave the other
  // outcome untested.
  EXPECT_TRUE(saw_on);
  EXPECT_TRUE(saw_off);

  // Short of energy it goes off without a draw.
  stealthed();
  // Below the device's cost of 10. Since the step must take no draw, the next one after it is
  // still the first of seed 99.
  ship().energy = 5.0f;
  seed_thread_random(99);
  const float first_draw = random_unit();
  seed_thread_random(99);
  run();
  EXPECT_FALSE(ship().stealth_active);
  EXPECT_EQ(random_unit(), first_draw);
}

TEST_F(SpecialsTest, LimitedStealthRunsOutAfterItsDuration) {
  // The duration of 0.25 already counts down in the step of the press: 0.15 is left after it and
  // 0.05 after the next step, and the third step uses it up. The upkeep interval of 1 s does not
  // come due in that time.
  const auto slot = fit(device("t_stealth", SpecialKind::Stealth, 10, 3, 1.0f, 1.0f, 0.25f));
  press(slot);
  EXPECT_TRUE(ship().stealth_active);
  run();
  EXPECT_TRUE(ship().stealth_active);
  run();
  EXPECT_FALSE(ship().stealth_active);
  EXPECT_FLOAT_EQ(ship().cloak_duration, 0.0f);
}

TEST_F(SpecialsTest, FiringRevealsAStealthedShipInTheSameStep) {
  const auto slot = fit(device("t_stealth", SpecialKind::Stealth, 10, 3));
  press(slot);
  ASSERT_TRUE(ship().stealth_active);
  ship().input.fire_gun = true;
  const auto events = run();
  EXPECT_EQ(events_of<TickEvent::GunFired>(events).size(), 1u);
  EXPECT_FALSE(ship().stealth_active);
  EXPECT_FALSE(ship().cloak_slot);
  // Cleared so that the ship does not shoot again in the step that turns stealth back on.
  ship().input.fire_gun = false;
  EXPECT_EQ(press(slot).size(), 1u);
}

TEST_F(SpecialsTest, DetectorDrainsEnergyAndSwitchesOffWhenItRunsShort) {
  const auto slot = fit(device("t_detector", SpecialKind::Detector, 50, 0, 1.0f));
  ship().energy = 500.0f;
  press(slot);
  ASSERT_TRUE(ship().detector_active);
  EXPECT_FLOAT_EQ(ship().energy, 500.0f);  // draining starts with the next step
  // Makes the upkeep check due in the next step. The overshoot is carried into the new interval:
  // 0.05 - 0.1 + 1.0 = 0.95.
  ship().detector_upkeep_timer = 0.05f;
  run();
  EXPECT_FLOAT_EQ(ship().energy, 495.0f);  // 50 per interval of 1 s, for 0.1 s
  EXPECT_TRUE(ship().detector_active);
  EXPECT_FLOAT_EQ(ship().detector_upkeep_timer, 0.95f);

  // Energy is compared with the full cost of 50 only when a check comes due, so 40 ends the
  // detector here. Switching off also clears the slot and sets the timer to 0.
  ship().energy = 40.0f;
  ship().detector_upkeep_timer = 0.05f;
  run();
  EXPECT_FALSE(ship().detector_active);
  EXPECT_FALSE(ship().detector_slot);
  EXPECT_FLOAT_EQ(ship().detector_upkeep_timer, 0.0f);
}

TEST_F(SpecialsTest, RapidMissileSwitchesOnWhileCoolingDownAndOnlyItsSlotSwitchesItOff) {
  const SpecialDef def = [] {
    SpecialDef d = device("t_rapid", SpecialKind::RapidMissile, 10, 5);
    d.effect = Effect::RapidFire{2.0f, 0.0f};
    return d;
  }();
  const auto first = fit(def);
  const auto second = fit(def);
  // Timer 0 against a reload of 5 is a slot still cooling down, which would refuse a hard shield
  // but does not stop this device.
  ship().specials[first].timer = 0.0f;
  ship().specials[first].reload = 5.0f;
  EXPECT_EQ(press(first).size(), 1u);
  EXPECT_TRUE(ship().rapid_missile_active);
  // A second device of the same kind neither takes over nor switches the first one off.
  EXPECT_TRUE(press(second).empty());
  EXPECT_TRUE(ship().rapid_missile_active);

  // Missile banks reload at the device's factor while it runs.
  ship().missile_banks = {MissileBank{kMissile, 1, 0.0f, 1.0f}};
  // A step of 0.1 at the effect's factor of 2 moves the bank's timer from 0 to 0.2.
  run();
  EXPECT_FLOAT_EQ(ship().missile_banks[0].timer, 0.2f);

  EXPECT_TRUE(press(first).empty());
  EXPECT_FALSE(ship().rapid_missile_active);
}

struct HardShieldCase : cases::NamedCase {
  // The ship's state before the press. The device costs 500 and its slot has a reload of 10, so
  // slot_timer 10 is just ready.
  float hardshield_timer, invuln_timer, energy, slot_timer;
  bool raised;
};

class HardShieldTest : public SpecialsTest, public ::testing::WithParamInterface<HardShieldCase> {};

TEST_P(HardShieldTest, NeedsTheFullCostAndNoRunningProtection) {
  const HardShieldCase& c = GetParam();
  const auto slot = fit(device("t_hard", SpecialKind::HardShield, 500, 10, 0, 1, 2.0f));
  ship().hardshield_timer = c.hardshield_timer;
  ship().invuln_timer = c.invuln_timer;
  ship().energy = c.energy;
  ship().specials[slot].timer = c.slot_timer;
  ship().specials[slot].reload = 10.0f;
  // With a step of 0 the new protection has not begun to run down, so its timer equals the
  // device's duration of 2.
  EXPECT_EQ(press(slot, 0.0f).size(), c.raised ? 1u : 0u);
  if (c.raised) {
    EXPECT_FLOAT_EQ(ship().hardshield_timer, 2.0f);
    EXPECT_FLOAT_EQ(ship().energy, c.energy - 500.0f);
    EXPECT_FLOAT_EQ(ship().specials[slot].timer, 0.0f);
  }
}

// The first case sits exactly on both limits, 500 energy and a timer of 10, to show that they are
// inclusive. Each of the others breaks one condition and meets the rest.
INSTANTIATE_TEST_SUITE_P(Cases, HardShieldTest,
                         ::testing::Values(HardShieldCase{"ready", 0, 0, 500, 10, true},
                                           HardShieldCase{"already_up", 1, 0, 900, 10, false},
                                           HardShieldCase{"invulnerable", 0, 1, 900, 10, false},
                                           HardShieldCase{"short_of_energy", 0, 0, 499, 10, false},
                                           HardShieldCase{"cooling_down", 0, 0, 900, 5, false}),
                         cases::case_name);

TEST_F(SpecialsTest, JumpDriveNeedsNinetyFivePercentAndEmptiesTheCapacitor) {
  SpecialDef jump = device("t_jump", SpecialKind::JumpDrive, 1, 120);
  // The cost of 1 now means a share of the capacitor instead of one unit of energy. The press is
  // accepted from 950 of 1000, and it takes all there is, not just the 95 percent.
  jump.cost_is_fraction = 1;
  const auto slot = fit(jump);
  ship().energy = 949.0f;
  EXPECT_TRUE(press(slot, 0.0f).empty());
  ship().energy = 950.0f;
  EXPECT_EQ(press(slot, 0.0f).size(), 1u);
  EXPECT_FLOAT_EQ(ship().energy, 0.0f);
  // The activation itself leaves the ship where it was in this step.
  EXPECT_FLOAT_EQ(ship().x, 1000.0f);
  EXPECT_FLOAT_EQ(ship().specials[slot].reload, 120.0f);
}

TEST_F(SpecialsTest, RechargeTurnsAllEnergyIntoShieldAndCoolsEverySlotOfItsKind) {
  registry.insert(ShieldDef{"shield120", "120", 0, 120.0f, 0.0f, 0.0f, 0.0f, 0});
  ship().shield_id = "shield120";
  ship().shield = 80.0f;
  ship().energy = 100.0f;
  SpecialDef reshield = device("t_reshield", SpecialKind::RechargeShield, 1, 10);
  reshield.effect = Effect::Recharge{0.5f, 0.0f};
  const auto first = fit(reshield);
  const auto second = fit(reshield);
  const auto other = fit(device("t_flare", SpecialKind::Flare, 0, 3));
  // Half of the 100 energy would bring the shield from 80 to 130, but it stops at the capacity of
  // 120 and the surplus energy is spent all the same. The cooldown reaches the second slot of this
  // kind and spares the flare.
  EXPECT_EQ(press(first, 0.0f).size(), 1u);
  EXPECT_FLOAT_EQ(ship().shield, 120.0f);
  EXPECT_FLOAT_EQ(ship().energy, 0.0f);
  EXPECT_FLOAT_EQ(ship().specials[second].reload, 10.0f);
  EXPECT_FLOAT_EQ(ship().specials[other].reload, 0.0f);

  SpecialDef restruct = device("t_restruct", SpecialKind::RechargeStructure, 1, 15);
  restruct.effect = Effect::Recharge{0.0f, 2.0f};
  const auto structure_slot = fit(restruct);
  // Here the factor is 2, so 30 energy adds 60 structure: 900 becomes 960.
  ship().structure = 900.0f;
  ship().energy = 30.0f;
  EXPECT_EQ(press(structure_slot, 0.0f).size(), 1u);
  EXPECT_FLOAT_EQ(ship().structure, 960.0f);
  EXPECT_TRUE(press(structure_slot, 0.0f).empty());  // cooling down
}

TEST_F(SpecialsTest, DevicesDropProjectilesAtTheShipThatJoinAtTheEndOfTheTick) {
  SpecialDef pulsar = device("t_pulsar", SpecialKind::Pulsar, 100, 5);
  pulsar.radius = 20.0f;
  pulsar.end_radius = 150.0f;
  pulsar.duration = 2.0f;
  SpecialDef mine = device("t_mine", SpecialKind::Mines, 0, 3);
  mine.effect = Effect::Damage{0, 0, 0, 5000};
  mine.radius = 12.0f;
  mine.duration = 5.0f;
  SpecialDef flare = device("t_flare", SpecialKind::Flare, 200, 3, 1.5f, 0.2f, 10.0f);
  const auto pulsar_slot = fit(pulsar, 1);
  const auto mine_slot = fit(mine);
  const auto flare_slot = fit(flare);
  ship().heading = 1.0f;
  ship().speed = 30.0f;

  const auto dropped = press(pulsar_slot, 0.0f);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_FLOAT_EQ(dropped[0].speed, 30.0f);
  EXPECT_FLOAT_EQ(ship().energy, 900.0f);
  EXPECT_EQ(ship().specials[pulsar_slot].charges, 0u);
  ASSERT_EQ(state.projectiles.size(), 1u);
  // Refers into the projectile list, so it may be read only until the next press adds to that
  // list.
  const Projectile& ring = state.projectiles[0];
  EXPECT_FLOAT_EQ(ring.x, 1000.0f);
  EXPECT_FLOAT_EQ(ring.speed, 0.0f);
  EXPECT_FLOAT_EQ(ring.heading, 1.0f);
  EXPECT_FLOAT_EQ(ring.lifetime, 2.0f);
  // The middle value is the growth per second: from radius 20 to 150 within 2 seconds makes 65.
  // The list of ships already hit starts empty.
  EXPECT_EQ(ring.kind, ProjectileKind(ProjectileKind::Pulsar{20.0f, 65.0f, 150.0f, {}}));
  // Takes the cooldown out of the way, so that only the spent charge can refuse the press.
  ship().specials[pulsar_slot].reload = 0.0f;
  EXPECT_TRUE(press(pulsar_slot, 0.0f).empty());  // no charges left

  ASSERT_EQ(press(mine_slot, 0.0f).size(), 1u);
  const Projectile& laid = state.projectiles.back();
  // Unlike the pulsar, a mine does not take over the ship's heading of 1.
  EXPECT_FLOAT_EQ(laid.heading, 0.0f);
  EXPECT_FLOAT_EQ(laid.damage_d, 5000.0f);
  EXPECT_EQ(laid.kind, ProjectileKind(ProjectileKind::Mine{true, 1.0f}));

  ASSERT_EQ(press(flare_slot, 0.0f).size(), 1u);
  EXPECT_EQ(state.projectiles.back().kind, ProjectileKind(ProjectileKind::Flare{0.2f, 1.5f, 0.0f}));
  // Pulsar, mine and flare took numbers 0, 1 and 2; the refused press in between used none.
  EXPECT_EQ(state.projectiles.back().fire_id.seq, 2u);
}

TEST_F(SpecialsTest, ShipKilledInThisStepActivatesNothing) {
  // The device costs nothing and its slot is ready, so the death is what stops it. The shot lies
  // on the ship and has to be resolved before devices are activated in the same step.
  const auto slot = fit(device("t_hard", SpecialKind::HardShield, 0, 10, 0, 1, 2.0f));
  ship().shield = 0.0f;
  ship().structure = 50.0f;
  ship().origin = ShipOrigin::Local;
  state.projectiles.push_back(test_shot(ai(2), 0, 2, 1000, 1000));
  EXPECT_TRUE(press(slot).empty());
  EXPECT_FLOAT_EQ(ship().hardshield_timer, 0.0f);
}

TEST_F(SpecialsTest, DroneLaunchPlacesARingOfDronesWithFreeIds) {
  const auto launcher_slot = fit(registry.get_special("drone3"));
  fit(registry.get_special("drone_computer"));
  ship().name = "Ace";
  ship().heading = 0.5f;
  // Occupies an id in the middle of the drones' range, so the launch has to skip it: 50000, then
  // 50002 onwards. It also puts the drones at list positions 2 to 6.
  state.ships.push_back(test_ship(50001, 3000, 3000, 1));

  ASSERT_EQ(press(launcher_slot, 0.0f).size(), 1u);
  ASSERT_EQ(state.ships.size(), 7u);
  const float ring = 10.0f + 14.0f + registry.get_ship("drone").radius;
  const std::uint64_t ids[] = {50000, 50002, 50003, 50004, 50005};
  for (std::size_t i = 0; i < 5; ++i) {
    const Ship& drone = state.ships[2 + i];
    // The drones share a full turn evenly, starting from the ship's heading: the second stands at
    // 0.5 + 6.2831855 / 5, about 1.757. The same angle is kept as its orbit, without wrapping.
    const float angle = 0.5f + (static_cast<float>(i) / 5.0f) * 6.2831855f;
    EXPECT_EQ(drone.id, ids[i]);
    EXPECT_EQ(drone.name, "Ace Drone " + std::to_string(i + 1));
    EXPECT_EQ(drone.origin, ShipOrigin::Ai);
    EXPECT_EQ(drone.ship_def_id, "drone");
    EXPECT_NEAR(drone.x, 1000.0f + ring * std::cos(angle), 1e-3f);
    EXPECT_NEAR(drone.y, 1000.0f + ring * std::sin(angle), 1e-3f);
    EXPECT_FLOAT_EQ(drone.drone_orbit, angle);
    EXPECT_EQ(drone.controller, ShipController(ShipController::Drone{1}));
    EXPECT_EQ(drone.drone_owner, ai(1));
    EXPECT_EQ(drone.drone_slot, i);
    EXPECT_EQ(drone.drone_count, 5);
    EXPECT_TRUE(drone.gun_overdrive);
    EXPECT_FLOAT_EQ(drone.heading, 0.5f);
  }
  EXPECT_TRUE(ship().drones_launched);
  // Clears the cooldown, leaving the drones still out as the ground for refusal.
  ship().specials[launcher_slot].reload = 0.0f;
  EXPECT_TRUE(press(launcher_slot, 0.0f).empty());  // its drones are still out
}

TEST_F(SpecialsTest, HeldSlotIndicesOutsideTheListCountAsNoSlot) {
  const auto slot = fit(device("t_detector", SpecialKind::Detector, 50, 0, 1.0f));
  ship().detector_active = true;
  // The list holds a single special, so 5, 9 and 3 all point past its end while the active flags
  // claim running devices.
  ship().detector_slot = 5;
  ship().rapid_missile_active = true;
  ship().rapid_missile_slot = 9;
  ship().cloak_slot = 3;
  ship().missile_banks = {MissileBank{kMissile, 1, 0.0f, 1.0f}};
  run();
  EXPECT_FLOAT_EQ(ship().energy, 1000.0f);               // nothing drains
  EXPECT_FLOAT_EQ(ship().missile_banks[0].timer, 0.1f);  // no rapid reload
  // With no valid slot behind the flag, the press counts as switching on: it gives an event and
  // replaces the stale index, where a running detector would have been switched off.
  EXPECT_EQ(press(slot).size(), 1u);
  EXPECT_EQ(ship().detector_slot, std::optional<std::uint32_t>(slot));
}

}  // namespace
}  // namespace kest::core::testing
