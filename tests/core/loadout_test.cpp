// Best and starter loadouts of ship definitions, their tie rules and their
// failures.

#include "core/def/loadout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/def/registry.h"
#include "def_test_support.h"

namespace kest::core {
namespace {

// Complete loadouts written out for real registry ships, so that a change in ranking, slot counts
// or missile shares shows up as a difference in a whole struct. The drone row shows that a bank
// keeps its missile id even when its share is 0.
TEST(ShipLoadout, WorkedExamples) {
  struct Case {
    const char* ship;
    bool best;
    ShipLoadout expected;
  };
  const Case cases[] = {
      {"human_scout",
       true,
       {.ship_def_id = "human_scout",
        .shield_id = "shield3",
        .capacitor_id = "capacitor3",
        .generator_id = "generator4",
        .guns = {"mass_driver", "mass_driver"},
        .turrets = {},
        .missiles = {{"mirv3", 6}}}},
      {"human_scout",
       false,
       {.ship_def_id = "human_scout",
        .shield_id = "shield1",
        .capacitor_id = "capacitor1",
        .generator_id = "generator1",
        .guns = {"laser", "laser"},
        .turrets = {},
        .missiles = {{"torp1", 6}}}},
      {"drone",
       true,
       {.ship_def_id = "drone",
        .shield_id = "shield1",
        .capacitor_id = "capacitor1",
        .generator_id = "generator1",
        .guns = {"phasor", "phasor"},
        .turrets = {},
        .missiles = {{"mirv3", 0}}}},
      {"missile_destroyer",
       true,
       {.ship_def_id = "missile_destroyer",
        .shield_id = "shield8",
        .capacitor_id = "capacitor9",
        .generator_id = "generator10",
        .guns = {},
        .turrets = {"plasma_pulse", "plasma_pulse"},
        .missiles = {{"mirv3", 12}, {"mirv3", 12}, {"mirv3", 12}, {"mirv3", 12}}}},
      {"large_freighter",
       false,
       {.ship_def_id = "large_freighter",
        .shield_id = "shield1",
        .capacitor_id = "capacitor1",
        .generator_id = "generator1",
        .guns = {},
        .turrets = {"laser", "laser", "laser"},
        .missiles = {{"torp1", 30}}}},
      {"alkari_death_wing",
       false,
       {.ship_def_id = "alkari_death_wing",
        .shield_id = "shield1",
        .capacitor_id = "capacitor1",
        .generator_id = "generator1",
        .guns = {"laser", "laser", "laser"},
        .turrets = {},
        .missiles = {{"torp1", 1}, {"torp1", 1}, {"torp1", 1}, {"torp1", 1}}}},
      {"dev_ship",
       true,
       {.ship_def_id = "dev_ship",
        .shield_id = "shield9",
        .capacitor_id = "capacitor10",
        .generator_id = "generator11",
        .guns = {"vulcan_laser", "vulcan_laser", "vulcan_laser", "vulcan_laser"},
        .turrets = {},
        .missiles = {{"mirv3", 25}, {"mirv3", 25}}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShipLoadout::default_for_ship(registry(), c.ship, c.best), c.expected)
        << c.ship << (c.best ? " best" : " starter");
  }
  // The two named functions must give the same result as default_for_ship with the flag set to
  // true or false.
  EXPECT_EQ(ShipLoadout::best_for_ship(registry(), "carrier"),
            ShipLoadout::default_for_ship(registry(), "carrier", true));
  EXPECT_EQ(ShipLoadout::starter_for_ship(registry(), "carrier"),
            ShipLoadout::default_for_ship(registry(), "carrier", false));
}

// For every ship: the best modules sit at the ship's tier limit (or the top
// tier of the table below it), the starter ones at tier 0, and the slot
// counts follow the definition.
TEST(ShipLoadout, EveryShipGetsModulesWithinItsLimits) {
  const DefRegistry& r = registry();
  for (const auto& [id, hull] : r.iter_ships()) {
    SCOPED_TRACE(id);
    const ShipLoadout best = ShipLoadout::best_for_ship(r, id);
    const ShipLoadout starter = ShipLoadout::starter_for_ship(r, id);
    // The shield, capacitor and generator tables end at tiers 8, 9 and 10, and a hull's limit may
    // lie higher. The expected tier is the smaller of the two: a shield limit of 5 expects 5, a
    // limit of 12 expects 8.
    EXPECT_EQ(r.get_shield(best.shield_id).tier, std::min<int>(hull.max_shield_tier, 8));
    EXPECT_EQ(r.get_capacitor(best.capacitor_id).tier, std::min<int>(hull.max_capacitor_tier, 9));
    EXPECT_EQ(r.get_generator(best.generator_id).tier, std::min<int>(hull.max_generator_tier, 10));
    for (const ShipLoadout* loadout : {&best, &starter}) {
      EXPECT_EQ(loadout->guns.size(), hull.gun_slots);
      EXPECT_EQ(loadout->turrets.size(), hull.turret_slots);
      ASSERT_EQ(loadout->missiles.size(), hull.missile_banks);
      for (const SlotData& bank : loadout->missiles) {
        // Capacity is split evenly by integer division and the remainder is dropped. A hull
        // without banks never enters this loop, so the divisor cannot be zero.
        EXPECT_EQ(bank.quantity, hull.missile_capacity / hull.missile_banks);
      }
      for (const std::string& gun : loadout->guns) {
        // Comparing addresses tells which of the two loadouts is being checked. There is no cap as
        // with the modules above: the best gun must sit exactly at the hull's gun tier.
        EXPECT_EQ(r.get_gun(gun).tier, loadout == &best ? hull.max_gun_tier : 0);
      }
      EXPECT_TRUE(loadout->specials.empty());
      EXPECT_TRUE(loadout->cargo.empty());
      EXPECT_TRUE(loadout->all_ids_known(r));
    }
    EXPECT_EQ(starter.shield_id, "shield1");
    EXPECT_EQ(starter.capacitor_id, "capacitor1");
    EXPECT_EQ(starter.generator_id, "generator1");
  }
}

TEST(ShipLoadout, UnknownShipStops) {
  // Ids match by exact case: human_scout exists, but Human_Scout stops.
  expect_fatal([] { ShipLoadout::best_for_ship(registry(), "Human_Scout"); }, "Invalid definition ID.");
  expect_fatal([] { ShipLoadout::starter_for_ship(registry(), ""); }, "Invalid definition ID.");
}

// A small hull for hand-built registries, with one limit shared by guns and modules. It has a gun
// slot, a turret slot and two banks, so a loadout has to fill each of these kinds. Capacity 7 over
// 2 banks gives 3 each and shows the dropped remainder.
ShipDef hull_with_limits(std::uint8_t tier) {
  return ShipDef{.id = "hull",
                 .max_capacitor_tier = tier,
                 .max_generator_tier = tier,
                 .max_shield_tier = tier,
                 .max_gun_tier = tier,
                 .missile_capacity = 7,
                 .gun_slots = 1,
                 .missile_banks = 2,
                 .turret_slots = 1};
}

// Each kind missing in turn stops with its own message; a best loadout
// whose limit admits nothing stops too, where the starter loadout, which
// ignores limits, does not.
TEST(ShipLoadout, EmptyCandidateSetsStopWithTheirKind) {
  DefRegistry r = DefRegistry::empty();
  r.insert(hull_with_limits(0));
  // Builds the starter loadout. It captures the registry by reference, so each call sees the
  // definitions inserted since the previous one. The messages also fix the lookup order: gun,
  // shield, capacitor, generator, then missile.
  const auto both = [&] { ShipLoadout::starter_for_ship(r, "hull"); };
  expect_fatal(both, "no gun exists in registry");
  // Tier 1 lies above the hull's limit of 0. The best loadout still finds no gun, while the
  // starter gets past guns and stops at the missing shield.
  r.insert(GunDef{.id = "g", .tier = 1});
  expect_fatal([&] { ShipLoadout::best_for_ship(r, "hull"); }, "no gun exists in registry");
  expect_fatal(both, "no shield exists in registry");
  r.insert(ShieldDef{.id = "s"});
  expect_fatal(both, "no capacitor exists in registry");
  r.insert(CapacitorDef{.id = "c"});
  expect_fatal(both, "no generator exists in registry");
  r.insert(GeneratorDef{.id = "n"});
  expect_fatal(both, "no damage missile exists in registry");
  // A missile with another effect is no candidate, whatever its strength, so the message stays the
  // same until a Damage missile is added.
  r.insert(MissileDef{.id = "emp", .effect = Effect::Emp{99}});
  expect_fatal(both, "no damage missile exists in registry");
  r.insert(MissileDef{.id = "torp", .effect = Effect::Damage{0, 0, 0, 1}});
  // The same gun fills both the gun slot and the turret slot, and each bank holds 7 / 2 = 3.
  EXPECT_EQ(ShipLoadout::starter_for_ship(r, "hull"), (ShipLoadout{.ship_def_id = "hull",
                                                                   .shield_id = "s",
                                                                   .capacitor_id = "c",
                                                                   .generator_id = "n",
                                                                   .guns = {"g"},
                                                                   .turrets = {"g"},
                                                                   .missiles = {{"torp", 3}, {"torp", 3}}}));
}

// Reads the order from the map itself, so the tie test can work out its expected winners without
// assuming that DefMap iterates in insertion or alphabetical order.
template <class Def>
std::vector<std::string> ids_in_map_order(const DefMap<Def>& map) {
  std::vector<std::string> ids;
  for (const auto& [id, def] : map) ids.push_back(id);
  return ids;
}

// Candidates that tie on (tier, cost): the best loadout takes the last met
// in map order, the starter loadout the first met.
TEST(ShipLoadout, TiesGoToTheLastForBestAndTheFirstForStarter) {
  DefRegistry r = DefRegistry::empty();
  r.insert(hull_with_limits(1));
  // Three guns tie at the hull's limit, tier 1, with cost 9, and three more tie at tier 0 with
  // cost 2. Each group supplies the winners of one kind of loadout.
  for (const char* id : {"top_a", "top_b", "top_c"}) r.insert(GunDef{.id = id, .cost = 9, .tier = 1});
  for (const char* id : {"low_a", "low_b", "low_c"}) r.insert(GunDef{.id = id, .cost = 2, .tier = 0});
  // Tier ranks before cost: this is the cheapest gun, yet the starter passes it over because tier
  // 0 guns exist. The best loadout skips it since tier 2 exceeds the limit of 1.
  r.insert(GunDef{.id = "beyond_limit", .cost = 1, .tier = 2});
  // Shares the top tier but costs 8 against 9, so the best loadout must not pick it even if it
  // comes last in map order.
  r.insert(GunDef{.id = "cheaper_top", .cost = 8, .tier = 1});
  r.insert(ShieldDef{.id = "s"});
  r.insert(CapacitorDef{.id = "c"});
  r.insert(GeneratorDef{.id = "n"});
  // Truncated damage ties: 2500.9 and 2500.2 rank alike, 2500.99 too.
  for (const char* id : {"dmg_a", "dmg_b", "dmg_c"}) {
    r.insert(MissileDef{.id = id, .effect = Effect::Damage{0, 0, 0, 2500.9f}});
  }
  // Shares the dmg_ prefix and so belongs to the tied set. If it comes last in map order it must
  // win with 2500.2, which a comparison of untruncated values would never allow.
  r.insert(MissileDef{.id = "dmg_d", .effect = Effect::Damage{0, 0, 0, 2500.2f}});
  // Ranking looks at the fourth damage value alone. 2499.9 truncates to 2499, one below the tied
  // 2500, so this missile loses for best and wins for starter despite its three large values.
  r.insert(MissileDef{.id = "weak", .effect = Effect::Damage{9999, 9999, 9999, 2499.9f}});
  r.insert(MissileDef{.id = "strong_emp", .effect = Effect::Emp{1e9f}});

  // Searching from the back finds the last matching id. Both helpers dereference the result
  // without a check, so the order must hold at least one match.
  const auto last_of = [](const std::vector<std::string>& order, auto in_set) {
    return *std::find_if(order.rbegin(), order.rend(), in_set);
  };
  const auto first_of = [](const std::vector<std::string>& order, auto in_set) {
    return *std::find_if(order.begin(), order.end(), in_set);
  };
  // The returned lambda keeps just the pointer, so the prefix must outlive it; the string literals
  // passed here do.
  const auto starts = [](const char* prefix) {
    return [prefix](const std::string& id) { return id.starts_with(prefix); };
  };
  const std::vector<std::string> guns = ids_in_map_order(r.iter_guns());
  const std::vector<std::string> missiles = ids_in_map_order(r.iter_missiles());

  const ShipLoadout best = ShipLoadout::best_for_ship(r, "hull");
  EXPECT_EQ(best.guns, std::vector<std::string>{last_of(guns, starts("top_"))});
  EXPECT_EQ(best.missiles[0].def_id, last_of(missiles, starts("dmg_")));

  const ShipLoadout starter = ShipLoadout::starter_for_ship(r, "hull");
  EXPECT_EQ(starter.guns, std::vector<std::string>{first_of(guns, starts("low_"))});
  EXPECT_EQ(starter.missiles[0].def_id, "weak");
}

// Costs rank as signed 64-bit values: a cost at or above 2^63 ranks below
// every ordinary cost of the same tier.
TEST(ShipLoadout, CostsCompareAsSignedValues) {
  DefRegistry r = DefRegistry::empty();
  r.insert(hull_with_limits(0));
  // Read as a signed 64-bit value, the unsigned maximum is -1 and ranks below 10. The best loadout
  // therefore takes plain and the starter takes huge.
  r.insert(GunDef{.id = "huge", .cost = std::numeric_limits<std::uint64_t>::max()});
  r.insert(GunDef{.id = "plain", .cost = 10});
  // One definition of each other kind is needed, since a missing kind would stop the loadout
  // before the guns could be compared.
  r.insert(ShieldDef{.id = "s"});
  r.insert(CapacitorDef{.id = "c"});
  r.insert(GeneratorDef{.id = "n"});
  r.insert(MissileDef{.id = "m", .effect = Effect::Damage{}});
  EXPECT_EQ(ShipLoadout::best_for_ship(r, "hull").guns, std::vector<std::string>{"plain"});
  EXPECT_EQ(ShipLoadout::starter_for_ship(r, "hull").guns, std::vector<std::string>{"huge"});
}

TEST(ShipLoadout, AllIdsKnownChecksEveryFittedId) {
  // The lambdas below index guns[1], turrets[0] and missiles[1], so the ship used here must have
  // at least two guns, a turret and two banks. The cargo entry shows that cargo ids do not take
  // part in the check.
  const ShipLoadout good = [] {
    ShipLoadout l = ShipLoadout::best_for_ship(registry(), "tuskan_avenger");
    l.guns[0] = "";
    l.specials = {{"flare1", 0}, {"", 0}};
    l.cargo = {{"not_a_good", 1}};
    return l;
  }();
  EXPECT_TRUE(good.all_ids_known(registry()));
  // Each entry spoils a single field. Several use an id that exists in another table, such as
  // generator1 as a capacitor, torp1 as a gun or laser as a missile, so a lookup that ignored the
  // kind would let them through.
  const std::vector<std::function<void(ShipLoadout&)>> breakages = {
      [](ShipLoadout& l) { l.ship_def_id = "ghost"; },
      [](ShipLoadout& l) { l.shield_id = "shield0"; },
      [](ShipLoadout& l) { l.capacitor_id = "generator1"; },
      [](ShipLoadout& l) { l.generator_id = ""; },
      [](ShipLoadout& l) { l.guns[1] = "torp1"; },
      [](ShipLoadout& l) { l.turrets[0] = "laserr"; },
      [](ShipLoadout& l) { l.missiles[1].def_id = "laser"; },
      [](ShipLoadout& l) { l.specials[0].def_id = "flare4"; },
  };
  for (std::size_t i = 0; i < breakages.size(); ++i) {
    // A fresh copy for each round keeps breakages from adding up, so a false result can come from
    // one field alone.
    ShipLoadout broken = good;
    breakages[i](broken);
    EXPECT_FALSE(broken.all_ids_known(registry())) << i;
  }
}

}  // namespace
}  // namespace kest::core
