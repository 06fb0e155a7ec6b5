// Lookups, insertion, listing order and the price sums of the definition
// registry.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/def/loadout.h"
#include "core/def/registry.h"
#include "core/state/ship.h"
#include "def_test_support.h"

namespace kest::core {
namespace {

// Every kind, as (must-succeed lookup, optional lookup, a known id).
struct KindLookups {
  const char* known_id;
  // The record found is dropped, since these tests care only whether the call succeeds or stops on
  // the id.
  std::function<void(const DefRegistry&, std::string_view)> get;
  // Reduces the returned pointer to found or not found, which lets nine different record types
  // share one table.
  std::function<bool(const DefRegistry&, std::string_view)> find;
};

const std::vector<KindLookups>& kinds() {
  // Built on the first call and kept, so the returned reference stays valid for the whole run.
  static const std::vector<KindLookups> table = {
      {"capacitor3", [](const DefRegistry& r, std::string_view id) { r.get_capacitor(id); },
       [](const DefRegistry& r, std::string_view id) { return r.find_capacitor(id) != nullptr; }},
      {"generator3", [](const DefRegistry& r, std::string_view id) { r.get_generator(id); },
       [](const DefRegistry& r, std::string_view id) { return r.find_generator(id) != nullptr; }},
      {"laser", [](const DefRegistry& r, std::string_view id) { r.get_gun(id); },
       [](const DefRegistry& r, std::string_view id) { return r.find_gun(id) != nullptr; }},
      {"seek2", [](const DefRegistry& r, std::string_view id) { r.get_missile(id); },
       [](const DefRegistry& r, std::string_view id) { return r.find_missile(id) != nullptr; }},
      {"shield3", [](const DefRegistry& r, std::string_view id) { r.get_shield(id); },
       [](const DefRegistry& r, std::string_view id) { return r.find_shield(id) != nullptr; }},
      {"human_scout", [](const DefRegistry& r, std::string_view id) { r.get_ship(id); },
       [](const DefRegistry& r, std::string_view id) { return r.find_ship(id) != nullptr; }},
      {"cloak1", [](const DefRegistry& r, std::string_view id) { r.get_special(id); },
       [](const DefRegistry& r, std::string_view id) { return r.find_special(id) != nullptr; }},
      {"starbase", [](const DefRegistry& r, std::string_view id) { r.get_squad_base(id); },
       [](const DefRegistry& r, std::string_view id) { return r.find_squad_base(id) != nullptr; }},
      {"food", [](const DefRegistry& r, std::string_view id) { r.get_trade_good(id); },
       [](const DefRegistry& r, std::string_view id) { return r.find_trade_good(id) != nullptr; }},
  };
  return table;
}

TEST(DefRegistry, LookupsOfKnownAndUnknownIds) {
  const DefRegistry empty = DefRegistry::empty();
  for (const KindLookups& kind : kinds()) {
    // Adds the known id to any failure in this round, which is otherwise the same for every kind.
    SCOPED_TRACE(kind.known_id);
    EXPECT_TRUE(kind.find(registry(), kind.known_id));
    EXPECT_NO_THROW(kind.get(registry(), kind.known_id));
    // Ids compare exactly: no case folding, no prefix, no other kind's ids.
    const std::string upper = std::string(kind.known_id) + "X";
    // For "laser" the unknown ids are the empty text, "laserX" and "aser": one longer and one
    // shorter than the stored id, so a comparison of just a part of the text would be caught.
    for (const std::string_view unknown :
         {std::string_view(""), std::string_view(upper), std::string_view(kind.known_id).substr(1)}) {
      EXPECT_FALSE(kind.find(registry(), unknown));
      expect_invalid_id([&] { kind.get(registry(), unknown); });
    }
    // A known id must be unknown to an empty registry, which shows that lookups use the registry's
    // own records and not shared ones.
    EXPECT_FALSE(kind.find(empty, kind.known_id));
    expect_invalid_id([&] { kind.get(empty, kind.known_id); });
  }
  // The id exists, but as a ship, so the gun lookup must not find it.
  EXPECT_EQ(registry().find_gun("human_scout"), nullptr);
  EXPECT_EQ(registry().find_squad_base("outpost"), nullptr);
}

TEST(DefRegistry, LookupsReturnTheStoredRecord) {
  const GunDef& first = registry().get_gun("laser");
  // Compares addresses, not values: get, find and the listing must lead to the same stored object
  // and not to copies.
  EXPECT_EQ(&first, registry().find_gun("laser"));
  EXPECT_EQ(&first, &registry().iter_guns().at("laser"));
}

TEST(DefRegistry, SecondInsertOfAnIdReplacesTheFirst) {
  DefRegistry r = DefRegistry::empty();
  r.insert(TradeGoodDef{"ore", "Ore", 10});
  r.insert(TradeGoodDef{"ore", "Rich Ore", 25});
  // The size shows that the second insert added no further entry, and the next line that both name
  // and cost come from it.
  ASSERT_EQ(r.iter_trade_goods().size(), 1u);
  EXPECT_EQ(r.get_trade_good("ore"), (TradeGoodDef{"ore", "Rich Ore", 25}));
}

// Many ids, some alike but for their middle bytes or their length, each
// found as itself after every insert; a copy finds its own records, also
// once the original is gone.
TEST(DefRegistry, LookupsFindEveryInsertedIdAndCopiesFindTheirOwn) {
  std::vector<std::string> ids;
  // Together with the two loops below this makes 321 distinct ids.
  for (int i = 0; i < 300; ++i) ids.push_back("good_" + std::to_string(i));
  for (const char middle : {'a', 'b', 'c'}) ids.push_back(std::string("same_start_") + middle + "_same_end");
  // Length 0 adds the empty text as an id, which is a valid key like the others once inserted. The
  // rest differ in length alone, up to 17 characters.
  for (std::size_t length = 0; length <= 17; ++length) ids.push_back(std::string(length, 'x'));
  auto original = std::make_unique<DefRegistry>(DefRegistry::empty());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // The cost is the index in ids, so a lookup that lands on the wrong record shows up as a wrong
    // number.
    original->insert(TradeGoodDef{ids[i], ids[i], i});
    // Looks up all earlier ids again after each insert, because growing the registry must not lose
    // or mix up records already in it.
    for (std::size_t j = 0; j <= i; ++j) ASSERT_EQ(original->get_trade_good(ids[j]).base_cost, j) << ids[j];
    // None of the ids has another id plus an underscore as its text, so this near miss must come
    // back empty.
    EXPECT_EQ(original->find_trade_good(ids[i] + "_"), nullptr);
  }
  DefRegistry copy = *original;
  // Copy construction and assignment are separate paths, so both get a registry to check.
  DefRegistry assigned = DefRegistry::empty();
  assigned = *original;
  // Kept for its address alone; once the original is reset nothing may be read through it.
  const TradeGoodDef* in_original = original->find_trade_good("good_7");
  original.reset();
  for (const DefRegistry* r : {&copy, &assigned}) {
    const TradeGoodDef* found = r->find_trade_good("good_7");
    ASSERT_NE(found, nullptr);
    // A copy that still pointed into the original's storage would return the old address here.
    EXPECT_NE(found, in_original);
    EXPECT_EQ(found, &r->iter_trade_goods().at("good_7"));
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(r->get_trade_good(ids[i]).base_cost, i);
  }
}

TEST(DefRegistry, ListingsDifferBetweenRegistries) {
  const auto order = [](const DefRegistry& r) {
    std::vector<std::string> ids;
    for (const auto& [id, def] : r.iter_specials()) ids.push_back(id);
    return ids;
  };
  const std::vector<std::string> first = order(registry());
  // The set removes repeats, so this checks that 35 different specials are listed. The number has
  // to follow the definitions when one is added or removed.
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 35u);
  bool differs = false;
  // Two registries may happen to list in the same order, so up to 20 fresh ones are tried and one
  // difference is enough. Code that needs a stable order has to sort the ids itself.
  for (int attempt = 0; attempt < 20 && !differs; ++attempt) {
    differs = order(DefRegistry()) != first;
  }
  EXPECT_TRUE(differs);
}

// Keeps the hull and its three modules fixed, so a result differs from kBare exactly by the guns,
// turrets, missiles and specials passed in.
std::uint64_t price(std::vector<std::string_view> guns, std::vector<std::string_view> turrets = {},
                    std::vector<std::string_view> missiles = {}, std::vector<std::string_view> specials = {}) {
  return registry().parts_price("human_scout", "shield1", "capacitor1", "generator1", guns, turrets, missiles,
                                specials);
}

// The hull with its three modules: 75000 + 750 + 1500 + 1000.
constexpr std::uint64_t kBare = 78250;

TEST(DefRegistry, PartsPriceSkipsEmptySlotsAndUnknownMissilesAndSpecials) {
  struct Case {
    const char* what;
    std::uint64_t price;
    std::uint64_t expected;
  };
  // Two lasers add 1500, so one costs 750 and the empty slot between them adds nothing: 78250 +
  // 1500 = 79750. "laser" in the missile list counts as unknown there, although it is a known gun.
  // The free gun differs from an unknown one: its id is found and adds 0.
  const Case cases[] = {
      {"no parts", price({}), kBare},
      {"empty gun slots", price({"", ""}, {""}), kBare},
      {"two lasers around an empty slot", price({"laser", "", "laser"}), kBare + 1500},
      {"turrets are guns", price({}, {"phasor"}), kBare + 295000},
      {"missiles", price({}, {}, {"torp1", "seek2"}), kBare + 500 + 5500},
      {"unknown and empty missiles", price({}, {}, {"torp9", "", "laser"}), kBare},
      {"specials", price({}, {}, {}, {"flare1", "drone_computer"}), kBare + 100000},
      {"unknown special", price({}, {}, {}, {"flare7"}), kBare},
      {"cost 0 gun", price({"vulcan_laser"}), kBare},
  };
  for (const Case& c : cases) EXPECT_EQ(c.price, c.expected) << c.what;
}

TEST(DefRegistry, PartsPriceStopsOnUnknownRequiredIds) {
  // A misspelt gun stops the sum, where a misspelt missile would be skipped. "torp1" fails in the
  // next line because turrets are looked up among the guns.
  expect_invalid_id([] { price({"laser", "lazer"}); });
  expect_invalid_id([] { price({}, {"torp1"}); });
  expect_invalid_id(
      [] { registry().parts_price("human_scout", "shield0", "capacitor1", "generator1", {}, {}, {}, {}); });
  expect_invalid_id([] { registry().parts_price("scout", "shield1", "capacitor1", "generator1", {}, {}, {}, {}); });
}

TEST(DefRegistry, PartsPriceWrapsAroundOnOverflow) {
  DefRegistry r = DefRegistry::empty();
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  r.insert(ShipDef{.id = "hull", .cost = max});
  r.insert(ShieldDef{.id = "s", .cost = 2});
  r.insert(CapacitorDef{.id = "c", .cost = 3});
  r.insert(GeneratorDef{.id = "g", .cost = 4});
  // The largest value plus 2 + 3 + 4 passes the 64-bit range by 9 steps, of which the first lands
  // on 0, so the sum is 8.
  EXPECT_EQ(r.parts_price("hull", "s", "c", "g", {}, {}, {}, {}), 8u);
}

ShipLoadout scout_loadout() {
  ShipLoadout loadout = ShipLoadout::best_for_ship(registry(), "human_scout");
  // Replaces the specials with one that has a price and one that is unknown. The second must add
  // nothing, so the expected price contains cloak1 alone.
  loadout.specials = {{"cloak1", 1}, {"unknown_device", 2}};
  loadout.cargo = {{"food", 10}};
  return loadout;
}

// mass_driver x2, shield3, capacitor3, generator4, mirv3, cloak1.
constexpr std::uint64_t kScoutLoadoutPrice = 75000 + 2 * 23500 + 25500 + 13000 + 35000 + 5500 + 500000;

// The expected total is 701000. It stays the same when the quantities change, because a missile
// type or a special is charged once, however many are loaded.
TEST(DefRegistry, LoadoutPriceIgnoresQuantitiesAndCargo) {
  ShipLoadout loadout = scout_loadout();
  EXPECT_EQ(registry().loadout_price(loadout), kScoutLoadoutPrice);
  // Indexing without a check relies on the best scout loadout carrying a missile, the mirv3
  // counted in the expected price.
  loadout.missiles[0].quantity = 1;
  loadout.specials[0].quantity = 40;
  loadout.cargo = {{"liquor", 500}, {"iron", 3}};
  EXPECT_EQ(registry().loadout_price(loadout), kScoutLoadoutPrice);
  // The checked sum must give the same number as the strict one whenever the required ids are
  // known.
  EXPECT_EQ(registry().find_loadout_price(loadout), kScoutLoadoutPrice);
}

TEST(DefRegistry, ShipValueSumsTheFittedParts) {
  const Ship ship = Ship::from_loadout(7, ShipOrigin::Ai, "pirate", 0,
                                       ShipLoadout::best_for_ship(registry(), "human_scout"), registry(), 0.0f, 0.0f);
  // This ship comes from the plain best loadout, without the cloak that scout_loadout adds, so its
  // value is 701000 - 500000 = 201000.
  EXPECT_EQ(registry().ship_value(ship), kScoutLoadoutPrice - 500000);
  EXPECT_EQ(registry().find_ship_value(ship), kScoutLoadoutPrice - 500000);
}

// Loadouts and ships from outside may name anything: the checked sums answer
// absent where the strict ones would stop.
TEST(DefRegistry, CheckedSumsAreAbsentForUnknownRequiredIds) {
  // Each entry spoils one required id. An empty capacitor id counts as unknown, unlike an empty
  // gun slot, which is skipped. Writing to guns[1] relies on the scout having two guns.
  const std::vector<std::function<void(ShipLoadout&)>> breakages = {
      [](ShipLoadout& l) { l.ship_def_id = "ghost"; }, [](ShipLoadout& l) { l.shield_id = "shield0"; },
      [](ShipLoadout& l) { l.capacitor_id = ""; },     [](ShipLoadout& l) { l.generator_id = "generator12"; },
      [](ShipLoadout& l) { l.guns[1] = "lasr"; },      [](ShipLoadout& l) { l.turrets.push_back("torp1"); },
  };
  for (std::size_t i = 0; i < breakages.size(); ++i) {
    SCOPED_TRACE(i);
    // Made anew in each round, so that a failure comes from the current breakage and not from an
    // earlier one.
    ShipLoadout loadout = scout_loadout();
    breakages[i](loadout);
    EXPECT_EQ(registry().find_loadout_price(loadout), std::nullopt);
    expect_invalid_id([&] { registry().loadout_price(loadout); });
  }
  Ship ship;
  ship.ship_def_id = "human_scout";
  ship.shield_id = "shield1";
  ship.capacitor_id = "capacitor1";
  // The other three ids are valid, which leaves the generator as the sole reason for the absent
  // value.
  ship.generator_id = "generator_x";
  EXPECT_EQ(registry().find_ship_value(ship), std::nullopt);
  expect_invalid_id([&] { registry().ship_value(ship); });
}

}  // namespace
}  // namespace kest::core
