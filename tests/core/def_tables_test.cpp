// The compiled-in definition tables: counts, sample rows typed from the
// tables, the tables' own invariants and every reference between them.

#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "core/def/registry.h"
#include "def_test_support.h"

namespace kest::core {
namespace {

// The sizes count distinct ids, because each kind is held in a map keyed by id. Adding or removing
// a row therefore means changing its number here as well. The u suffix keeps both sides of each
// comparison unsigned, since gtest compares through a template and a plain 26 would mix signed
// with unsigned.
TEST(DefTables, EveryKindHoldsItsRowCount) {
  const DefRegistry& r = registry();
  EXPECT_EQ(r.iter_ships().size(), 26u);
  EXPECT_EQ(r.iter_guns().size(), 12u);
  EXPECT_EQ(r.iter_missiles().size(), 18u);
  EXPECT_EQ(r.iter_shields().size(), 9u);
  EXPECT_EQ(r.iter_capacitors().size(), 10u);
  EXPECT_EQ(r.iter_generators().size(), 11u);
  EXPECT_EQ(r.iter_specials().size(), 35u);
  EXPECT_EQ(r.iter_trade_goods().size(), 7u);
  // Squad bases are probed one id at a time instead of being counted. Streaming the id into the
  // expectation shows which of the five lookups returned null.
  for (const char* id : {"squad_base1", "squad_base2", "squad_base3", "starbase", "team_base"}) {
    EXPECT_NE(r.find_squad_base(id), nullptr) << id;
  }
}

// The row tests below fetch a record by the id written inside the expected record, so they depend
// on map key and id being the same string. A mismatch here would make those tests compare against
// the wrong row or find none.
TEST(DefTables, EveryKeyIsItsRecordsId) {
  // A generic lambda lets one loop serve all the maps, whose record types share nothing this check
  // needs except an id member.
  const auto check = [](const auto& map) {
    for (const auto& [key, def] : map) EXPECT_EQ(key, def.id);
  };
  const DefRegistry& r = registry();
  check(r.iter_ships());
  check(r.iter_guns());
  check(r.iter_missiles());
  check(r.iter_shields());
  check(r.iter_capacitors());
  check(r.iter_generators());
  check(r.iter_specials());
  check(r.iter_trade_goods());
}

// Six of the twelve guns are typed out in full and compared as whole records, so a change to any
// compared field of a sampled row must be repeated here. Designated initializers keep each number
// next to its field name, and a field left out would take its default value instead of being
// skipped. Fractions such as 0.4f can be compared exactly because the same decimal always rounds
// to the same float.
TEST(DefTables, GunRowsMatchTheTable) {
  const std::vector<GunDef> expected = {
      {.id = "laser",
       .name = "Laser",
       .cost = 750,
       .effect = Effect::Damage{300, 180, 0, 0},
       .energy_per_shot = 20,
       .lifetime = 2,
       .reload = 0.25f,
       .speed = 120,
       .radius = 2.4f,
       .tier = 0},
      {.id = "mass_driver",
       .name = "Mass Driver",
       .cost = 23500,
       .effect = Effect::Damage{550, 375, 50, 0},
       .energy_per_shot = 46,
       .lifetime = 3,
       .reload = 0.4f,
       .speed = 100,
       .radius = 2,
       .tier = 2},
      {.id = "phasor",
       .name = "Phasor",
       .cost = 295000,
       .effect = Effect::Damage{1300, 250, 350, 0},
       .energy_per_shot = 90,
       .lifetime = 3.5f,
       .reload = 0.6f,
       .speed = 100,
       .radius = 3.2f,
       .tier = 6},
      {.id = "ion_pulse",
       .name = "Ion Pulse",
       .cost = 610000,
       .effect = Effect::Damage{2500, 2550, 1450, 0},
       .energy_per_shot = 224,
       .lifetime = 4.5f,
       .reload = 1.1f,
       .speed = 80,
       .radius = 4,
       .tier = 8},
      {.id = "mauler",
       .name = "Mauler",
       .cost = 2217000,
       .effect = Effect::Damage{7900, 3950, 1250, 0},
       .energy_per_shot = 363,
       .lifetime = 4,
       .reload = 1.7f,
       .speed = 63,
       .radius = 4,
       .tier = 10},
      {.id = "vulcan_laser",
       .name = "DEV Vulcan Laser",
       .cost = 0,
       .effect = Effect::Damage{550, 375, 50, 0},
       .energy_per_shot = 1,
       .lifetime = 3,
       .reload = 0.05f,
       .speed = 100,
       .radius = 2,
       .tier = 11},
  };
  // The record is looked up by the expected row's own id, so the order of the list doesn't matter
  // and a row can be added without touching the loop.
  for (const GunDef& def : expected) EXPECT_EQ(registry().get_gun(def.id), def) << def.id;
}

// Five of the eighteen missiles are sampled, covering straight and homing flight as well as the
// Damage, Emp and Disrupt effects. Turn rates are stored in radians per second: 0.7853982 is 45
// degrees and 0.9250245 is 53 degrees. The next test derives the same values from whole degrees,
// so a changed rate has to be updated in both places.
TEST(DefTables, MissileRowsMatchTheTable) {
  const std::vector<MissileDef> expected = {
      {.id = "torp1",
       .name = "Torp I",
       .cost = 500,
       .effect = Effect::Damage{0, 0, 0, 1250},
       .speed = 120,
       .turn_rate = 0,
       .lifetime = 8,
       .reload = 3,
       .radius = 2.4f,
       .homing = 0},
      {.id = "mirv3",
       .name = "Mirv III",
       .cost = 5500,
       .effect = Effect::Damage{0, 0, 0, 6500},
       .speed = 70,
       .turn_rate = 0,
       .lifetime = 9,
       .reload = 7.5f,
       .radius = 2,
       .homing = 0},
      {.id = "seek_st",
       .name = "Seek ST",
       .cost = 7000,
       .effect = Effect::Damage{0, 0, 0, 3500},
       .speed = 55,
       .turn_rate = 0.7853982f,
       .lifetime = 10,
       .reload = 9,
       .radius = 4,
       .homing = 1},
      {.id = "emp3",
       .name = "EMP III",
       .cost = 8000,
       .effect = Effect::Emp{10},
       .speed = 50,
       .turn_rate = 0.9250245f,
       .lifetime = 10,
       .reload = 9,
       .radius = 3.2f,
       .homing = 1},
      {.id = "disrupter3",
       .name = "Disrupter III",
       .cost = 20000,
       .effect = Effect::Disrupt{5.5f},
       .speed = 45,
       .turn_rate = 0.7853982f,
       .lifetime = 10,
       .reload = 15,
       .radius = 4.8f,
       .homing = 1},
  };
  for (const MissileDef& def : expected) EXPECT_EQ(registry().get_missile(def.id), def) << def.id;
}

TEST(DefTables, WeaponEffectsAndTurnRates) {
  // The effect is a variant, so this checks which alternative is held and leaves the numbers
  // inside to the row test. A gun given an Emp or Disrupt effect would fail here even if it isn't
  // one of the sampled rows.
  for (const auto& [id, def] : registry().iter_guns()) {
    EXPECT_TRUE(std::holds_alternative<Effect::Damage>(def.effect)) << id;
  }
  // Homing missiles turn at whole degrees per second; straight ones not at all.
  const std::vector<std::pair<std::string, int>> degrees = {
      {"seek1", 65},   {"emp1", 65},       {"seek2", 55}, {"disrupter1", 55}, {"seek3", 35},
      {"seek_st", 45}, {"disrupter3", 45}, {"emp2", 60},  {"emp3", 53},       {"disrupter2", 50}};
  // Adding up the 0 or 1 flags counts the homing missiles. The ten listed ids are each required to
  // have flag 1 further down, so a total of ten means the list is complete: an eleventh homing
  // missile would raise the sum to 11 and fail, even though its id is not in the list.
  std::size_t homing = 0;
  for (const auto& [id, def] : registry().iter_missiles()) {
    if (def.homing == 0) {
      EXPECT_EQ(def.turn_rate, 0.0f) << id;
    }
    homing += def.homing;
  }
  EXPECT_EQ(homing, degrees.size());
  for (const auto& [id, deg] : degrees) {
    // The angle is computed in double and narrowed to float once, at the end, which is what makes
    // exact equality workable. For 45 degrees the double is 0.78539816..., which narrows to the
    // stored 0.7853982f. Doing the arithmetic in float could round at each step and miss the table
    // value by the last bit.
    EXPECT_EQ(registry().get_missile(id).turn_rate, static_cast<float>(deg * std::numbers::pi / 180.0)) << id;
    EXPECT_EQ(registry().get_missile(id).homing, 1) << id;
  }
  // Wrapping the expected alternative in Effect gives both sides the same type, so the comparison
  // covers the kind of effect as well as its number.
  EXPECT_EQ(registry().get_missile("emp1").effect, Effect(Effect::Emp{3}));
  EXPECT_EQ(registry().get_missile("disrupter2").effect, Effect(Effect::Disrupt{4}));
}

// Each module kind is sampled at its first row, one in between and its last row, for example
// shield1, shield5 and shield9 of nine. The tier is always one less than the number in the id, so
// generator11 has tier 10. The rows between the samples are covered by the ordering test that
// follows.
TEST(DefTables, ModuleRowsMatchTheTables) {
  // The extra parentheses around the expected record are required. The preprocessor doesn't treat
  // braces as grouping, so the commas between the initializers would otherwise split the record
  // into several macro arguments and the line would not compile.
  EXPECT_EQ(registry().get_shield("shield1"), (ShieldDef{.id = "shield1",
                                                         .name = "Shield I",
                                                         .cost = 750,
                                                         .capacity = 1000,
                                                         .regen_per_second = 50,
                                                         .regen_cost_per_second = 10,
                                                         .upkeep_per_second = 10,
                                                         .tier = 0}));
  EXPECT_EQ(registry().get_shield("shield5"), (ShieldDef{.id = "shield5",
                                                         .name = "Shield V",
                                                         .cost = 140995,
                                                         .capacity = 6700,
                                                         .regen_per_second = 195,
                                                         .regen_cost_per_second = 50,
                                                         .upkeep_per_second = 200,
                                                         .tier = 4}));
  EXPECT_EQ(registry().get_shield("shield9"), (ShieldDef{.id = "shield9",
                                                         .name = "Shield IX",
                                                         .cost = 2811548,
                                                         .capacity = 41000,
                                                         .regen_per_second = 520,
                                                         .regen_cost_per_second = 305,
                                                         .upkeep_per_second = 600,
                                                         .tier = 8}));
  EXPECT_EQ(registry().get_capacitor("capacitor1"),
            (CapacitorDef{.id = "capacitor1", .name = "Capacitor I", .cost = 1500, .capacity = 200, .tier = 0}));
  EXPECT_EQ(registry().get_capacitor("capacitor8"),
            (CapacitorDef{.id = "capacitor8", .name = "Capacitor VIII", .cost = 535000, .capacity = 1425, .tier = 7}));
  EXPECT_EQ(registry().get_capacitor("capacitor10"),
            (CapacitorDef{.id = "capacitor10", .name = "Capacitor X", .cost = 1435000, .capacity = 2150, .tier = 9}));
  EXPECT_EQ(
      registry().get_generator("generator1"),
      (GeneratorDef{.id = "generator1", .name = "Generator I", .cost = 1000, .energy_per_second = 100, .tier = 0}));
  EXPECT_EQ(
      registry().get_generator("generator7"),
      (GeneratorDef{.id = "generator7", .name = "Generator VII", .cost = 335500, .energy_per_second = 540, .tier = 6}));
  EXPECT_EQ(registry().get_generator("generator11"),
            (GeneratorDef{
                .id = "generator11", .name = "Generator XI", .cost = 1250000, .energy_per_second = 1155, .tier = 10}));
}

// Ids run kind1 .. kindN, tier is the row index, and cost and performance
// rise with the tier.
TEST(DefTables, ModuleTiersFollowTheIdsAndRiseInValue) {
  // The accessor is a parameter because the kinds measure performance by different members, while
  // id, tier and cost are common to all three.
  const auto check = [](const auto& map, const std::string& prefix, auto performance) {
    // Ids are built from the number instead of iterating the map, since string order would put
    // capacitor10 before capacitor2 and break the comparison of neighbours. Looking up N different
    // names in a map of N entries also leaves no room for an id outside the sequence.
    for (std::size_t tier = 0; tier < map.size(); ++tier) {
      const auto& def = map.at(prefix + std::to_string(tier + 1));
      EXPECT_EQ(def.tier, tier) << def.id;
      // The first row has no predecessor. Without this skip the lookup below would ask for a name
      // ending in 0, such as shield0, which the tables don't have.
      if (tier == 0) continue;
      const auto& lower = map.at(prefix + std::to_string(tier));
      // The comparison is strict, so two neighbouring tiers with equal cost or equal performance
      // fail. Comparing neighbours is enough to order the whole table, because a rise at each step
      // means a rise from any tier to any higher one.
      EXPECT_GT(def.cost, lower.cost) << def.id;
      EXPECT_GT(performance(def), performance(lower)) << def.id;
    }
  };
  // Shields are ranked by capacity alone. Their regeneration and upkeep are not required to rise,
  // so rebalancing those values leaves this test unaffected.
  check(registry().iter_shields(), "shield", [](const ShieldDef& d) { return d.capacity; });
  check(registry().iter_capacitors(), "capacitor", [](const CapacitorDef& d) { return d.capacity; });
  check(registry().iter_generators(), "generator", [](const GeneratorDef& d) { return d.energy_per_second; });
  // Numbering starts at 1, and this pins the absence of shield0 in particular because some squad
  // bases name that id. The cross-reference test at the end relies on the lookup giving null.
  EXPECT_EQ(registry().find_shield("shield0"), nullptr);
}

// The twelve sampled rows each have a different SpecialKind, so a change that affects one kind
// tends to show up in its own row. Reshield2 and restruct3 share the Recharge effect but fill
// opposite halves of it, {12, 0} and {0, 20}, so swapping the two halves would be caught.
// Hardshield2 carries 2.5 both in its effect and as its duration, and the two numbers have to be
// kept in step here.
TEST(DefTables, SpecialRowsMatchTheTable) {
  const std::vector<SpecialDef> expected = {
      {.id = "flare1",
       .name = "Flare I",
       .cost_is_fraction = 0,
       .energy_cost = 200,
       .cost = 100000,
       .effect = Effect::None{},
       .chance = 0.1f,
       .radius = 0,
       .end_radius = 0,
       .duration = 10,
       .cooldown = 3,
       .interval = 1,
       .purchasable = 1,
       .kind = SpecialKind::Flare,
       .charges = 0},
      {.id = "detector3",
       .name = "Detector III",
       .cost_is_fraction = 0,
       .energy_cost = 220,
       .cost = 2150000,
       .effect = Effect::None{},
       .chance = 0.8f,
       .radius = 0,
       .end_radius = 0,
       .duration = 0,
       .cooldown = 0,
       .interval = 1,
       .purchasable = 1,
       .kind = SpecialKind::Detector,
       .charges = 0},
      {.id = "cloak2",
       .name = "Cloak II",
       .cost_is_fraction = 0,
       .energy_cost = 350,
       .cost = 1750000,
       .effect = Effect::None{},
       .chance = 0.9f,
       .radius = 0,
       .end_radius = 0,
       .duration = 7.5f,
       .cooldown = 3,
       .interval = 2,
       .purchasable = 1,
       .kind = SpecialKind::Cloak,
       .charges = 0},
      {.id = "pulsar3",
       .name = "Pulsar III",
       .cost_is_fraction = 0,
       .energy_cost = 750,
       .cost = 250000,
       .effect = Effect::None{},
       .chance = 1,
       .radius = 20,
       .end_radius = 300,
       .duration = 2,
       .cooldown = 15,
       .interval = 0,
       .purchasable = 1,
       .kind = SpecialKind::Pulsar,
       .charges = 1},
      {.id = "reshield2",
       .name = "Reshield II",
       .cost_is_fraction = 1,
       .energy_cost = 1,
       .cost = 1250000,
       .effect = Effect::Recharge{12, 0},
       .chance = 1,
       .radius = 0,
       .end_radius = 0,
       .duration = 0,
       .cooldown = 10,
       .interval = 0,
       .purchasable = 1,
       .kind = SpecialKind::RechargeShield,
       .charges = 0},
      {.id = "restruct3",
       .name = "Restruct III",
       .cost_is_fraction = 1,
       .energy_cost = 1,
       .cost = 5890000,
       .effect = Effect::Recharge{0, 20},
       .chance = 1,
       .radius = 0,
       .end_radius = 0,
       .duration = 0,
       .cooldown = 15,
       .interval = 0,
       .purchasable = 1,
       .kind = SpecialKind::RechargeStructure,
       .charges = 0},
      {.id = "mine3",
       .name = "Mine III",
       .cost_is_fraction = 0,
       .energy_cost = 0,
       .cost = 135000,
       .effect = Effect::Damage{0, 0, 0, 25000},
       .chance = 1,
       .radius = 12,
       .end_radius = 12,
       .duration = 5,
       .cooldown = 8,
       .interval = 1,
       .purchasable = 1,
       .kind = SpecialKind::Mines,
       .charges = 5},
      {.id = "rapid_missile3",
       .name = "Rapid Missile III",
       .cost_is_fraction = 0,
       .energy_cost = 450,
       .cost = 60000000,
       .effect = Effect::RapidFire{1.5f, 0},
       .chance = 1,
       .radius = 0,
       .end_radius = 0,
       .duration = 0,
       .cooldown = 5,
       .interval = 1,
       .purchasable = 1,
       .kind = SpecialKind::RapidMissile,
       .charges = 0},
      {.id = "hardshield2",
       .name = "HardShield II",
       .cost_is_fraction = 0,
       .energy_cost = 800,
       .cost = 25000000,
       .effect = Effect::HardShield{2.5f},
       .chance = 1,
       .radius = 0,
       .end_radius = 0,
       .duration = 2.5f,
       .cooldown = 10,
       .interval = 0,
       .purchasable = 1,
       .kind = SpecialKind::HardShield,
       .charges = 0},
      {.id = "jump_drive",
       .name = "Jump Drive",
       .cost_is_fraction = 1,
       .energy_cost = 1,
       .cost = 250000000,
       .effect = Effect::None{},
       .chance = 1,
       .radius = 0,
       .end_radius = 0,
       .duration = 0,
       .cooldown = 120,
       .interval = 0,
       .purchasable = 1,
       .kind = SpecialKind::JumpDrive,
       .charges = 0},
      {.id = "drone2",
       .name = "Drone II",
       .cost_is_fraction = 0,
       .energy_cost = 0,
       .cost = 1250000,
       .effect = Effect::None{},
       .chance = 1,
       .radius = 0,
       .end_radius = 0,
       .duration = 0,
       .cooldown = 0,
       .interval = 0,
       .purchasable = 1,
       .kind = SpecialKind::Drone,
       .charges = 3},
      {.id = "drone_computer",
       .name = "Drone Computer",
       .cost_is_fraction = 0,
       .energy_cost = 0,
       .cost = 0,
       .effect = Effect::None{},
       .chance = 1,
       .radius = 0,
       .end_radius = 0,
       .duration = 0,
       .cooldown = 0,
       .interval = 0,
       .purchasable = 1,
       .kind = SpecialKind::DroneComputer,
       .charges = 0},
  };
  for (const SpecialDef& def : expected) EXPECT_EQ(registry().get_special(def.id), def) << def.id;
}

TEST(DefTables, EverySpecialIsPurchasableAndEveryKindIsPresent) {
  // The set folds the 35 specials down to their distinct kinds. The final count of 13 therefore
  // fails when a kind loses its last row or a row introduces a new kind, while another level of an
  // existing kind leaves it unchanged.
  std::set<SpecialKind> kinds;
  for (const auto& [id, def] : registry().iter_specials()) {
    EXPECT_EQ(def.purchasable, 1) << id;
    kinds.insert(def.kind);
  }
  EXPECT_EQ(kinds.size(), 13u);
}

// Two bases are compared in full because they differ in the shield they name: squad_base3 uses the
// unresolved shield0 and starbase the real shield1. Turret mounts and missile ids are lists, so
// their order is part of what must match.
TEST(DefTables, SquadBaseAndTradeGoodRowsMatchTheTables) {
  EXPECT_EQ(registry().get_squad_base("squad_base3"),
            (SquadBaseDef{.id = "squad_base3",
                          .name = "Squad Base Level 3",
                          .shield_id = "shield0",
                          .missile_ids = {"seek1", "seek2", "seek3"},
                          .turret_mounts = {{0, -62}, {-60, -21}, {59, -21}, {-39, 50}, {40, 50}},
                          .cost = 0,
                          .shield_capacity_factor = 5,
                          .shield_regen_factor = 3,
                          .aux_a = 3,
                          .max_structure = 900000,
                          .aux_b = 3,
                          .destroy_value = 90000,
                          .radius = 78,
                          .aux_flag = 0,
                          .aux_byte_a = 7,
                          .aux_byte_b = 9,
                          .aux_byte_c = 5,
                          .aux_byte_d = 90}));
  EXPECT_EQ(registry().get_squad_base("starbase"),
            (SquadBaseDef{.id = "starbase",
                          .name = "Starbase",
                          .shield_id = "shield1",
                          .missile_ids = {"seek1", "seek2", "seek3"},
                          .turret_mounts = {{-39, 1}, {18, -32}, {17, 35}, {27, 1}, {-17, -26}, {-17, 26}},
                          .cost = 0,
                          .shield_capacity_factor = 10,
                          .shield_regen_factor = 16,
                          .aux_a = 1,
                          .max_structure = 300000,
                          .aux_b = 2,
                          .destroy_value = 20000,
                          .radius = 50,
                          .aux_flag = 1,
                          .aux_byte_a = 0,
                          .aux_byte_b = 9,
                          .aux_byte_c = 6,
                          .aux_byte_d = 90}));
  // These bases get one-field checks on values that set them apart: both fully typed rows have
  // cost 0 where squad_base1 has 23000000, and both have 9 in aux_byte_b where team_base has 6.
  EXPECT_EQ(registry().get_squad_base("squad_base1").cost, 23000000u);
  EXPECT_EQ(registry().get_squad_base("team_base").aux_byte_b, 6);

  // Seven goods are listed and the count test expects seven, so unlike the sampled tables this one
  // is covered completely. The initializers are positional and depend on the member order of
  // TradeGoodDef.
  const std::vector<TradeGoodDef> goods = {{"food", "Food", 100},
                                           {"iron", "Iron", 300},
                                           {"liquor", "Liquor", 2000},
                                           {"machinery", "Machinery", 400},
                                           {"spare_parts", "Spare Parts", 1000},
                                           {"tools", "Tools", 500},
                                           {"wood", "Wood", 200}};
  for (const TradeGoodDef& good : goods) EXPECT_EQ(registry().get_trade_good(good.id), good);
}

// Ids that one definition names resolve in the registry, except the squad
// base levels' "shield0", which the table names but no shield row has.
TEST(DefTables, CrossReferencesResolve) {
  const DefRegistry& r = registry();
  for (const auto& [id, def] : r.iter_ships()) {
    // A ship may deny no specials, in which case the loop has nothing to check. A misspelled id
    // would otherwise go unnoticed, as it would simply match no special.
    for (const std::string& special : def.denied_specials) {
      EXPECT_NE(r.find_special(special), nullptr) << id << " denies " << special;
    }
  }
  // The squad base ids are listed by hand again, so a new base must be added both here and in the
  // row count test to have its references checked.
  for (const char* id : {"squad_base1", "squad_base2", "squad_base3", "starbase", "team_base"}) {
    const SquadBaseDef& base = r.get_squad_base(id);
    for (const std::string& missile : base.missile_ids) {
      EXPECT_NE(r.find_missile(missile), nullptr) << id << " names " << missile;
    }
    // Comparing two booleans demands agreement in both directions. For starbase, shield1 is found
    // and differs from shield0, so both sides are true; for squad_base3 both are false. A
    // misspelled shield id fails, and so does adding a shield0 row without revising the exception.
    EXPECT_EQ(r.find_shield(base.shield_id) != nullptr, base.shield_id != "shield0") << id;
  }
}

}  // namespace
}  // namespace kest::core
