/*
 * Tests the records of the game state without running a tick: ships built from a loadout and put
 * back into play, the ids they hand out, projectile kinds, one-byte codes, and the lookups and
 * removals of GameState and PlayerEntry. The ship tests share one pipeline: loadout() describes a
 * fitting, Ship::from_loadout builds it against the shared registry, and worn_ship() then disturbs
 * the result so that reset_at has something to undo. A reset ship is compared whole with a freshly
 * built one plus the fields that have to survive. Where random draws are involved, the thread's
 * generator is seeded first and the draws are repeated by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/def/loadout.h"
#include "core/def/registry.h"
#include "core/platform/random.h"
#include "core/state/game_state.h"
#include "core/state/one_byte_code.h"
#include "core/state/ship.h"
#include "core/util/fatal.h"

namespace kest::core {
namespace {

const DefRegistry& registry() {
  // Built on the first call and shared by the tests of this file; being const, it cannot carry a
  // change from one test into another.
  static const DefRegistry defs;
  return defs;
}

ShipLoadout loadout(std::string hull, std::vector<std::string> guns, std::vector<SlotData> missiles = {},
                    std::vector<SlotData> specials = {}) {
  ShipLoadout l;
  l.ship_def_id = std::move(hull);
  l.shield_id = "shield1";
  l.capacitor_id = "capacitor1";
  // Names no definition on purpose. Building a ship still succeeds and carries the id along, while
  // an unknown hull or special is fatal.
  l.generator_id = "not_looked_up";
  l.guns = std::move(guns);
  l.missiles = std::move(missiles);
  l.specials = std::move(specials);
  return l;
}

// Reduces slots to their ids, so that the fitting cases need not repeat mount offsets and timers.
std::vector<std::string> gun_ids(const std::vector<GunSlot>& slots) {
  std::vector<std::string> ids;
  for (const auto& slot : slots) ids.push_back(slot.def_id);
  return ids;
}

struct GunFitCase {
  std::string hull;
  // May be shorter or longer than the hull's list of mounts; expected has one entry per mount
  // either way.
  std::vector<std::string> fitted;
  std::vector<std::string> expected;
};

// The hull decides the number of guns, not the loadout. One gun on the three mounts of
// human_frigate gives ion_blast, laser, laser; three guns on the two mounts of human_scout lose
// the third; missile_destroyer has no gun mounts, so its fitted gun vanishes.
TEST(ShipFromLoadout, OneGunSlotPerMountWithLaserForMissingGuns) {
  const GunFitCase cases[] = {
      {"human_frigate", {"ion_blast"}, {"ion_blast", "laser", "laser"}},
      {"human_frigate", {"", "mass_driver"}, {"laser", "mass_driver", "laser"}},
      {"human_scout", {"mass_driver", "ion_blast", "ion_blast"}, {"mass_driver", "ion_blast"}},
      {"missile_destroyer", {"ion_blast"}, {}},
  };
  for (const auto& c : cases) {
    const Ship ship = Ship::from_loadout(1, ShipOrigin::Local, "a", 1, loadout(c.hull, c.fitted), registry(), 0, 0);
    EXPECT_EQ(gun_ids(ship.guns), c.expected) << c.hull;
  }
}

TEST(ShipFromLoadout, BuildsAFullShipAtRest) {
  // The two specials differ in their charges: flare1 asks for 0 and comes out with 999, cloak1
  // asks for 3 and keeps 3. In the expected slots the number appears twice, as the current and the
  // full count.
  ShipLoadout fit = loadout("human_freighter", {"mass_driver"}, {{"seek1", 4}}, {{"flare1", 0}, {"cloak1", 3}});
  fit.turrets = {""};
  const Ship ship = Ship::from_loadout(42, ShipOrigin::Remote, "Vega", 3, fit, registry(), 100.5f, -7.0f);

  EXPECT_EQ(ship.id, 42u);
  EXPECT_EQ(ship.origin, ShipOrigin::Remote);
  EXPECT_EQ(ship.name, "Vega");
  EXPECT_EQ(ship.team, 3);
  EXPECT_EQ(ship.generator_id, "not_looked_up");
  EXPECT_EQ(ship.x, 100.5f);
  EXPECT_EQ(ship.y, -7.0f);
  EXPECT_EQ(ship.heading, 0.0f);
  EXPECT_EQ(ship.speed, 0.0f);
  EXPECT_EQ(ship.shield, registry().get_shield("shield1").capacity);
  EXPECT_EQ(ship.structure, registry().get_ship("human_freighter").max_structure);
  EXPECT_EQ(ship.energy, 200.0f);

  EXPECT_EQ(ship.guns[0], (GunSlot{"mass_driver", -8.0f, -14.0f, 0.0f, 0.0f}));
  EXPECT_EQ(ship.guns[1], (GunSlot{"laser", 8.0f, -14.0f, 0.0f, 0.0f}));
  EXPECT_EQ(ship.turrets, (std::vector<GunSlot>{{"laser", -2.0f, 0.0f, 0.0f, 0.0f}}));
  EXPECT_EQ(ship.missile_banks, (std::vector<MissileBank>{{"seek1", 4, 0.0f, 0.0f}}));
  EXPECT_EQ(ship.specials, (std::vector<SpecialSlot>{{"flare1", SpecialKind::Flare, 999, 999, 999.0f, 0.0f},
                                                     {"cloak1", SpecialKind::Cloak, 3, 3, 999.0f, 0.0f}}));

  // A newly built ship has the default AI state, with timer 3 and sign 1. Building draws nothing
  // at random; the draws belong to reset_at.
  EXPECT_EQ(ship.ai, AiState{});
  EXPECT_EQ(ship.ai.ai_timer, 3.0f);
  EXPECT_EQ(ship.ai.ai_sign, 1.0f);
  EXPECT_TRUE(std::holds_alternative<ShipController::Player>(ship.controller));
  EXPECT_EQ(ship.drone_mode, DroneMode::Escort);
  EXPECT_EQ(ship.drone_count, 1);
  EXPECT_EQ(ship.input, ShipInput{});
  // These are optionals, so the test asks whether a value is held, not whether it is zero: a
  // cloak_slot holding index 0 would count as set and fail here.
  EXPECT_FALSE(ship.cloak_slot || ship.target_id || ship.drone_owner || ship.last_attacker);
  EXPECT_EQ(ship.shot_counter, 0u);
}

TEST(ShipFromLoadout, UnknownDefinitionIsFatal) {
  const ShipLoadout bad_special = loadout("human_scout", {}, {}, {{"no_such_device", 1}});
  const ShipLoadout bad_hull = loadout("no_such_ship", {});
  for (const auto& fit : {bad_special, bad_hull}) {
    try {
      // Reached past only if no error is thrown, which the next line reports. An exception of
      // another type is not caught below and fails the test as well.
      Ship::from_loadout(1, ShipOrigin::Ai, "x", 0, fit, registry(), 0, 0);
      ADD_FAILURE() << "no fatal error";
    } catch (const FatalError& error) {
      EXPECT_STREQ(error.what(), "Invalid definition ID.");
    }
  }
}

// A ship in the middle of a fight: damaged, devices running, locked on,
// dead.
Ship worn_ship(const std::string& hull, std::size_t banks) {
  ShipLoadout fit = loadout(hull, {});
  // One round per bank is below what the hull grants (6 on human_scout), so a reset that left the
  // ammunition alone would show.
  fit.missiles.assign(banks, SlotData{"seek1", 1});
  fit.specials = {{"cloak1", 2}, {"detector1", 0}};
  Ship ship = Ship::from_loadout(7, ShipOrigin::Ai, "worn", 2, fit, registry(), 1, 2);
  ship.ai.state = ShipState::Dead;
  ship.structure = -50.0f;
  ship.shield = 0.0f;
  ship.energy = 1.0f;
  ship.speed = 80.0f;
  for (auto& gun : ship.guns) {
    gun.timer = 0.1f;
    gun.reload = 0.5f;
  }
  // Writes to the first bank, so callers must ask for at least one.
  ship.missile_banks[0].reload = 2.0f;
  // Leaves the cloak at 0 of 2 charges; the reset has to bring back the full count, not the
  // current one.
  ship.specials[0].charges = 0;
  ship.cloak_special_id = "cloak1";
  ship.cloak_active = ship.stealth_active = ship.detector_active = true;
  ship.rapid_missile_active = ship.drones_launched = ship.prev_fire_missile = true;
  ship.cloak_upkeep_timer = ship.cloak_duration = ship.cloak_upkeep_interval = 1.0f;
  ship.detector_upkeep_timer = ship.detector_upkeep_interval = 1.0f;
  ship.rapid_missile_upkeep_timer = ship.rapid_missile_upkeep_interval = 1.0f;
  ship.hardshield_timer = ship.disabled_timer = ship.weapons_disabled_timer = 1.0f;
  ship.invuln_timer = ship.attacker_timer = ship.respawn_timer = ship.drone_orbit = 1.0f;
  // Both indices, 0 and 1, lie inside the list of two specials fitted above. The slot tests rely
  // on that before they move them out of range.
  ship.cloak_slot = 0;
  ship.detector_slot = 1;
  ship.rapid_missile_slot = 1;
  ship.target_id = 99;
  ship.next_missile_bank = 1;
  ship.last_attacker = CombatId::Player{5};
  ship.drone_owner = CombatId::Player{6};
  ship.controller = ShipController::Drone{6};
  // Overdrive, the drone slot and count, the shot counter and the keys are among the fields a
  // reset keeps, as are the controller and drone owner above. The drone mode is not: Attack has to
  // fall back to Escort.
  ship.gun_overdrive = true;
  ship.drone_mode = DroneMode::Attack;
  ship.drone_slot = 2;
  ship.drone_count = 3;
  ship.shot_counter = 77;
  ship.keys = "K";
  ship.input.fire_gun = true;
  ship.input.aim = 1.0f;
  ship.ai.ai_target = CombatId::Ai{1};
  ship.ai.ai_counter = 9;
  return ship;
}

TEST(ShipResetAt, PutsAnyShipBackIntoPlayKeepingIdentityAndFitting) {
  Ship ship = worn_ship("human_scout", 2);
  const Ship before = ship;
  ship.reset_at(registry(), 300.0f, 400.0f, 1.5f);

  // The model is a new ship at the new position with full banks, and the lines below change only
  // what a reset does differently. A field set in worn_ship and not named there must return to its
  // newly built value.
  Ship expected =
      Ship::from_loadout(7, ShipOrigin::Ai, "worn", 2,
                         loadout("human_scout", {}, {{"seek1", 6}, {"seek1", 6}}, {{"cloak1", 2}, {"detector1", 0}}),
                         registry(), 300.0f, 400.0f);
  expected.heading = 1.5f;
  // A reset sets guns, banks and specials alike to 99, whereas a newly built ship has 0 on guns
  // and banks and 999 on specials.
  for (auto& slot : expected.guns) slot.timer = 99.0f;
  for (auto& bank : expected.missile_banks) bank.timer = 99.0f;
  for (auto& slot : expected.specials) slot.timer = 99.0f;
  expected.controller = before.controller;
  expected.drone_owner = before.drone_owner;
  expected.gun_overdrive = true;
  expected.drone_slot = 2;
  expected.drone_count = 3;
  expected.shot_counter = 77;
  expected.keys = "K";
  expected.generator_id = before.generator_id;
  // Copying the AI state takes it out of the whole-ship comparison, so its fields need the
  // separate checks that follow; a new AI field would need one too.
  expected.ai = ship.ai;  // drawn values, checked below

  EXPECT_EQ(ship, expected);
  EXPECT_EQ(ship.ai.state, ShipState::Active);
  EXPECT_FALSE(ship.ai.ai_target);
  EXPECT_EQ(ship.ai.ai_counter, 0u);
  EXPECT_EQ(ship.ai.home_x, 300.0f);
  EXPECT_EQ(ship.ai.home_y, 400.0f);
  // The timer is 3 + 3r and the scale 0.8 + 1.7r for a draw r from 0 up to but not including 1,
  // hence the closed lower and open upper bounds.
  EXPECT_GE(ship.ai.ai_timer, 3.0f);
  EXPECT_LT(ship.ai.ai_timer, 6.0f);
  EXPECT_GE(ship.ai.ai_scale, 0.8f);
  EXPECT_LT(ship.ai.ai_scale, 2.5f);
  EXPECT_TRUE(ship.ai.ai_sign == 1.0f || ship.ai.ai_sign == -1.0f);
}

// The share is the hull's capacity divided by the hull's own bank count, with the remainder
// dropped: 6 / 4 gives 1 and 50 / 4 gives 12. Dividing by the two banks fitted on
// missile_destroyer would give 25 instead.
TEST(ShipResetAt, EveryBankGetsTheHullsMissilesPerBank) {
  struct Case {
    std::string hull;
    std::size_t banks;
    std::uint32_t ammo;
  };
  const Case cases[] = {
      {"alkari_death_wing", 4, 1},   // capacity 6 over 4 banks
      {"missile_destroyer", 2, 12},  // 50 over 4 banks, whatever the fitted count
      {"drone", 1, 0},
  };
  for (const auto& c : cases) {
    Ship ship = worn_ship(c.hull, c.banks);
    ship.reset_at(registry(), 0, 0, 0);
    // The loop below would pass without checking anything if the reset had dropped the banks.
    ASSERT_EQ(ship.missile_banks.size(), c.banks);
    for (const auto& bank : ship.missile_banks) EXPECT_EQ(bank.ammo, c.ammo) << c.hull;
  }
}

TEST(ShipResetAt, DrawsTimerThenSignThenScale) {
  Ship ship = worn_ship("human_scout", 1);
  // Takes the three draws by hand in the expected order, then seeds again so that reset_at sees
  // the same sequence. A swapped or additional draw would shift the later values and fail the
  // exact comparisons. With r1 and r2 both 0.5, timer and scale would be 4.5 and 1.65.
  seed_thread_random(2024);
  const float r1 = random_unit();
  // The sign uses the lowest bit of a whole 64-bit draw: odd is positive.
  const bool positive = (random_u64() & 1) != 0;
  const float r2 = random_unit();

  seed_thread_random(2024);
  ship.reset_at(registry(), 0, 0, 0);
  EXPECT_EQ(ship.ai.ai_timer, 3.0f + 3.0f * r1);
  EXPECT_EQ(ship.ai.ai_sign, positive ? 1.0f : -1.0f);
  EXPECT_EQ(ship.ai.ai_scale, 0.8f + 1.7f * r2);
}

TEST(ShipSlots, HeldIndicesOutsideTheSpecialsAreNoSlot) {
  Ship ship = worn_ship("human_scout", 1);  // two specials
  EXPECT_EQ(ship.cloak_special(), &ship.specials[0]);
  EXPECT_EQ(ship.detector_special(), &ship.specials[1]);
  // The first index past the two specials, followed by the largest 32-bit value: both must give a
  // null pointer rather than an element outside the list.
  ship.cloak_slot = 2;
  ship.detector_slot = 0xFFFFFFFFu;
  ship.rapid_missile_slot = std::nullopt;
  EXPECT_EQ(ship.cloak_special(), nullptr);
  EXPECT_EQ(ship.detector_special(), nullptr);
  EXPECT_EQ(ship.rapid_missile_special(), nullptr);
  // Index 0 was valid before, so the bound has to be checked against the list as it is at the
  // call. The const view exercises the const overload.
  ship.specials.clear();
  ship.cloak_slot = 0;
  EXPECT_EQ(std::as_const(ship).cloak_special(), nullptr);
}

TEST(ShipIds, CombatIdFollowsOriginAndShotsTakeTheCounter) {
  Ship ship;
  ship.id = 9;
  ship.origin = ShipOrigin::Local;
  EXPECT_EQ(ship.combat_id(), CombatId::Player{9});
  ship.origin = ShipOrigin::Remote;
  EXPECT_EQ(ship.combat_id(), CombatId::Player{9});
  ship.origin = ShipOrigin::Ai;
  EXPECT_EQ(ship.combat_id(), CombatId::Ai{9});

  // The id takes the counter's value before the increment, and the 32-bit counter wraps:
  // 0xFFFFFFFF is handed out, then 0, leaving 1. The owner is written as Player even though the
  // ship's origin is Ai at this point.
  ship.shot_counter = 0xFFFFFFFFu;
  EXPECT_EQ(ship.take_fire_id(), (FireId{BaseOwner::Player{9}, 0xFFFFFFFFu}));
  EXPECT_EQ(ship.take_fire_id(), (FireId{BaseOwner::Player{9}, 0}));
  EXPECT_EQ(ship.shot_counter, 1u);
}

// Moving a projectile's kind onto another, each kind onto each, leaves the
// moved value: the gun onto gun case is not sent through the variant.
TEST(ProjectileKindMove, EachKindMovedOntoEachKeepsTheMovedValue) {
  const std::vector<ProjectileKind> kinds = {
      ProjectileKind::Gun{},
      ProjectileKind::Missile{CombatId{CombatId::Ai{9}}, 1.5f},
      ProjectileKind::Mine{true, 0.25f},
      ProjectileKind::Flare{0.5f, 2.0f, 1.0f},
      ProjectileKind::Pulsar{3.0f, 4.0f, 5.0f, {CombatId{CombatId::Player{7}}, CombatId{CombatId::Ai{8}}}},
  };
  for (const ProjectileKind& from : kinds) {
    for (const ProjectileKind& onto : kinds) {
      // Fresh copies for each of the 25 pairs, because moving out of the list itself would spoil
      // the value compared against and the later rounds.
      ProjectileKind moved = from;
      ProjectileKind target = onto;
      target = std::move(moved);
      EXPECT_EQ(target, from) << "kind " << from.index() << " onto kind " << onto.index();
    }
  }
}

// Each pair of checks takes the last valid index and the one after it, so appending a code to one
// of these enums moves the boundary and needs a change here.
TEST(OneByteCodes, IndicesBeyondTheLastCodeAreRejected) {
  EXPECT_EQ(one_byte_code_from_index<ShipOrigin>(2), ShipOrigin::Ai);
  EXPECT_FALSE(one_byte_code_from_index<ShipOrigin>(3));
  EXPECT_EQ(one_byte_code_from_index<ShipState>(3), ShipState::Dead);
  EXPECT_FALSE(one_byte_code_from_index<ShipState>(4));
  EXPECT_EQ(one_byte_code_from_index<DroneMode>(2), DroneMode::Return);
  EXPECT_FALSE(one_byte_code_from_index<DroneMode>(3));
}

std::vector<std::uint64_t> ship_ids(const GameState& state) {
  std::vector<std::uint64_t> ids;
  for (const auto& ship : state.ships) ids.push_back(ship.id);
  return ids;
}

GameState three_ships() {
  GameState state;
  for (std::uint64_t id : {1, 2, 3}) {
    Ship ship;
    ship.id = id;
    state.ships.push_back(ship);
  }
  return state;
}

// Removal fills the gap with the last ship instead of shifting the rest: taking 1 out of 1, 2, 3
// leaves 3, 2. List order and indices held across a removal are therefore not stable. An unknown
// id leaves the list untouched.
TEST(GameStateRemoveShip, LastShipMovesIntoTheGap) {
  struct Case {
    std::uint64_t removed;
    std::vector<std::uint64_t> left;
  };
  const Case cases[] = {{1, {3, 2}}, {2, {1, 3}}, {3, {1, 2}}};
  for (const auto& c : cases) {
    GameState state = three_ships();
    const auto removed = state.remove_ship(c.removed);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->id, c.removed);
    EXPECT_EQ(ship_ids(state), c.left);
  }
  GameState state = three_ships();
  EXPECT_FALSE(state.remove_ship(4));
  EXPECT_EQ(ship_ids(state), (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST(GameStateLookups, FirstMatchInListOrder) {
  GameState state = three_ships();
  state.ships[2].id = 1;
  state.ships[2].name = "second one";
  ASSERT_NE(state.ship_by_id(1), nullptr);
  EXPECT_EQ(state.ship_by_id(1), &state.ships[0]);
  EXPECT_EQ(state.ship_by_id(5), nullptr);

  // A station's id pairs an owner with a number, and the lookup compares the number alone. Both
  // stations here carry 4 under different owners, so the first in the list wins.
  Station a;
  a.id = {BaseOwner::Player{1}, 4};
  Station b;
  b.id = {BaseOwner::Zone{2}, 4};
  state.stations = {a, b};
  EXPECT_EQ(state.station_by_id(4), &state.stations[0]);
  EXPECT_EQ(state.station_by_id(5), nullptr);
  EXPECT_EQ(std::as_const(state).station_by_id(4), &state.stations[0]);
}

TEST(GameStatePlayers, LookupAndRemoval) {
  GameState state;
  state.players[8] = PlayerEntry::with_id(8);
  state.players[8].name = "Ann";
  ASSERT_NE(state.player_by_id(8), nullptr);
  EXPECT_EQ(state.player_by_id(8)->name, "Ann");
  EXPECT_EQ(state.player_by_id(9), nullptr);
  EXPECT_FALSE(state.remove_player(9));
  // Removal hands the entry back, so the caller can still read the name after the map has let go
  // of it.
  const auto removed = state.remove_player(8);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->name, "Ann");
  EXPECT_TRUE(state.players.empty());
}

TEST(PlayerEntry, NewEntryCarriesOnlyItsId) {
  const PlayerEntry entry = PlayerEntry::with_id(12);
  PlayerEntry expected;
  expected.id = 12;
  EXPECT_EQ(entry, expected);
  EXPECT_EQ(entry.tracker_stats(), TrackerStats{});
  EXPECT_FALSE(entry.squad_name || entry.email || entry.last_zone);

  PlayerEntry changed = entry;
  // The statistics are not stored apart: setting them writes the entry's own fields, the first
  // into score and the fourth into deaths, and reading gathers them again.
  changed.set_tracker_stats({1, 2, 3, 4});
  EXPECT_EQ(changed.score, 1);
  EXPECT_EQ(changed.deaths, 4);
  EXPECT_EQ(changed.tracker_stats(), (TrackerStats{1, 2, 3, 4}));
}

// The inventory's keys are the server's choice: each map hashes them from a
// seed of its own, so no key list made in advance crowds one bucket, and
// entries filled apart still compare equal.
TEST(PlayerEntry, ModuleInventoryHashesTheServersKeysFromASeedOfItsOwn) {
  PlayerEntry a = PlayerEntry::with_id(1);
  PlayerEntry b = PlayerEntry::with_id(1);
  EXPECT_NE(a.module_inventory.hash_function()("gun"), b.module_inventory.hash_function()("gun"));
  // The same contents go in with the keys in opposite order, so equality can rest neither on
  // insertion order nor on bucket order. The lists under a key do count repeats, as the added
  // second laser shows.
  a.module_inventory = {{"gun", {"laser"}}, {"shield", {"shield1", "shield2"}}};
  b.module_inventory = {{"shield", {"shield1", "shield2"}}, {"gun", {"laser"}}};
  EXPECT_EQ(a, b);
  b.module_inventory["gun"].push_back("laser");
  EXPECT_NE(a, b);
}

TEST(GameStateNew, EmptyWithCountersAtZeroAndDeepCopies) {
  GameState state;
  EXPECT_TRUE(state.players.empty() && state.ships.empty() && state.projectiles.empty() && state.stations.empty() &&
              state.position_buffers.empty() && state.debris.empty() && state.id_map.empty());
  EXPECT_EQ(state.next_debris_id + state.tick_count + state.time_ms, 0u);

  GameState filled = three_ships();
  GameState copy = filled;
  copy.ships[0].name = "changed";
  EXPECT_EQ(filled.ships[0].name, "");
}

}  // namespace
}  // namespace kest::core

// Maps built apart have different hash seeds; equal contents must still
// compare equal, or whole-state comparisons (determinism checks, snapshot
// round trips) report false differences.
TEST(SeededMaps, EqualContentsCompareEqualAcrossSeeds) {
  // Every run builds two new maps, so many pairs of seeds are tried; a comparison that depends on
  // bucket order could pass a single run by luck.
  for (int run = 0; run < 50; ++run) {
    kest::core::Station a;
    kest::core::Station b;
    for (std::uint64_t attacker = 1; attacker <= 5; ++attacker) {
      a.aggro[attacker] = {static_cast<std::uint32_t>(attacker), 0.5f};
    }
    // Counts down in an unsigned type, which ends properly because 0 already fails the condition,
    // before any wrap.
    for (std::uint64_t attacker = 5; attacker >= 1; --attacker) {
      b.aggro[attacker] = {static_cast<std::uint32_t>(attacker), 0.5f};
    }
    ASSERT_EQ(a, b);
    b.aggro[3].hits = 9;
    ASSERT_NE(a, b);
  }
}
