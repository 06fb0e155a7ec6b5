// The vendor panel in a scene tree: its rows, the credits and their text at
// the boundaries, purchases and the drop filter. Sales by drop are settled
// by the coordinator (trade_coordinator_test).
#include "client/trade/vendor_panel.h"

#include <limits>

#include "client/trade/trade_catalogue.h"
#include "engine/gui/button.h"
#include "engine/gui/texture_rect.h"
#include "engine/variant/array.h"
#include "trade_fixture.h"

namespace kest::client::trade {
namespace {

using godot::Color;
using godot::Dictionary;
using godot::Ref;
using godot::String;
using godot::Variant;
using godot::Vector2;

constexpr int64_t MOST = std::numeric_limits<int64_t>::max();
constexpr int64_t LEAST = std::numeric_limits<int64_t>::min();

// Puts a single vendor panel under the root, with no coordinator to settle its sales. Credits
// therefore change only through purchases and direct calls.
class VendorPanelTest : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    panel = memnew(KestVendorPanel);
    panel->set_name("VendorPanel");
    // Entering the tree is what makes the panel build its child nodes, so path lookups work only
    // after this line.
    root->add_child(panel);
    signals->listen(panel, "item_purchased", "on_text");
    signals->listen(panel, "item_sold", "on_text_int");
  }
  std::string row_path(int index, const char* child) const {
    // The child may itself be a path: index 3 with "Info/Name" gives
    // "RootVBox/Scroll/ItemList/Row3/HBox/Info/Name".
    return "RootVBox/Scroll/ItemList/Row" + std::to_string(index) + "/HBox/" + child;
  }
  godot::Button* buy_button(int index) const { return node_at<godot::Button>(panel, row_path(index, "Buy")); }
  KestVendorPanel* panel = nullptr;
};

TEST_F(VendorPanelTest, ANewPanelListsTheCatalogueWithTenThousandCredits) {
  EXPECT_EQ(panel->get_custom_minimum_size(), Vector2(280, 400));
  EXPECT_EQ(panel->get_mouse_filter(), godot::Control::MOUSE_FILTER_STOP);
  EXPECT_EQ(credits_label(panel), "10,000 cr");
  EXPECT_EQ(node_at<godot::Label>(panel, "RootVBox/TitleMargin/TitleHBox/Title")->get_text(), "STATION STORE");
  const godot::Node* list = panel->get_node_or_null(godot::NodePath("RootVBox/Scroll/ItemList"));
  ASSERT_NE(list, nullptr);
  // Ends the test on a wrong count before the loop asks for children by index.
  ASSERT_EQ(list->get_child_count(), 10);
  const char* prices[] = {"100 cr", "250 cr", "150 cr", "500 cr", "300 cr",
                          "200 cr", "75 cr",  "400 cr", "350 cr", "275 cr"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(list->get_child(i)->get_name(), godot::StringName("Row" + std::to_string(i)));
    EXPECT_EQ(node_at<godot::Label>(panel, row_path(i, "Info/Name"))->get_text(), String(VENDOR_ITEMS[i].name));
    EXPECT_EQ(node_at<godot::Label>(panel, row_path(i, "Info/Price"))->get_text(), prices[i]) << i;
    const auto* icon = node_at<godot::TextureRect>(panel, row_path(i, "Icon"));
    // Icons are compared by resource path, so this also fails when a texture did not load:
    // path_of() then gives "".
    EXPECT_EQ(path_of(icon->get_texture()), VENDOR_ITEMS[i].icon_path);
    EXPECT_EQ(icon->get_custom_minimum_size(), Vector2(32, 32));
    ASSERT_NE(buy_button(i), nullptr);
    EXPECT_EQ(buy_button(i)->get_text(), "Buy");
  }
  EXPECT_EQ(node_at<godot::Label>(panel, row_path(0, "Info/Name"))->get_text(), "Fuel Canister");
}

TEST_F(VendorPanelTest, EachRowAndButtonHasItsOwnStyles) {
  const Ref<godot::StyleBoxFlat> row0 = as<godot::StyleBoxFlat>(
      node_at<godot::Control>(panel, "RootVBox/Scroll/ItemList/Row0")->get_theme_stylebox("panel"));
  const Ref<godot::StyleBoxFlat> row1 = as<godot::StyleBoxFlat>(
      node_at<godot::Control>(panel, "RootVBox/Scroll/ItemList/Row1")->get_theme_stylebox("panel"));
  ASSERT_TRUE(row0.is_valid());
  // Compares the objects, not their values: rows must not share one style box, or restyling a row
  // would restyle the others.
  EXPECT_NE(row0.ptr(), row1.ptr());
  EXPECT_EQ(row0->get_bg_color(), Color(0.06f, 0.08f, 0.12f, 0.7f));
  EXPECT_EQ(row0->get_border_color(), Color(0.2f, 0.25f, 0.35f, 0.4f));
  EXPECT_EQ(row0->get_corner_radius(), 2);
  EXPECT_EQ(row0->get_content_margin(0), 4.0f);
  // The parts of a button style that differ by state; border width, corner radius and margin are
  // the same for the three states.
  struct Look {
    const char* state;
    Color background;
    Color border;
  };
  const Look looks[] = {{"normal", Color(0, 0.35f, 0.12f, 0.9f), Color(0, 0.6f, 0.2f, 0.8f)},
                        {"hover", Color(0, 0.45f, 0.15f, 1), Color(0, 0.8f, 0.3f, 1)},
                        {"pressed", Color(0, 0.55f, 0.2f, 1), Color(0.2f, 1, 0.4f, 1)}};
  for (const Look& look : looks) {
    const Ref<godot::StyleBoxFlat> style = as<godot::StyleBoxFlat>(buy_button(3)->get_theme_stylebox(look.state));
    ASSERT_TRUE(style.is_valid()) << look.state;
    // Button 4 must have its own box for the same state, for the same reason as the rows.
    EXPECT_NE(style.ptr(), buy_button(4)->get_theme_stylebox(look.state).ptr());
    EXPECT_EQ(style->get_bg_color(), look.background) << look.state;
    EXPECT_EQ(style->get_border_color(), look.border) << look.state;
    EXPECT_EQ(style->get_border_width_min(), 1);
    EXPECT_EQ(style->get_corner_radius(), 3);
    EXPECT_EQ(style->get_content_margin(0), 2.0f);
  }
  EXPECT_EQ(buy_button(3)->get_theme_color("font_color"), Color(0.7f, 1, 0.7f, 1));
  // The button sets no font of its own, so it takes the one its theme provides.
  EXPECT_FALSE(buy_button(3)->has_theme_font_override("font"));
}

TEST_F(VendorPanelTest, APressBuysWhenTheCreditsCoverThePrice) {
  // Calling by name also checks that the method is bound for scripts. Fuel costs 100, so this is
  // the exact price and the purchase leaves 0.
  panel->call("set_credits", 100);
  root->gui_click(buy_button(0));
  EXPECT_EQ(panel->get_credits(), 0);
  EXPECT_EQ(credits_label(panel), "0 cr");
  // Comparing the whole list also proves that the click emitted nothing else.
  EXPECT_EQ(signals->calls, std::vector<std::string>{"item_purchased(fuel)"});

  signals->calls.clear();
  // One credit short: the balance stays as it was and no signal is sent.
  panel->set_credits(99);
  root->gui_click(buy_button(0));
  EXPECT_EQ(panel->get_credits(), 99);
  EXPECT_TRUE(signals->calls.empty());
}

TEST_F(VendorPanelTest, AnIndexOutsideTheCatalogueFailsTheCall) {
  // The nearest index on each side of the valid range 0 to 9.
  for (const int index : {10, -1}) {
    // Without clearing, the error from index 10 would satisfy the check for index -1.
    log.clear();
    panel->call("_on_buy_pressed", index);
    EXPECT_TRUE(log.contains(godot::LogKind::ERROR, "no catalogue row")) << index;
  }
  EXPECT_EQ(panel->get_credits(), 10000);
  EXPECT_TRUE(signals->calls.empty());
}

TEST_F(VendorPanelTest, NegativeCreditsShowAndRefuseEveryPurchase) {
  panel->call("set_credits", -2500);
  EXPECT_EQ(credits_label(panel), "-2,500 cr");
  // Tries every row, down to the cheapest at 75, since a debt must block all of them.
  for (int i = 0; i < 10; ++i) root->gui_click(buy_button(i));
  EXPECT_EQ(panel->get_credits(), -2500);
  EXPECT_TRUE(signals->calls.empty());
}

TEST_F(VendorPanelTest, CreditsSaturateAndShowAtTheirLimits) {
  panel->set_credits(LEAST);
  EXPECT_EQ(credits_label(panel), "-9,223,372,036,854,775,808 cr");
  panel->call("add_credits", -1);
  EXPECT_EQ(panel->get_credits(), LEAST);
  // Only 10 below the limit, so adding 50 has to stop at the limit instead of wrapping to a
  // negative balance.
  panel->set_credits(MOST - 10);
  panel->call("add_credits", 50);
  EXPECT_EQ(panel->get_credits(), MOST);
  EXPECT_EQ(credits_label(panel), "9,223,372,036,854,775,807 cr");
  // Row 3 costs 500. The purchase is taken from the clamped balance, so the 40 credits lost to
  // clamping do not come back.
  root->gui_click(buy_button(3));
  EXPECT_EQ(panel->get_credits(), MOST - 500);
}

TEST_F(VendorPanelTest, AddingNothingRewritesTheLabel) {
  auto* label = node_at<godot::Label>(panel, "RootVBox/TitleMargin/TitleHBox/Credits");
  // Plants a wrong text to show that adding zero still refreshes the label; an early return for
  // zero would leave it in place.
  label->set_text("stale");
  panel->call("add_credits", 0);
  EXPECT_EQ(panel->get_credits(), 10000);
  EXPECT_EQ(label->get_text(), "10,000 cr");
}

TEST_F(VendorPanelTest, CreditsChangedBeforeTheTreeShowOnEntry) {
  auto* early = memnew(KestVendorPanel);
  early->set_credits(1234567);
  early->add_credits(1);
  // No label exists yet, so both calls can only store the number. The text is made from it once
  // the panel enters the tree.
  EXPECT_EQ(early->get_child_count(), 0);
  root->add_child(early);
  EXPECT_EQ(credits_label(early), "1,234,568 cr");
}

TEST_F(VendorPanelTest, WithoutItsLabelTheCountStillChanges) {
  godot::Node* label = panel->get_node_or_null(godot::NodePath("RootVBox/TitleMargin/TitleHBox/Credits"));
  // Once removed, the label no longer belongs to the tree, so the test has to free it itself at
  // the end.
  label->get_parent()->remove_child(label);
  // The panel must cope with a missing label and still update its count, from 10,000 to 10,005.
  panel->add_credits(5);
  EXPECT_EQ(panel->get_credits(), 10005);
  memdelete(label);
}

TEST_F(VendorPanelTest, OnlyACargoPayloadIsAccepted) {
  Dictionary cargo;
  cargo["source"] = "cargo";
  // The source alone decides acceptance here; this payload names no item at all.
  EXPECT_TRUE(panel->_can_drop_data(Vector2(), cargo));
  Dictionary vendor_form;
  vendor_form["source"] = "vendor";
  vendor_form["item_id"] = "fuel";
  Dictionary name_source;
  name_source["source"] = godot::StringName("cargo");
  name_source["item_id"] = "fuel";
  const Variant refused[] = {vendor_form, name_source, Dictionary(), godot::Array(), Variant("cargo")};
  for (const Variant& data : refused) {
    EXPECT_FALSE(panel->_can_drop_data(Vector2(), data));
    // The drop is sent despite the refusal, to show that _drop_data() makes its own check and does
    // not rely on _can_drop_data() having run.
    panel->_drop_data(Vector2(), data);
  }
  EXPECT_TRUE(signals->calls.empty());
  EXPECT_EQ(panel->get_credits(), 10000);
}

TEST_F(VendorPanelTest, ADropReportsTheSaleAndLeavesThePaymentToItsSettlement) {
  const auto payload = [](const char* item) {
    Dictionary data;
    data["source"] = "cargo";
    // A null item leaves the key out entirely, which differs from an entry holding empty text.
    if (item != nullptr) data["item_id"] = item;
    return data;
  };
  Dictionary full = payload("fuel");
  full["slot_index"] = 4;
  full["quantity"] = 3;
  // The signal carries the slot index, 4, and not the quantity, 3.
  panel->_drop_data(Vector2(), full);
  Dictionary float_slot = payload("ore");
  float_slot["slot_index"] = 2.0;
  // The float index is not accepted as a slot, so the sale is reported with -1.
  panel->_drop_data(Vector2(), float_slot);
  // This item has no catalogue row, and the next payload has no item. Neither emits a signal,
  // which is why only two entries are expected.
  panel->_drop_data(Vector2(), payload("contraband"));
  panel->_drop_data(Vector2(), payload(nullptr));
  EXPECT_EQ(signals->calls, (std::vector<std::string>{"item_sold(fuel, 4)", "item_sold(ore, -1)"}));
  // Nobody took anything out of a cargo hold, so nothing is paid.
  EXPECT_EQ(panel->get_credits(), 10000);
  // By now the offer is one unit again; the 3 from the first drop does not linger.
  EXPECT_EQ(panel->offered_units(), 1);
}

}  // namespace
}  // namespace kest::client::trade
