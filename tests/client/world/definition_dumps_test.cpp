/*
 * Checks the text records made from the game definitions, one tab-separated line per definition,
 * against the registry they come from. Sizes, names and prices are read from the registry and not
 * written out, so the tests follow changes in the data. The remaining tests cover name and
 * hardpoint lookups and the splitting of records and chat commands.
 */
#include "client/world/definition_dumps.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kest::client::world {
namespace {

// A record without a tab is returned whole, since find then gives npos.
std::string first_field(const std::string& record) { return record.substr(0, record.find('\t')); }

TEST(DefinitionDumps, EveryDumpIsSortedByIdWithItsFieldCount) {
  const core::DefRegistry defs;
  struct Case {
    std::vector<std::string> dump;
    std::size_t kind_size;
    std::size_t fields;
  };
  std::size_t purchasable = 0;
  // Bit 0 of the field marks a special as purchasable. The special dump holds these alone, so its
  // expected size is this count and not that of all specials.
  for (const auto& [id, def] : defs.iter_specials()) purchasable += (def.purchasable & 1u) != 0 ? 1 : 0;
  const Case cases[] = {{gun_defs_dump(defs), defs.iter_guns().size(), 4},
                        {shield_defs_dump(defs), defs.iter_shields().size(), 4},
                        {capacitor_defs_dump(defs), defs.iter_capacitors().size(), 4},
                        {generator_defs_dump(defs), defs.iter_generators().size(), 4},
                        {missile_defs_dump(defs), defs.iter_missiles().size(), 4},
                        {special_defs_dump(defs), purchasable, 4},
                        {trade_good_defs_dump(defs), defs.iter_trade_goods().size(), 3}};
  for (const Case& c : cases) {
    ASSERT_EQ(c.dump.size(), c.kind_size);
    // Compares ids instead of whole lines, so the characters after the tab have no influence on
    // the order.
    EXPECT_TRUE(std::ranges::is_sorted(c.dump, {}, first_field));
    for (const std::string& record : c.dump) EXPECT_EQ(split_tab_fields(record).size(), c.fields) << record;
  }
}

TEST(DefinitionDumps, RecordsCarryNameTierAndPriceAsTheDefinitionHasThem) {
  const core::DefRegistry defs;
  const std::vector<std::string> guns = gun_defs_dump(defs);
  // An id that is missing gives the size of the list, one past its last index.
  const auto position = [&](const char* id) {
    return std::ranges::find_if(guns, [&](const std::string& r) { return first_field(r) == id; }) - guns.begin();
  };
  EXPECT_LT(position("double_laser"), position("ion_blast"));
  EXPECT_LT(position("ion_blast"), position("laser"));
  const core::GunDef& laser = defs.get_gun("laser");
  EXPECT_EQ(guns[position("laser")],
            "laser\t" + laser.name + "\t" + std::to_string(laser.tier) + "\t" + std::to_string(laser.cost));
  // Missiles keep the tier column, filled with 0, so their records have four fields like those of
  // the other modules.
  for (const std::string& record : missile_defs_dump(defs)) EXPECT_EQ(split_tab_fields(record)[2], "0");
  for (const std::string& record : special_defs_dump(defs)) {
    const core::SpecialDef& special = defs.get_special(first_field(record));
    EXPECT_NE(special.purchasable & 1u, 0u);
    EXPECT_EQ(split_tab_fields(record)[3], std::to_string(special.cost));
  }
}

TEST(DefinitionLookups, DefNameSearchesTheModuleKindsOnly) {
  const core::DefRegistry defs;
  EXPECT_EQ(def_name(defs, "shield3"), defs.get_shield("shield3").name);
  EXPECT_EQ(def_name(defs, "seek2"), defs.get_missile("seek2").name);
  // A ship's id comes back unchanged even though the ship is defined, as ships are not among the
  // kinds searched.
  EXPECT_EQ(def_name(defs, "human_scout"), "human_scout");
  EXPECT_EQ(def_name(defs, ""), "");
  EXPECT_EQ(ship_hardpoints(defs, "no_such_ship"), std::nullopt);
  EXPECT_EQ(ship_hardpoints(defs, "human_scout")->guns, defs.get_ship("human_scout").gun_mounts);
}

TEST(CollectionRoutines, ChatCommandsSplitIntoAtMostThreePieces) {
  // Splitting stops after the second space, so the message keeps its own spaces.
  EXPECT_EQ(split_chat_command("/w bob see you at the base"),
            (std::vector<std::string>{"/w", "bob", "see you at the base"}));
  EXPECT_EQ(split_chat_command("/w bob"), (std::vector<std::string>{"/w", "bob"}));
  // Two tabs in a row yield an empty field; dropping it would shift the fields after it.
  EXPECT_EQ(split_tab_fields("a\t\tb"), (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
}  // namespace kest::client::world
