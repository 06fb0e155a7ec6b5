// The trade scene as the game project builds it: the coordinator settling
// purchases and sales between the vendor panel and the cargo panel. Every
// money path is checked for credits and cargo agreeing, with the cases that
// once made or lost credits.
#include "client/trade/trade_coordinator.h"

#include <limits>

#include "engine/gui/button.h"
#include "trade_fixture.h"

namespace kest::client::trade {
namespace {

using godot::Dictionary;
using godot::String;
using godot::Vector2;

// Runs purchases and sales through the trade scene and checks that credits and cargo agree
// afterwards. A click on Buy takes the price and the coordinator stores the unit in the cargo
// panel, or gives the price back if there is no room. A right click on a cell or a drop on the
// vendor goes the other way and pays for what the cell really holds. The sums build on a start of
// 10,000 credits and on fuel bought at 100 and sold at 50. SetUp must open the scene first, since
// the tests use its vendor and cargo panels.
class TradeCoordinatorTest : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    open_trade_scene();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // pointers without checking them.
    ASSERT_NE(vendor, nullptr);
    ASSERT_NE(cargo, nullptr);
    signals->listen(vendor, "item_sold", "on_text_int");
  }
  void buy(int row) {
    // Rows count from 0. Clicking the real button runs the whole purchase path, from the vendor
    // panel through the coordinator to the cargo.
    root->gui_click(node_at<godot::Button>(vendor, "RootVBox/Scroll/ItemList/Row" + std::to_string(row) + "/HBox/Buy"));
  }
  void stock(int units_of_fuel) {
    // The units stack in one cell. A failed ASSERT returns from this helper alone, not from the
    // test that called it.
    for (int i = 0; i < units_of_fuel; ++i) ASSERT_TRUE(cargo->add_item("fuel"));
  }
  // A cargo payload as a cell builds it, then the fields a test forges.
  static Dictionary cargo_payload(const char* item, int64_t slot, int64_t quantity) {
    Dictionary data;
    data["source"] = "cargo";
    data["slot_index"] = slot;
    data["item_id"] = item;
    data["quantity"] = quantity;
    return data;
  }
  void drop_on_vendor(const Dictionary& data) {
    // The order follows the viewport, which asks before it drops. The vendor accepts the forged
    // payloads below at this point too, so what is paid is settled in the drop itself.
    ASSERT_TRUE(vendor->_can_drop_data(Vector2(), data));
    vendor->_drop_data(Vector2(), data);
  }
};

TEST_F(TradeCoordinatorTest, APurchaseLandsInTheCargoGrid) {
  buy(0);
  buy(0);
  buy(2);
  // Two fuel at 100 and one ammo at 150 leave 9,650 credits. The fuel shares a cell, so three
  // units take two cells.
  EXPECT_EQ(vendor->get_credits(), 10000 - 100 - 100 - 150);
  EXPECT_EQ(contents(cargo, 0), "fuel x2");
  EXPECT_EQ(contents(cargo, 1), "ammo x1");
  EXPECT_EQ(cargo_title_text(cargo), "SHIP CARGO  2 / 20");
}

TEST_F(TradeCoordinatorTest, APurchaseIntoAFullGridIsRefundedAtOnce) {
  // None of the twenty ids is fuel, so the purchase finds neither a free cell nor a stack to join.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(cargo->add_item(String("item") + String::num_int64(i)));
  buy(0);
  EXPECT_EQ(vendor->get_credits(), 10000);
  EXPECT_EQ(credits_label(vendor), "10,000 cr");
  EXPECT_EQ(contents(cargo, 0), "item0 x1");
  // A handler called outside a purchase has nothing to give back.
  vendor->set_credits(500);
  // Starting from 500, a wrongly repeated refund of fuel's price would show as 600.
  tree->get_root()->get_node_or_null(godot::NodePath("TradePanels"))->call("_on_item_purchased", "fuel");
  EXPECT_EQ(vendor->get_credits(), 500);
}

TEST_F(TradeCoordinatorTest, ARightClickSellsOneUnitOfTheCell) {
  stock(3);
  // Four clicks meet three units: the fourth finds an empty cell and earns nothing, which leaves 3
  // * 50 = 150.
  for (int click = 0; click < 4; ++click) root->gui_click(cell(cargo, 0), godot::MOUSE_BUTTON_RIGHT);
  EXPECT_EQ(vendor->get_credits(), 10000 + 3 * 50);
  EXPECT_EQ(credits_label(vendor), "10,150 cr");
  EXPECT_EQ(contents(cargo, 0), "");
}

TEST_F(TradeCoordinatorTest, ASaleRequestSellsOnlyTheCellsOwnItem) {
  auto* coordinator =
      godot::Object::cast_to<KestTradeCoordinator>(root->get_node_or_null(godot::NodePath("TradePanels")));
  // Ammo takes cell 0 and the two fuel units cell 1; the slots in the table refer to this layout.
  cargo->add_item("ammo");
  stock(2);
  struct Case {
    const char* what;
    const char* item;
    int64_t slot;
    int64_t paid;
  };
  const Case cases[] = {
      // Once paid 50 with nothing taken out.
      {"an index outside the grid", "fuel", 25, 0},
      {"a negative index", "fuel", -1, 0},
      {"a free cell", "fuel", 7, 0},
      // Once paid the medkit's 125 for a unit of fuel.
      {"another item's id", "medkit", 1, 50},
      {"an id outside the catalogue", "contraband", 0, 75},
  };
  // The cases run in order on the same cargo, so each is measured against the credits left by the
  // one before.
  int64_t credits = vendor->get_credits();
  for (const Case& c : cases) {
    // The price follows the unit in the cell, not the id in the request: medkit for cell 1 pays
    // fuel's 50, and contraband for cell 0 pays ammo's 75.
    coordinator->call("_on_sell_requested", c.item, c.slot);
    EXPECT_EQ(vendor->get_credits() - credits, c.paid) << c.what;
    credits = vendor->get_credits();
  }
  EXPECT_EQ(contents(cargo, 0), "");
  // The two paid cases took one unit each, so ammo is gone and fuel went from 2 to 1.
  EXPECT_EQ(contents(cargo, 1), "fuel x1");
}

TEST_F(TradeCoordinatorTest, AnItemOutsideTheCatalogueIsNeverSold) {
  cargo->add_item("contraband");
  root->gui_click(cell(cargo, 0), godot::MOUSE_BUTTON_RIGHT);
  // The right click and the drop are separate ways to sell, and an item without a price must stay
  // in the cargo on both.
  drop_on_vendor(cargo_payload("contraband", 0, 1));
  EXPECT_EQ(vendor->get_credits(), 10000);
  EXPECT_EQ(contents(cargo, 0), "contraband x1");
}

TEST_F(TradeCoordinatorTest, ADropOnTheVendorPaysForExactlyWhatLeavesTheCargo) {
  // paid is the change in credits caused by the drop, and left is what cell 4 holds afterwards, so
  // the two together show whether money and units match.
  struct Case {
    const char* what;
    Dictionary payload;
    int64_t paid;
    const char* left;
  };
  const Case cases[] = {
      // Once paid 150 and took one unit.
      {"the whole stack", cargo_payload("fuel", 4, 3), 150, ""},
      {"part of the stack", cargo_payload("fuel", 4, 1), 50, "fuel x2"},
      // Once paid 500 for three units.
      {"more than the cell holds", cargo_payload("fuel", 4, 10), 150, ""},
      {"the largest quantity", cargo_payload("fuel", 4, std::numeric_limits<int32_t>::max()), 150, ""},
      // Once took a unit for nothing.
      {"no units", cargo_payload("fuel", 4, 0), 0, "fuel x3"},
      // Once took credits away and a unit with them.
      {"a negative quantity", cargo_payload("fuel", 4, -3), 0, "fuel x3"},
      // Once paid the medkit's price for fuel.
      {"another item", cargo_payload("medkit", 4, 3), 0, "fuel x3"},
      {"another cell", cargo_payload("fuel", 5, 3), 0, "fuel x3"},
      {"an index outside the grid", cargo_payload("fuel", 40, 3), 0, "fuel x3"},
      // Once paid 150 for a drop that named no cell.
      {"no source cell", cargo_payload("fuel", -1, 3), 0, "fuel x3"},
  };
  for (const Case& c : cases) {
    // Each case starts with three fuel in cell 4: the grid is cleared, the stack is built in cell
    // 0 and then swapped over. Credits are not reset, so the difference is compared.
    for (int i = 0; i < 20; ++i) cargo->clear_slot(i);
    stock(3);
    cargo->_on_slot_drop(0, 4);
    ASSERT_EQ(contents(cargo, 4), "fuel x3") << c.what;
    const int64_t before = vendor->get_credits();
    drop_on_vendor(c.payload);
    EXPECT_EQ(vendor->get_credits() - before, c.paid) << c.what;
    EXPECT_EQ(contents(cargo, 4), c.left) << c.what;
    // The offered quantity is back at 1 after refused drops as well, so the amount of one drop
    // does not carry over to a later sale.
    EXPECT_EQ(vendor->offered_units(), 1) << c.what;
  }
}

TEST_F(TradeCoordinatorTest, DraggingAStackOntoTheVendorSellsTheWholeStack) {
  stock(3);
  // Once paid 150 and left two units in the cell.
  root->gui_drag_and_drop(cell(cargo, 0), vendor);
  EXPECT_TRUE(root->gui_is_drag_successful());
  EXPECT_EQ(vendor->get_credits(), 10150);
  EXPECT_EQ(credits_label(vendor), "10,150 cr");
  EXPECT_EQ(contents(cargo, 0), "");
  EXPECT_EQ(cargo_title_text(cargo), "SHIP CARGO  0 / 20");
  // The signal names just the item and the cell, so a single report covers all three units.
  EXPECT_EQ(signals->calls, std::vector<std::string>{"item_sold(fuel, 0)"});
}

TEST_F(TradeCoordinatorTest, ACellDroppedOverAVendorRowReachesThePanel) {
  cargo->add_item("medkit");
  // The drop lands on a label deep inside row 3, and the payload must still reach the panel, which
  // pays 125 for the medkit.
  root->gui_drag_and_drop(cell(cargo, 0),
                          node_at<godot::Control>(vendor, "RootVBox/Scroll/ItemList/Row3/HBox/Info/Name"));
  EXPECT_TRUE(root->gui_is_drag_successful());
  EXPECT_EQ(vendor->get_credits(), 10125);
  EXPECT_EQ(contents(cargo, 0), "");
}

TEST_F(TradeCoordinatorTest, ACellDroppedOnTheGridStaysInTheCargo) {
  stock(2);
  // A drop within the grid is a move between cells, so the stack changes place and no credits
  // change hands.
  root->gui_drag_and_drop(cell(cargo, 0), cell(cargo, 9));
  EXPECT_EQ(contents(cargo, 9), "fuel x2");
  EXPECT_EQ(vendor->get_credits(), 10000);
}

TEST_F(TradeCoordinatorTest, ASaleReportedWithoutADropIsOneCheckedUnit) {
  stock(3);
  auto* coordinator = root->get_node_or_null(godot::NodePath("TradePanels"));
  // With no drop before it, the report counts for one unit and pays 50, not 150 for the stack. The
  // second report names an item the cell does not hold and changes nothing, unlike a sale request,
  // which sells the cell's own item.
  coordinator->call("_on_item_sold", "fuel", 0);
  EXPECT_EQ(vendor->get_credits(), 10050);
  EXPECT_EQ(contents(cargo, 0), "fuel x2");
  coordinator->call("_on_item_sold", "repair", 0);
  EXPECT_EQ(vendor->get_credits(), 10050);
  EXPECT_EQ(contents(cargo, 0), "fuel x2");
}

TEST_F(TradeCoordinatorTest, ProceedsSaturateAtTheLargestCreditCount) {
  // The balance starts 60 below the largest value, so 150 for three fuel would pass it by 90. The
  // credits stop at the maximum and the units are still taken.
  vendor->set_credits(std::numeric_limits<int64_t>::max() - 60);
  stock(3);
  drop_on_vendor(cargo_payload("fuel", 0, 3));
  EXPECT_EQ(vendor->get_credits(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(contents(cargo, 0), "");
}

// Scenes a game script might build with one panel missing.
class TradeWithOnePanelTest : public testing::TradeTest {
 protected:
  template <class Panel>
  Panel* scene_with(const char* name) {
    auto* coordinator = memnew(KestTradeCoordinator);
    coordinator->set_name("Trade");
    auto* panel = memnew(Panel);
    panel->set_name(name);
    coordinator->add_child(panel);
    // An owner must be an ancestor, so the panel is added as a child first. The unique name is
    // found through the owner, and all of it is set before the coordinator enters the tree.
    panel->set_owner(coordinator);
    panel->set_unique_name_in_owner(true);
    root->add_child(coordinator);
    return panel;
  }
};

TEST_F(TradeWithOnePanelTest, ACoordinatorBesideThePanelsWiresThemToo) {
  auto* shop = memnew(godot::Control);
  shop->set_name("Shop");
  auto* coordinator = memnew(KestTradeCoordinator);
  auto* beside_vendor = memnew(KestVendorPanel);
  auto* beside_cargo = memnew(KestCargoPanel);
  beside_vendor->set_name("VendorPanel");
  beside_cargo->set_name("CargoPanel");
  // Here the coordinator is neither parent nor owner of the panels. All three are siblings owned
  // by shop, and the unique names resolve through that shared owner.
  for (godot::Node* node : {static_cast<godot::Node*>(coordinator), static_cast<godot::Node*>(beside_vendor),
                            static_cast<godot::Node*>(beside_cargo)}) {
    shop->add_child(node);
    node->set_owner(shop);
  }
  beside_vendor->set_unique_name_in_owner(true);
  beside_cargo->set_unique_name_in_owner(true);
  root->add_child(shop);
  root->gui_click(node_at<godot::Button>(beside_vendor, "RootVBox/Scroll/ItemList/Row4/HBox/Buy"));
  EXPECT_EQ(contents(beside_cargo, 0), "circuit x1");
  root->gui_click(cell(beside_cargo, 0), godot::MOUSE_BUTTON_RIGHT);
  // The circuit is bought for 300 and sold for 150, which leaves 9,850 credits.
  EXPECT_EQ(beside_vendor->get_credits(), 10000 - 300 + 150);
  EXPECT_EQ(contents(beside_cargo, 0), "");
}

TEST_F(TradeWithOnePanelTest, WithoutACargoPanelAPurchaseIsRefunded) {
  auto* alone = scene_with<KestVendorPanel>("VendorPanel");
  root->gui_click(node_at<godot::Button>(alone, "RootVBox/Scroll/ItemList/Row1/HBox/Buy"));
  // No panel can take the unit, so the price has to come back in full.
  EXPECT_EQ(alone->get_credits(), 10000);
}

TEST_F(TradeWithOnePanelTest, WithoutAVendorPanelNoUnitIsGivenAway) {
  auto* alone = scene_with<KestCargoPanel>("CargoPanel");
  alone->add_item("fuel");
  root->gui_click(cell(alone, 0), godot::MOUSE_BUTTON_RIGHT);
  // No vendor is there to pay, so the sale request must leave the unit in its cell.
  EXPECT_EQ(contents(alone, 0), "fuel x1");
}

}  // namespace
}  // namespace kest::client::trade
