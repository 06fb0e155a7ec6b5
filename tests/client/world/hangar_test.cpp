/*
 * Checks the hangar's slot queries and the functions that write server replies into it, using a
 * bare WorldRecord. Queries take a slot number as an unsigned 64-bit value and give an empty, zero
 * or null answer when it is out of range, so callers need no check of their own. Replies and
 * module updates change the stored slots, the funds and the selected slot, which later queries
 * read back. The last test builds the list of ships for sale from the definitions alone, without a
 * hangar.
 */
#include "client/world/hangar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kest::client::world {
namespace {

// The first value is just past the last slot, the second is a -1 turned unsigned, and the third is
// 2^63 - 1, the largest value that stays positive when signed.
constexpr std::uint64_t kOutOfRangeSlots[] = {4, static_cast<std::uint64_t>(-1),
                                              std::numeric_limits<std::uint64_t>::max() / 2};

// Slot 0 has a ship with modules and cargo, slot 1 has just a ship id without a definition, and
// the others stay empty.
class HangarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.hangar.ship_defs[0] = "human_scout";
    world.hangar.guns[0] = {"laser", ""};
    world.hangar.missile_banks[0] = {{"torp1", 12}};
    world.hangar.specials[0] = {"mine1"};
    world.hangar.cargo[0] = {{"food", 10}, {"iron", 5}};
    world.hangar.shields[0] = "shield2";
    world.hangar.ship_defs[1] = "no_such_ship";
  }
  WorldRecord world;
};

// The inner index or the cargo name is valid for slot 0, so the neutral answer here is caused by
// the slot number.
TEST_F(HangarTest, EveryQueryGivesItsNeutralValueForASlotOutOfRange) {
  for (const std::uint64_t slot : kOutOfRangeSlots) {
    EXPECT_EQ(hangar_ship_def_at(world.hangar, slot), "");
    EXPECT_EQ(hangar_ship_name_at(world, slot), "");
    EXPECT_EQ(hangar_ship_def(world, slot), nullptr);
    EXPECT_EQ(hangar_single_module_at(world.hangar.shields, slot), "");
    EXPECT_EQ(hangar_listed_module_at(world.hangar.guns, slot, 0), "");
    EXPECT_EQ(hangar_list_size(world.hangar.guns, slot), 0);
    EXPECT_EQ(hangar_missile_bank_at(world.hangar, slot, 0), "");
    EXPECT_EQ(hangar_cargo_qty(world.hangar, slot, "food"), 0);
    EXPECT_EQ(hangar_cargo_total(world.hangar, slot), 0);
    EXPECT_TRUE(hangar_cargo_dump(world, slot).empty());
    EXPECT_EQ(hangar_loadout(world, slot), std::nullopt);
  }
}

TEST_F(HangarTest, QueriesReadTheStoredSlot) {
  EXPECT_EQ(hangar_ship_name_at(world, 0), world.defs.get_ship("human_scout").name);
  // An id without a definition is shown as its own name, while the definition lookup for the same
  // slot gives null. Callers must check that pointer even when the name is not empty.
  EXPECT_EQ(hangar_ship_name_at(world, 1), "no_such_ship");
  EXPECT_EQ(hangar_ship_def(world, 1), nullptr);
  // An empty mount stored at index 1 and index 2 past the end of the list both read as "". The
  // list size is needed to tell them apart.
  EXPECT_EQ(hangar_listed_module_at(world.hangar.guns, 0, 1), "");
  EXPECT_EQ(hangar_listed_module_at(world.hangar.guns, 0, 0), "laser");
  EXPECT_EQ(hangar_listed_module_at(world.hangar.guns, 0, 2), "");
  // Id and ammunition are joined by a tab, so a reader has to split the text at the tab.
  EXPECT_EQ(hangar_missile_bank_at(world.hangar, 0, 0), "torp1\t12");
  EXPECT_EQ(hangar_missile_bank_at(world.hangar, 0, static_cast<std::uint64_t>(-1)), "");
  EXPECT_EQ(hangar_cargo_qty(world.hangar, 0, "iron"), 5);
  EXPECT_EQ(hangar_cargo_total(world.hangar, 0), 15);
  const std::vector<std::string> dump = hangar_cargo_dump(world, 0);
  ASSERT_EQ(dump.size(), 2u);
  EXPECT_EQ(dump[0], "food\t" + world.defs.get_trade_good("food").name + "\t10");
}

// The hangar stores specials as ids without a count, so the loadout fills in 4294967295, the
// largest 32-bit value. Slot 2 is within range but has no ship, and that also gives no loadout.
TEST_F(HangarTest, AHangarLoadoutCarriesSpecialsWithTheLargestCount) {
  const auto loadout = hangar_loadout(world, 0);
  ASSERT_TRUE(loadout.has_value());
  EXPECT_EQ(loadout->ship_def_id, "human_scout");
  EXPECT_EQ(loadout->specials, (std::vector<core::SlotData>{{"mine1", 4294967295u}}));
  EXPECT_EQ(loadout->cargo.size(), 2u);
  EXPECT_EQ(hangar_loadout(world, 2), std::nullopt);
}

TEST_F(HangarTest, ServerRepliesRewriteSlotsAndFundsWithinRangeOnly) {
  // A sale clears the ship id but leaves the specials and cargo of the slot stored, so an empty
  // ship name does not mean the other lists are empty.
  apply_hangar_update(world, pending_reply::ShipSold{0, 99, 500});
  EXPECT_EQ(hangar_ship_name_at(world, 0), "");
  EXPECT_EQ(world.hangar.specials[0], std::vector<std::string>{"mine1"});
  EXPECT_EQ(hangar_cargo_dump(world, 0).size(), 2u);
  EXPECT_EQ(world.funds, 500);

  // Slot 7 does not exist, so no slot receives the ship, yet the funds from the reply are still
  // taken over.
  apply_hangar_update(world, pending_reply::ShipBought{"human_hornet", 7, 300});
  EXPECT_EQ(world.funds, 300);
  for (std::uint64_t slot = 0; slot < kHangarSlots; ++slot)
    EXPECT_NE(hangar_ship_def_at(world.hangar, slot), "human_hornet");

  apply_hangar_update(world, pending_reply::SlotSwapped{9, 0, 200});
  // The selected slot is stored as received, even at 9. Code that uses it as an index depends on
  // the range checks in the queries.
  EXPECT_EQ(world.selected_slot, 9);
  EXPECT_EQ(world.funds, 200);

  // These three writes name slots outside the hangar and must return without touching any memory
  // there.
  set_hangar_slot_cargo(world, 200, {{"food", 1}});
  apply_module_slot_update(world, 4, "gun", {"laser"});
  set_hangar_slot_loadout(world, 255, core::ShipLoadout{});
}

// Ammunition belongs to the position and not to the missile type: torp2 takes over the 12 of
// torp1, and a bank added at a new position starts at 0.
TEST_F(HangarTest, ModuleUpdatesReplaceOneKindAndKeepAmmunitionByPosition) {
  apply_module_slot_update(world, 0, "missile", {"torp2"});
  EXPECT_EQ(world.hangar.missile_banks[0], (std::vector<core::SlotData>{{"torp2", 12}}));
  apply_module_slot_update(world, 0, "missile", {"torp3", "seek1"});
  EXPECT_EQ(world.hangar.missile_banks[0], (std::vector<core::SlotData>{{"torp3", 12}, {"seek1", 0}}));
  // Kinds with a single module take the first id of the list, and an empty list clears the slot.
  // An unknown kind such as "warp" changes nothing.
  apply_module_slot_update(world, 0, "shield", {});
  EXPECT_EQ(world.hangar.shields[0], "");
  apply_module_slot_update(world, 0, "generator", {"gen2", "gen3"});
  EXPECT_EQ(world.hangar.generators[0], "gen2");
  apply_module_slot_update(world, 0, "warp", {"x"});
  EXPECT_EQ(world.hangar.guns[0], (std::vector<std::string>{"laser", ""}));
}

// The expected count comes straight from the definitions, so both a missing offer and an extra one
// are noticed. The price is that of the ship's starter loadout, so it covers the fitted modules as
// well.
TEST(ShipCatalog, OffersEveryShipForSaleWithItsStarterPrice) {
  const core::DefRegistry defs;
  const std::vector<ShipOffer> offers = ship_catalog(defs);
  std::size_t for_sale = 0;
  for (const auto& [id, def] : defs.iter_ships()) for_sale += def.for_sale == 1 ? 1 : 0;
  ASSERT_EQ(offers.size(), for_sale);
  for (const ShipOffer& offer : offers) {
    EXPECT_EQ(offer.for_sale, 1);
    EXPECT_EQ(offer.cost, defs.loadout_price(core::ShipLoadout::starter_for_ship(defs, offer.def_id)));
  }
  const ShipOffer scout = ship_offer(defs, defs.get_ship("human_scout"));
  EXPECT_EQ(scout.aft_speed, 115.0f);
  EXPECT_EQ(scout.max_speed, 95.0f);
}

}  // namespace
}  // namespace kest::client::world
