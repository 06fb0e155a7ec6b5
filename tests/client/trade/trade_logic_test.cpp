// The trade panels' plain logic, reached without a scene tree: the
// catalogue, the cargo hold, the money arithmetic and the drag payload.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "client/trade/cargo_hold.h"
#include "client/trade/trade_catalogue.h"
#include "client/trade/trade_credits.h"
#include "client/trade/trade_drag_data.h"
#include "engine/variant/array.h"

namespace kest::client::trade {
namespace {

constexpr int64_t MOST = std::numeric_limits<int64_t>::max();
constexpr int64_t LEAST = std::numeric_limits<int64_t>::min();
// The largest count a cell can hold, since quantities are 32 bits wide while indices and credits
// are 64.
constexpr int32_t MOST_UNITS = std::numeric_limits<int32_t>::max();

TEST(TradeCatalogue, HoldsTheTenRowsInVendorOrder) {
  // Stops the test on a different count, because the loop below would otherwise read past the ten
  // expected ids.
  ASSERT_EQ(VENDOR_ITEM_COUNT, 10u);
  const char* ids[] = {"fuel",   "medkit", "ammo",    "repair", "circuit",
                       "energy", "ore",    "missile", "shield", "capacitor"};
  for (std::size_t i = 0; i < VENDOR_ITEM_COUNT; ++i) EXPECT_EQ(VENDOR_ITEMS[i].id, ids[i]) << i;
  EXPECT_EQ(VENDOR_ITEMS[6].name, "Raw Ore");
  EXPECT_EQ(VENDOR_ITEMS[6].buy_price, 75u);
  EXPECT_EQ(VENDOR_ITEMS[6].sell_price, 35u);
  EXPECT_EQ(VENDOR_ITEMS[9].icon_path, "res://resources/art/ui_icons/plasma_capacitor.png");
}

TEST(TradeCatalogue, FindsExactIdsOnly) {
  const VendorItem* fuel = find_vendor_item("fuel");
  ASSERT_NE(fuel, nullptr);
  // Compares addresses: the lookup returns a pointer into the table itself, not to a copy of the
  // row.
  EXPECT_EQ(fuel, &VENDOR_ITEMS[0]);
  EXPECT_EQ(fuel->buy_price, 100u);
  EXPECT_EQ(fuel->sell_price, 50u);
  ASSERT_NE(find_vendor_item("capacitor"), nullptr);
  EXPECT_EQ(find_vendor_item("capacitor")->sell_price, 135u);
  // Matching ignores neither case nor surrounding spaces, and a longer id that starts with a known
  // one does not match either.
  for (const char* missing : {"Fuel", " fuel", "fuel ", "", "__buy__", "fuel_canister"}) {
    EXPECT_EQ(find_vendor_item(missing), nullptr) << '"' << missing << '"';
  }
  // Evaluated at compile time, so the build fails if the lookup stops being usable in constant
  // expressions.
  static_assert(find_vendor_item("ore")->sell_price == 35);
}

class CargoHoldTest : public ::testing::Test {
 protected:
  // Gives each cell its own id, so nothing stacks and item7 ends up in cell 7. The hold must be
  // empty beforehand, or the last additions are refused.
  void fill_with_distinct_items() {
    for (int i = 0; i < CARGO_CAPACITY; ++i) ASSERT_TRUE(add_item(slots, "item" + std::to_string(i)));
  }
  CargoSlots slots;
};

TEST_F(CargoHoldTest, AddedItemsStackOnTheirCellOrFillTheFirstFreeOne) {
  EXPECT_TRUE(add_item(slots, "fuel"));
  EXPECT_TRUE(add_item(slots, "fuel"));
  EXPECT_EQ(slots[0].item_id, "fuel");
  EXPECT_EQ(slots[0].quantity, 2);
  EXPECT_EQ(used_slot_count(slots), 1);
  EXPECT_EQ(cargo_title(used_slot_count(slots)), "SHIP CARGO  1 / 20");

  EXPECT_TRUE(add_item(slots, "ammo"));
  EXPECT_TRUE(clear_slot(slots, 0));
  // Cell 0 is free again, yet this unit joins the ammo in cell 1. The search for a matching stack
  // must cover the whole hold before a free cell is taken; otherwise ammo would be split over two
  // cells. The medkit that follows has no stack and takes cell 0.
  EXPECT_TRUE(add_item(slots, "ammo"));
  EXPECT_EQ(slots[1].quantity, 2);
  EXPECT_TRUE(add_item(slots, "medkit"));
  EXPECT_EQ(slots[0].item_id, "medkit");
  EXPECT_EQ(slots[0].quantity, 1);
}

TEST_F(CargoHoldTest, AFullHoldRefusesNewItemsButStacksKnownOnes) {
  fill_with_distinct_items();
  // A copy taken before the refused call, to show that a refusal leaves every id where it was.
  const CargoSlots before = slots;
  EXPECT_FALSE(add_item(slots, "fuel"));
  for (int i = 0; i < CARGO_CAPACITY; ++i) EXPECT_EQ(slots[i].item_id, before[i].item_id);
  // A full hold blocks only items that need a new cell; a known item grows its stack and the used
  // count stays at 20.
  EXPECT_TRUE(add_item(slots, "item7"));
  EXPECT_EQ(slots[7].quantity, 2);
  EXPECT_EQ(used_slot_count(slots), 20);
}

TEST_F(CargoHoldTest, UnknownAndEmptyIdsAreStoredUnchecked) {
  EXPECT_TRUE(add_item(slots, "contraband"));
  EXPECT_EQ(slots[0].item_id, "contraband");
  EXPECT_TRUE(add_item(slots, ""));
  EXPECT_EQ(slots[1].item_id, "");
  EXPECT_EQ(slots[1].quantity, 1);
  // Two cells hold a unit, but the one without an id is not counted: the used count goes by id,
  // not by quantity.
  EXPECT_EQ(used_slot_count(slots), 1);
}

TEST_F(CargoHoldTest, AFullStackNeverWrapsAndSpillsIntoAFreeCell) {
  // One more unit here would overflow the 32-bit quantity. The stack is passed over and the unit
  // opens a second ore cell with quantity 1, so one item may occupy several cells.
  slots[0] = {"ore", MOST_UNITS};
  EXPECT_TRUE(add_item(slots, "ore"));
  EXPECT_EQ(slots[0].quantity, MOST_UNITS);
  EXPECT_EQ(slots[1].item_id, "ore");
  EXPECT_EQ(slots[1].quantity, 1);
  // With all twenty cells at the limit there is neither room in a stack nor a free cell, so the
  // call is refused and no quantity changes.
  for (auto& slot : slots) slot = {"ore", MOST_UNITS};
  EXPECT_FALSE(add_item(slots, "ore"));
  EXPECT_EQ(slots[19].quantity, MOST_UNITS);
}

TEST_F(CargoHoldTest, RemovingTakesOneUnitAndFreesTheLast) {
  slots[3] = {"fuel", 3};
  slots[4] = {"ammo", 1};
  EXPECT_TRUE(remove_item_at(slots, 3));
  EXPECT_EQ(slots[3].quantity, 2);
  EXPECT_TRUE(remove_item_at(slots, 4));
  EXPECT_EQ(slots[4].item_id, "");
  EXPECT_EQ(slots[4].quantity, 0);
  // True means that the index was valid, not that a unit was removed: the cell is already free and
  // its quantity stays at 0 instead of going negative.
  EXPECT_TRUE(remove_item_at(slots, 4));
  EXPECT_EQ(slots[4].quantity, 0);
  // The last value has only zeros in its low 32 bits. Narrowing it before the range check would
  // turn it into the valid index 0.
  for (const int64_t bad : {int64_t{-1}, int64_t{20}, int64_t{1} << 40}) {
    EXPECT_FALSE(remove_item_at(slots, bad));
    EXPECT_FALSE(clear_slot(slots, bad));
  }
  EXPECT_EQ(slots[3].quantity, 2);
}

TEST_F(CargoHoldTest, DropsSwapWholeCellsAndNeverMerge) {
  slots[0] = {"fuel", 3};
  EXPECT_TRUE(swap_slots(slots, 0, 5));
  EXPECT_EQ(slots[0].item_id, "");
  EXPECT_EQ(slots[5].item_id, "fuel");
  EXPECT_EQ(slots[5].quantity, 3);
  slots[2] = {"fuel", 1};
  // Both cells hold fuel, 1 and 3 units, and they trade places. Merging would have left 4 in one
  // cell.
  EXPECT_TRUE(swap_slots(slots, 2, 5));
  EXPECT_EQ(slots[2].quantity, 3);
  EXPECT_EQ(slots[5].quantity, 1);
  // Dropping a cell on itself counts as no swap and returns false, as an index out of range does.
  EXPECT_FALSE(swap_slots(slots, 3, 3));
  EXPECT_FALSE(swap_slots(slots, 0, 20));
  EXPECT_FALSE(swap_slots(slots, -1, 2));
  EXPECT_EQ(slots[2].quantity, 3);
}

TEST_F(CargoHoldTest, ASaleTakesAtMostWhatTheCellHoldsOfItsOwnItem) {
  // `taken` is the expected return value and `left` the quantity that remains in cell 4, whichever
  // cell the call named.
  struct Case {
    const char* what;
    int64_t slot;
    const char* item;
    int64_t wanted;
    int32_t taken;
    int32_t left;
  };
  const Case cases[] = {
      {"one unit", 4, "fuel", 1, 1, 2},
      {"the whole stack", 4, "fuel", 3, 3, 0},
      {"more than the stack", 4, "fuel", 50, 3, 0},
      {"the largest quantity", 4, "fuel", MOST, 3, 0},
      {"none", 4, "fuel", 0, 0, 3},
      {"a negative quantity", 4, "fuel", -5, 0, 3},
      {"another item", 4, "medkit", 1, 0, 3},
      {"an empty id", 4, "", 1, 0, 3},
      {"a free cell", 5, "fuel", 1, 0, 3},
      {"an invalid index", 25, "fuel", 1, 0, 3},
      {"a negative index", -1, "fuel", 1, 0, 3},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh hold with 3 fuel in cell 4, so no case depends on the one
    // before it. Asking for 50 takes 3 and leaves 0, which must also clear the id; asking for -5
    // takes nothing and leaves 3.
    CargoSlots hold;
    hold[4] = {"fuel", 3};
    EXPECT_EQ(take_units(hold, c.slot, c.item, c.wanted), c.taken) << c.what;
    EXPECT_EQ(hold[4].quantity, c.left) << c.what;
    EXPECT_EQ(hold[4].item_id, c.left > 0 ? "fuel" : "") << c.what;
  }
}

TEST(TradeCredits, APurchaseNeedsTheWholePrice) {
  EXPECT_EQ(credits_after_purchase(100, 100), 0);
  EXPECT_EQ(credits_after_purchase(10000, 250), 9750);
  EXPECT_EQ(credits_after_purchase(99, 100), std::nullopt);
  EXPECT_EQ(credits_after_purchase(-2500, 75), std::nullopt);
  // A negative balance refuses even a price of zero, so the sign is checked apart from the price.
  EXPECT_EQ(credits_after_purchase(LEAST, 0), std::nullopt);
  // Cast to a signed number this price would be -1 and seem affordable. The comparison has to
  // respect the full unsigned range.
  EXPECT_EQ(credits_after_purchase(MOST, std::numeric_limits<uint64_t>::max()), std::nullopt);
  EXPECT_EQ(credits_after_purchase(MOST, 1), MOST - 1);
}

TEST(TradeCredits, SumsAndProceedsSaturate) {
  EXPECT_EQ(add_credits(10000, 50), 10050);
  EXPECT_EQ(add_credits(100, -250), -150);
  EXPECT_EQ(add_credits(MOST, 50), MOST);
  EXPECT_EQ(add_credits(LEAST, -1), LEAST);
  // Operands of opposite sign cannot overflow, so even the two extremes give their exact sum, -1,
  // with no clamping.
  EXPECT_EQ(add_credits(MOST, LEAST), -1);
  EXPECT_EQ(sale_proceeds(50, 3), 150);
  EXPECT_EQ(sale_proceeds(50, 0), 0);
  EXPECT_EQ(sale_proceeds(50, -3), 0);
  // The product is 536,870,911,750, too large for 32 bits but well inside 64, so it must come out
  // exact and not clamped.
  EXPECT_EQ(sale_proceeds(250, MOST_UNITS), int64_t{250} * MOST_UNITS);
  // Plain unsigned multiplication would wrap around here. The next case does not wrap, but 2^63 is
  // one more than the largest signed value, so it is clamped too.
  EXPECT_EQ(sale_proceeds(std::numeric_limits<uint64_t>::max(), 2), MOST);
  EXPECT_EQ(sale_proceeds(uint64_t{1} << 63, 1), MOST);
}

TEST(TradeCredits, TheLabelGroupsThousands) {
  // -999 guards against a separator right after the minus sign. LEAST has no positive counterpart
  // in 64 bits, so its digits cannot come from simply negating it.
  const std::pair<int64_t, const char*> cases[] = {
      {10000, "10,000 cr"},
      {999, "999 cr"},
      {1000, "1,000 cr"},
      {1234567, "1,234,567 cr"},
      {0, "0 cr"},
      {-2500, "-2,500 cr"},
      {-999, "-999 cr"},
      {MOST, "9,223,372,036,854,775,807 cr"},
      {LEAST, "-9,223,372,036,854,775,808 cr"},
  };
  for (const auto& [credits, text] : cases) EXPECT_EQ(credits_text(credits), text) << credits;
}

TEST(TradeDragData, TheCargoFormCarriesItsKeysInOrder) {
  const godot::Dictionary data = cargo_drag_data(3, "fuel", 12);
  const godot::Array keys = data.keys();
  ASSERT_EQ(keys.size(), 4);
  const char* expected[] = {"source", "slot_index", "item_id", "quantity"};
  // A dictionary keeps insertion order, so this fixes the order in which the payload is filled as
  // well as its key names.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(godot::String(keys[i]), expected[i]) << i;
  EXPECT_EQ(drag_source(data), DragSource::cargo);
  const CargoDrop drop = read_cargo_drop(data);
  EXPECT_EQ(drop.item_id, "fuel");
  EXPECT_EQ(drop.slot_index, 3);
  EXPECT_EQ(drop.quantity, 12);
}

TEST(TradeDragData, TheSourceMustBeAStringOfAKnownForm) {
  godot::Dictionary vendor;
  vendor["source"] = "vendor";
  EXPECT_EQ(drag_source(vendor), DragSource::vendor);
  // None of these is a dictionary with a source. The bare text "cargo" is refused because the form
  // is read from the "source" entry, not from the payload itself.
  const godot::Variant refused[] = {godot::Variant(), godot::Variant("cargo"), godot::Variant(godot::Array()),
                                    godot::Variant(godot::Dictionary())};
  for (const godot::Variant& data : refused) EXPECT_EQ(drag_source(data), DragSource::other);
  // A StringName with the right text is still another variant type than String, so it does not
  // count as a source.
  for (const godot::Variant& source :
       {godot::Variant(godot::StringName("cargo")), godot::Variant("Cargo"), godot::Variant(""), godot::Variant(1)}) {
    godot::Dictionary data;
    data["source"] = source;
    EXPECT_EQ(drag_source(data), DragSource::other);
  }
}

TEST(TradeDragData, MistypedEntriesReadAsTheirDefaults) {
  godot::Dictionary data;
  data["source"] = "cargo";
  CargoDrop drop = read_cargo_drop(data);
  EXPECT_EQ(drop.item_id, "");
  EXPECT_EQ(drop.slot_index, -1);
  EXPECT_EQ(drop.quantity, 1);
  data["item_id"] = godot::StringName("fuel");
  // A float is not converted even when it is whole, so the index reads as -1 rather than 2.
  data["slot_index"] = 2.0;
  // 2^31 is one above the largest 32-bit value. It falls back to the default 1 instead of wrapping
  // to a negative quantity.
  data["quantity"] = int64_t{1} << 31;
  drop = read_cargo_drop(data);
  EXPECT_EQ(drop.item_id, "");
  EXPECT_EQ(drop.slot_index, -1);
  EXPECT_EQ(drop.quantity, 1);
  // The lowest 32-bit value is still in range and is read as it stands. The -3 below passes too:
  // the reader checks type and width, not sense, so code using a drop must handle negative numbers
  // itself.
  data["slot_index"] = -(int64_t{1} << 31);
  data["quantity"] = -3;
  drop = read_cargo_drop(data);
  EXPECT_EQ(drop.slot_index, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(drop.quantity, -3);
  // item_id is still the StringName set earlier, and this reader refuses it just as
  // read_cargo_drop() does.
  EXPECT_EQ(vendor_drop_item(data), "");
  data["item_id"] = "ammo";
  EXPECT_EQ(vendor_drop_item(data), "ammo");
}

}  // namespace
}  // namespace kest::client::trade
