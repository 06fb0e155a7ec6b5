/*
 * Runs the drone AI on small hand-built fleets and checks the mode, orbit and input it leaves on
 * each drone. Ships live in one vector, a drone finds its owner through the id in its controller,
 * and the owner's target lock decides whether the drone escorts, attacks or returns. The cases
 * preload stale input before the call, so that a field the AI should have written or cleared
 * stands out. Further tests cover disabled drones, drones that must be left untouched, the
 * restriction to the local player and the listing of drones by index range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/def/registry.h"
#include "core/logic/ai/drone.h"
#include "core/state/ship.h"
#include "named_case.h"

namespace kest::core {
namespace {

constexpr std::uint64_t kOwnerId = 7;
constexpr float kTwoPi = 6.2831855F;
// Owner radius 20 + spacing 14 + drone radius 6.
constexpr float kRing = 40.0F;

// Starts from an empty registry so that the two radii the AI needs, 20 and 6, are fixed here and
// don't follow the game's tables. It also guarantees that an id such as no_such_ship can't
// resolve. Callers pass the result as a temporary, which lives only until the call ends.
DefRegistry small_registry() {
  DefRegistry registry = DefRegistry::empty();
  ShipDef owner_def;
  owner_def.id = "carrier";
  owner_def.radius = 20.0F;
  registry.insert(owner_def);
  ShipDef drone_def;
  drone_def.id = "drone";
  drone_def.radius = 6.0F;
  registry.insert(drone_def);
  return registry;
}

Ship ship_at(std::uint64_t id, float x, float y, float heading = 0.0F) {
  Ship ship;
  ship.id = id;
  ship.ship_def_id = "carrier";
  ship.x = x;
  ship.y = y;
  ship.heading = heading;
  // Positive structure keeps the ship alive. A test that wants a wreck sets it to 0 afterwards.
  ship.structure = 100.0F;
  return ship;
}

// Builds on ship_at and then replaces the definition, so the drone's radius is 6 and not 20. The
// controller names kOwnerId as owner; tests that need a foreign or ownerless drone overwrite it.
Ship drone_at(std::uint64_t id, float x, float y, float heading, DroneMode mode) {
  Ship drone = ship_at(id, x, y, heading);
  drone.ship_def_id = "drone";
  drone.origin = ShipOrigin::Ai;
  drone.controller = ShipController::Drone{kOwnerId};
  drone.drone_mode = mode;
  return drone;
}

// A previous frame's input, so a test sees what the AI writes or keeps.
ShipInput stale_input() {
  ShipInput input;
  // The turn of 0.7 and thrust of -1 are not the expected result of any behaviour case, so a value
  // left over from here can't pass as one the AI computed.
  input.turn = 0.7F;
  input.thrust = -1.0F;
  input.fire_missile = true;
  input.activate_special = 2;
  input.target_cycle = 1;
  input.aim = 1.0F;
  input.select_target = 9;
  return input;
}

struct Expected {
  DroneMode mode;
  float turn;
  float thrust;
  bool fire_gun;
  bool afterburner;
};

// The case is filled by position: the leading string goes to the NamedCase base, then drone,
// owner, target and expected follow. A case that needs a target or an expectation can't skip the
// owner, which is why resting owners are spelled out despite the default.
struct BehaviourCase : cases::NamedCase {
  Ship drone;
  // The owner sits at the origin facing +x, at rest, unless the case moves it.
  Ship owner = ship_at(kOwnerId, 0.0F, 0.0F);
  // Empty means that no third ship is added to the fleet, which is different from a target that is
  // present but dead or not locked.
  std::optional<Ship> target;
  Expected expected;
};

// The lock is 32 bits wide while ship ids have 64, so the caller passes just the low half of the
// target's id.
Ship owner_locking(std::uint32_t target_id, float x = 0.0F, float y = 0.0F) {
  Ship owner = ship_at(kOwnerId, x, y);
  owner.target_id = target_id;
  return owner;
}

Ship moving_owner() {
  Ship owner = ship_at(kOwnerId, 0.0F, 0.0F, 1.5707964F);
  owner.speed = 200.0F;  // leads the slot by (0, 10)
  return owner;
}

// Takes the ship by value and marks the copy, leaving structure at 100. Death by state is thus
// tested separately from a wreck with no structure.
Ship dead(Ship ship) {
  ship.ai.state = ShipState::Dead;
  return ship;
}

// The cases pin distances from both sides. An escort 25 from its slot coasts, at 50 it thrusts,
// and at 61 it adds the afterburner because one and a half rings are 60. A returning drone becomes
// an escort at 49 but not at 50. With the owner moving, the slot shifts to (40, 10), so a drone at
// (40, 38) is 28 away and coasts; without the lead it would be 38 away and thrust.
class DroneBehaviourTest : public testing::TestWithParam<BehaviourCase> {};

// With dt 0 and orbit 0 the single drone's slot is (40, 0) plus the owner's
// lead; the target is ship 0x500000001 (locked by its low 32 bits).
TEST_P(DroneBehaviourTest, WritesModeAndInput) {
  const BehaviourCase& c = GetParam();
  // The order fixes the indices used below: owner 0, drone 1 and the optional target 2. The ships
  // are copies, so the shared parameter stays unchanged.
  std::vector<Ship> ships = {c.owner, c.drone};
  if (c.target) ships.push_back(*c.target);
  ships[1].input = stale_input();

  drone_behaviour(ships, small_registry(), std::nullopt, 0.0F);

  const Ship& drone = ships[1];
  EXPECT_EQ(drone.drone_mode, c.expected.mode);
  // Turn comes out of float trigonometry and gets a tolerance. Thrust takes fixed values such as 0
  // and 1 and can be compared exactly.
  EXPECT_NEAR(drone.input.turn, c.expected.turn, 1e-4);
  EXPECT_EQ(drone.input.thrust, c.expected.thrust);
  EXPECT_EQ(drone.input.fire_gun, c.expected.fire_gun);
  EXPECT_EQ(drone.input.afterburner, c.expected.afterburner);
  EXPECT_FALSE(drone.input.fire_missile);
  EXPECT_EQ(drone.input.target_cycle, 0);
  EXPECT_FALSE(drone.input.activate_special.has_value());
  EXPECT_FALSE(drone.input.aim.has_value());
  EXPECT_FALSE(drone.input.select_target.has_value());
  // The lock is read from the owner and not copied to the drone, even in the attack cases.
  EXPECT_FALSE(drone.target_id.has_value());
}

// The upper half is nonzero on purpose: comparing the lock with the full 64-bit id would find no
// ship. The owner's 7 and the drone's 2 have different low halves, so lock 1 is unambiguous.
constexpr std::uint64_t kTargetId = 0x500000001;
constexpr std::uint32_t kTargetLock = 1;

// Turn is twice the heading error, limited to 1 either way: an error of 0.3 gives 0.6, -0.8 gives
// -1.6 and is cut to -1, and 0.01 falls in the dead zone. In the wrap case the raw difference is
// about -6.14; adding a full turn leaves 0.143 and a turn of 0.285. An attacker at x 115 has its
// trailing point behind it yet expects turn 0, so it aims at the target while thrust follows the
// point. Attack drones switching to Return also expect turn 0, although their slot lies behind
// them.
INSTANTIATE_TEST_SUITE_P(Cases, DroneBehaviourTest,
                         testing::Values(
                             // Escort: 25 from the slot coasts but keeps turning toward it.
                             BehaviourCase{"EscortNearSlotCoasts",
                                           drone_at(2, 40, -25, 0, DroneMode::Escort),
                                           ship_at(kOwnerId, 0, 0),
                                           std::nullopt,
                                           {DroneMode::Escort, 1.0F, 0.0F, false, false}},
                             BehaviourCase{"EscortThrustsBeyond30",
                                           drone_at(2, 40, -50, 1.5707964F, DroneMode::Escort),
                                           ship_at(kOwnerId, 0, 0),
                                           std::nullopt,
                                           {DroneMode::Escort, 0.0F, 1.0F, false, false}},
                             BehaviourCase{"EscortAfterburnsBeyondOneAndAHalfRings",
                                           drone_at(2, 40, -61, 1.5707964F, DroneMode::Escort),
                                           ship_at(kOwnerId, 0, 0),
                                           std::nullopt,
                                           {DroneMode::Escort, 0.0F, 1.0F, false, true}},
                             // The slot leads the owner by 0.05 s of its motion: 28 from (40, 10).
                             BehaviourCase{"EscortSlotLeadsTheOwner",
                                           drone_at(2, 40, 38, -1.5707964F, DroneMode::Escort),
                                           moving_owner(),
                                           std::nullopt,
                                           {DroneMode::Escort, 0.0F, 0.0F, false, false}},
                             BehaviourCase{"EscortWithTargetStartsAttack",
                                           drone_at(2, 40, -25, 0, DroneMode::Escort),
                                           owner_locking(kTargetLock),
                                           ship_at(kTargetId, 500, 0),
                                           {DroneMode::Attack, 0.0F, 1.0F, false, false}},
                             BehaviourCase{"StationLockIsNoTarget",
                                           drone_at(2, 40, -25, 0, DroneMode::Escort),
                                           owner_locking(0x80000001U),
                                           ship_at(kTargetId, 500, 0),
                                           {DroneMode::Escort, 1.0F, 0.0F, false, false}},
                             BehaviourCase{"DeadTargetIsNoTarget",
                                           drone_at(2, 40, -25, 0, DroneMode::Escort),
                                           owner_locking(kTargetLock),
                                           dead(ship_at(kTargetId, 500, 0)),
                                           {DroneMode::Escort, 1.0F, 0.0F, false, false}},
                             BehaviourCase{"AttackWithoutTargetReturns",
                                           drone_at(2, 300, 0, 0, DroneMode::Attack),
                                           ship_at(kOwnerId, 0, 0),
                                           std::nullopt,
                                           {DroneMode::Return, 0.0F, 1.0F, false, true}},
                             BehaviourCase{"AttackBeyondLeashReturns",
                                           drone_at(2, 1150, 0, 0, DroneMode::Attack),
                                           owner_locking(kTargetLock),
                                           ship_at(kTargetId, 1201, 0),
                                           {DroneMode::Return, 0.0F, 1.0F, false, true}},
                             // Target at (200, 0) heading +x: the trailing point is (100, 0).
                             BehaviourCase{"AttackFiresInConeAndRange",
                                           drone_at(2, 0, 0, 0, DroneMode::Attack),
                                           owner_locking(kTargetLock),
                                           ship_at(kTargetId, 200, 0),
                                           {DroneMode::Attack, 0.0F, 1.0F, true, true}},
                             BehaviourCase{"AttackCoastsAtTheTrailingPoint",
                                           drone_at(2, 115, 0, 0, DroneMode::Attack),
                                           owner_locking(kTargetLock),
                                           ship_at(kTargetId, 200, 0),
                                           {DroneMode::Attack, 0.0F, 0.0F, true, true}},
                             BehaviourCase{"AttackHoldsFireOutOfRange",
                                           drone_at(2, -101, 0, 0, DroneMode::Attack),
                                           owner_locking(kTargetLock),
                                           ship_at(kTargetId, 200, 0),
                                           {DroneMode::Attack, 0.0F, 1.0F, false, true}},
                             BehaviourCase{"AttackHoldsFireOutOfCone",
                                           drone_at(2, 0, 0, 0.25F, DroneMode::Attack),
                                           owner_locking(kTargetLock),
                                           ship_at(kTargetId, 200, 0),
                                           {DroneMode::Attack, -0.5F, 1.0F, false, true}},
                             BehaviourCase{"ReturnArrivesWithin50",
                                           drone_at(2, 40, -49, 0, DroneMode::Return),
                                           ship_at(kOwnerId, 0, 0),
                                           std::nullopt,
                                           {DroneMode::Escort, 1.0F, 1.0F, false, true}},
                             BehaviourCase{"ReturnKeepsGoing",
                                           drone_at(2, 40, -50, 1.5707964F, DroneMode::Return),
                                           ship_at(kOwnerId, 0, 0),
                                           std::nullopt,
                                           {DroneMode::Return, 0.0F, 1.0F, false, true}},
                             // Heading errors toward a slot straight ahead along +x.
                             BehaviourCase{"DeadZone",
                                           drone_at(2, -1000, 0, -0.01F, DroneMode::Return),
                                           ship_at(kOwnerId, 0, 0),
                                           std::nullopt,
                                           {DroneMode::Return, 0.0F, 1.0F, false, true}},
                             BehaviourCase{"ProportionalTurn",
                                           drone_at(2, -1000, 0, -0.3F, DroneMode::Return),
                                           ship_at(kOwnerId, 0, 0),
                                           std::nullopt,
                                           {DroneMode::Return, 0.6F, 1.0F, false, true}},
                             BehaviourCase{"ClampedTurn",
                                           drone_at(2, -1000, 0, 0.8F, DroneMode::Return),
                                           ship_at(kOwnerId, 0, 0),
                                           std::nullopt,
                                           {DroneMode::Return, -1.0F, 1.0F, false, true}},
                             // Slot behind the drone: the error wraps the short way round.
                             BehaviourCase{"ErrorWrapsTheShortWay",
                                           drone_at(2, 1000, 1, 3.0F, DroneMode::Return),
                                           ship_at(kOwnerId, 0, 0),
                                           std::nullopt,
                                           {DroneMode::Return, 2.0F * (std::atan2(-1.0F, -960.0F) - 3.0F + kTwoPi),
                                            1.0F, false, true}}),
                         cases::case_name);

TEST(DroneAiTest, OrbitAdvancesAndSlotsStaySpreadEvenly) {
  // Three drones on the owner, each facing where its slot should be (orbit
  // 6.0 + 1.8 * 0.5 wraps to 0.6168): none of them needs to turn.
  const float orbit = 6.0F + 0.9F - kTwoPi;
  std::vector<Ship> ships = {ship_at(kOwnerId, 0, 0)};
  for (std::uint8_t slot = 0; slot < 3; ++slot) {
    Ship drone = drone_at(10 + slot, 0, 0, 0, DroneMode::Escort);
    drone.drone_orbit = 6.0F;
    drone.drone_slot = slot;
    drone.drone_count = 3;
    // Slots are a third of a turn apart. The third one points to 0.6168 + 4.1888 = 4.8056, which
    // the atan2 below folds to -1.4776, the same direction within half a turn of zero.
    const float toward = orbit + static_cast<float>(slot) * kTwoPi / 3.0F;
    drone.heading = std::atan2(std::sin(toward), std::cos(toward));
    ships.push_back(drone);
  }
  drone_behaviour(ships, small_registry(), kOwnerId, 0.5F);
  for (std::size_t i = 1; i < ships.size(); ++i) {
    EXPECT_NEAR(ships[i].drone_orbit, orbit, 1e-5) << i;
    // Exact zero is possible despite rounding in the heading, because tiny errors fall in the dead
    // zone.
    EXPECT_EQ(ships[i].input.turn, 0.0F) << i;
    EXPECT_EQ(ships[i].input.thrust, 1.0F) << i;  // the ring radius 40 is beyond 30
  }
}

struct DisabledCase : cases::NamedCase {
  float distance;
  float timer;
  bool survives;
  DroneMode mode;
};

class DisabledDroneTest : public testing::TestWithParam<DisabledCase> {};

// The owner holds a lock on a live target, so an undisabled drone in Attack mode would steer and
// thrust. Empty input afterwards shows that being disabled takes precedence over the mode.
TEST_P(DisabledDroneTest, DriftsOrIsLost) {
  const DisabledCase& c = GetParam();
  Ship drone = drone_at(2, c.distance, 0, 0, DroneMode::Attack);
  drone.disabled_timer = c.timer;
  drone.drone_orbit = 1.0F;
  drone.input = stale_input();
  std::vector<Ship> ships = {owner_locking(kTargetLock), drone, ship_at(kTargetId, 100, 0)};

  drone_behaviour(ships, small_registry(), std::nullopt, 0.25F);

  const Ship& after = ships[1];
  EXPECT_EQ(after.is_dead(), !c.survives);
  // A surviving drone keeps orbiting while disabled: 1.8 * 0.25 adds 0.45 to the initial 1.0. A
  // lost one is marked dead with its orbit unchanged.
  EXPECT_NEAR(after.drone_orbit, c.survives ? 1.45F : 1.0F, 1e-6);
  EXPECT_EQ(after.drone_mode, c.mode);
  EXPECT_EQ(after.input, ShipInput{});
  EXPECT_EQ(after.disabled_timer, c.timer);  // the ship step counts it down
}

// With a step of 0.25, a timer of 0.25 runs out within this frame and the drone switches to
// Return, while a timer of 1 keeps its mode. Exactly 1000 from the owner still survives. The lost
// drone also has an expiring timer but stays in Attack, so the loss is decided before the mode
// change.
INSTANTIATE_TEST_SUITE_P(Cases, DisabledDroneTest,
                         testing::Values(DisabledCase{"NearKeepsMode", 900.0F, 1.0F, true, DroneMode::Attack},
                                         DisabledCase{"NearReturnsWhenTimerEnds", 900.0F, 0.25F, true,
                                                      DroneMode::Return},
                                         DisabledCase{"AtLeashSurvives", 1000.0F, 1.0F, true, DroneMode::Attack},
                                         DisabledCase{"FarIsLost", 1100.0F, 0.25F, false, DroneMode::Attack}),
                         cases::case_name);

// Each drone lacks just one thing: the orphan has a known definition but owner 99 isn't in the
// fleet, and the other has its owner but no definition. The nonzero step and orbit would expose
// even an orbit advance, since whole ships are compared.
TEST(DroneAiTest, DronesWithoutOwnerOrDefinitionAreLeftAlone) {
  Ship orphan = drone_at(2, 40, -25, 0, DroneMode::Return);
  orphan.controller = ShipController::Drone{99};
  Ship unknown_def = drone_at(3, 40, -25, 0, DroneMode::Return);
  unknown_def.ship_def_id = "no_such_ship";
  std::vector<Ship> ships = {ship_at(kOwnerId, 0, 0), orphan, unknown_def};
  for (Ship& ship : ships) {
    ship.input = stale_input();
    ship.drone_orbit = 1.0F;
  }
  const std::vector<Ship> before = ships;

  drone_behaviour(ships, small_registry(), std::nullopt, 0.5F);

  EXPECT_EQ(ships, before);
}

TEST(DroneAiTest, UpdateSteersOnlyTheLocalPlayersLiveDrones) {
  Ship other_owner = ship_at(8, 500, 500);
  Ship mine = drone_at(2, 40, -25, 0, DroneMode::Escort);
  // Placed relative to its own owner exactly as mine is to ours, 25 from its slot, so it would be
  // steered the same way if the owner filter let it through.
  Ship theirs = drone_at(3, 540, 475, 0, DroneMode::Escort);
  theirs.controller = ShipController::Drone{8};
  Ship wrecked = drone_at(4, 40, -25, 0, DroneMode::Escort);
  wrecked.structure = 0.0F;
  std::vector<Ship> ships = {ship_at(kOwnerId, 0, 0), other_owner, mine, theirs, wrecked};
  for (Ship& ship : ships) ship.input = stale_input();
  const std::vector<Ship> before = ships;

  // Without a local player nothing is updated, not even the orbit. This is the opposite of
  // drone_behaviour, where an empty owner means drones of every owner.
  update_drones(ships, small_registry(), std::nullopt, 0.5F);
  EXPECT_EQ(ships, before);

  // The step of 0 keeps the slot at (40, 0), so the result equals the near-slot escort case: full
  // turn, no thrust.
  update_drones(ships, small_registry(), kOwnerId, 0.0F);
  EXPECT_EQ(ships[2].input.turn, 1.0F);
  EXPECT_EQ(ships[2].input.thrust, 0.0F);
  for (std::size_t i : {0, 1, 3, 4}) EXPECT_EQ(ships[i], before[i]) << i;
}

TEST(DroneAiTest, ListsLiveDronesOfTheRange) {
  Ship foreign = drone_at(3, 0, 0, 0, DroneMode::Escort);
  foreign.controller = ShipController::Drone{8};
  const std::vector<Ship> ships = {ship_at(kOwnerId, 0, 0), drone_at(2, 0, 0, 0, DroneMode::Escort), foreign,
                                   dead(drone_at(4, 0, 0, 0, DroneMode::Escort)),
                                   drone_at(5, 0, 0, 0, DroneMode::Escort)};
  using List = std::vector<ListedDrone>;
  // Each entry pairs an index into the whole vector with the owner's id. The owner's ship at 0 is
  // no drone and the one at 3 is dead, so both are left out.
  EXPECT_EQ(list_drones(ships, 0, ships.size(), std::nullopt), (List{{1, kOwnerId}, {2, 8}, {4, kOwnerId}}));
  EXPECT_EQ(list_drones(ships, 0, ships.size(), kOwnerId), (List{{1, kOwnerId}, {4, kOwnerId}}));
  // The range is half open and indices are not rebased to its start: 2 to 4 looks at ships 2 and 3
  // and reports 2.
  EXPECT_EQ(list_drones(ships, 2, 4, std::nullopt), (List{{2, 8}}));
  // An end beyond the vector is cut to its size, so 1000 behaves like 5. The reversed range on the
  // next line gives an empty list.
  EXPECT_EQ(list_drones(ships, 4, 1000, std::nullopt), (List{{4, kOwnerId}}));
  EXPECT_EQ(list_drones(ships, 3, 2, std::nullopt), List{});
}

}  // namespace
}  // namespace kest::core
