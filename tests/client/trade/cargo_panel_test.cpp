// The cargo panel in a scene tree: its tree and title, stacking and
// capacity as the cells show them, swaps on drop, the right-click sale
// request and the panel outside the tree.
#include "client/trade/cargo_panel.h"

#include "engine/gui/containers.h"
#include "engine/gui/separator.h"
#include "engine/gui/texture_rect.h"
#include "trade_fixture.h"

namespace kest::client::trade {
namespace {

using godot::Color;
using godot::Ref;
using godot::String;

// Drives a cargo panel in the fixture's scene tree through direct calls, bound names, signals and
// simulated mouse input, then reads the result back in two ways. shown reads the cell node, so it
// tells what was last displayed, while contents tells what the panel holds; a difference between
// them means that no refresh ran. SetUp puts the panel into the tree first, because changes made
// outside it do not reach the cell nodes.
class CargoPanelTest : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    panel = memnew(KestCargoPanel);
    panel->set_name("CargoPanel");
    root->add_child(panel);
  }
  // What cell node `index` shows: "id xN icon-path" or "" when clear.
  std::string shown(int index) const {
    const KestInventorySlot* node = cell(panel, index);
    // Both fields must be blank. A cell with no id but a leftover quantity of 5 would print as "
    // x5 " instead of passing for clear.
    if (node->get_item_id().is_empty() && node->get_quantity() == 0) return "";
    return node->get_item_id().str() + " x" + std::to_string(node->get_quantity()) + " " +
           path_of(node->state().texture);
  }
  KestCargoPanel* panel = nullptr;
};

TEST_F(CargoPanelTest, ANewPanelShowsTwentyEmptyCellsInRowsOfFive) {
  EXPECT_EQ(panel->get_custom_minimum_size(), godot::Vector2(320, 400));
  EXPECT_EQ(panel->get_self_modulate(), Color(0.67f, 0.67f, 0.67f, 1.0f));
  const Ref<godot::StyleBoxTexture> frame = as<godot::StyleBoxTexture>(panel->get_theme_stylebox("panel"));
  ASSERT_TRUE(frame.is_valid());
  EXPECT_EQ(frame->get_texture_margin(), 6.0f);
  EXPECT_EQ(path_of(frame->get_texture()), "res://resources/art/ui/square-panel.svg");

  auto* grid = node_at<godot::GridContainer>(panel, "RootVBox/Scroll/GridMargin/Grid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->get_columns(), 5);
  ASSERT_EQ(grid->get_child_count(), 20);
  for (int i = 0; i < 20; ++i) {
    ASSERT_NE(cell(panel, i), nullptr) << i;
    EXPECT_EQ(cell(panel, i)->get_slot_index(), i);
    EXPECT_EQ(shown(i), "") << i;
  }
  EXPECT_EQ(cargo_title_text(panel), "SHIP CARGO  0 / 20");
  auto* title = node_at<godot::Label>(panel, "RootVBox/TitleMargin/Title");
  EXPECT_EQ(title->get_theme_font_size("font_size"), 12);
  EXPECT_EQ(title->get_theme_color("font_color"), Color(0.0f, 0.667f, 1.0f, 1.0f));
  EXPECT_EQ(title->get_theme_font("font")->get_path(), "res://resources/fonts/TitilliumWeb-Bold.ttf");
  const godot::Node* column = panel->get_node_or_null(godot::NodePath("RootVBox"));
  ASSERT_EQ(column->get_child_count(), 4);
  EXPECT_NE(godot::Object::cast_to<godot::HSeparator>(column->get_child(1)), nullptr);
  auto* hint_label =
      godot::Object::cast_to<godot::Label>(column->get_child(3)->get_node_or_null(godot::NodePath("Hint")));
  ASSERT_NE(hint_label, nullptr);
  EXPECT_EQ(hint_label->get_text(), "Right-click to sell  |  Drag to rearrange");
  EXPECT_EQ(hint_label->get_theme_font("font")->get_path(), "res://resources/fonts/TitilliumWeb-Regular.ttf");
  EXPECT_EQ(hint_label->get_theme_font_size("font_size"), 8);
}

TEST_F(CargoPanelTest, StackedItemsShowInTheirCellWithTheirIcon) {
  // One unit goes in through the bound method and one through the direct C++ call, and both must
  // reach the same stack.
  EXPECT_TRUE(panel->call("add_item", "fuel"));
  EXPECT_TRUE(panel->add_item("fuel"));
  EXPECT_EQ(shown(0), "fuel x2 res://resources/art/ui_icons/fuel_canister.png");
  EXPECT_EQ(cargo_title_text(panel), "SHIP CARGO  1 / 20");
  EXPECT_TRUE(panel->add_item("contraband"));
  // This item has no icon, so the path is empty and the text ends with the space before it.
  EXPECT_EQ(shown(1), "contraband x1 ");
  EXPECT_EQ(cargo_title_text(panel), "SHIP CARGO  2 / 20");
  // An empty id returns true but takes no cell, so the third cell stays clear and the count stays
  // at 2.
  EXPECT_TRUE(panel->add_item(""));
  EXPECT_EQ(shown(2), "");
  EXPECT_EQ(cargo_title_text(panel), "SHIP CARGO  2 / 20");
}

TEST_F(CargoPanelTest, AFullGridRefusesANewItemAndStillStacks) {
  // Twenty different ids are needed to fill the grid, since equal ids would stack in one cell.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(panel->add_item(String("item") + String::num_int64(i)));
  EXPECT_EQ(cargo_title_text(panel), "SHIP CARGO  20 / 20");
  EXPECT_FALSE(panel->call("add_item", "fuel"));
  // A known id joins its stack and needs no free cell, unlike the new id refused above.
  EXPECT_TRUE(panel->add_item("item4"));
  EXPECT_EQ(shown(4), "item4 x2 ");
}

TEST_F(CargoPanelTest, RemovingAndClearingShowAtOnce) {
  // The three units share cell 0, so removing takes one of them (3 to 2) and clearing takes the
  // rest at once.
  for (int i = 0; i < 3; ++i) panel->add_item("ammo");
  panel->call("remove_item_at", 0);
  EXPECT_EQ(shown(0), "ammo x2 res://resources/art/ui_icons/ammo_crate.png");
  panel->call("clear_slot", 0);
  EXPECT_EQ(shown(0), "");
  EXPECT_EQ(cargo_title_text(panel), "SHIP CARGO  0 / 20");
}

TEST_F(CargoPanelTest, AnInvalidIndexChangesNothingAndDoesNotRefresh) {
  panel->add_item("fuel");
  // A mark on the node that only a refresh would overwrite.
  cell(panel, 0)->set_item("marked", 9, nullptr);
  // Cells run from 0 to 19, so -1 and 20 lie just outside either end. A drop of cell 3 onto itself
  // must also pass without a refresh.
  panel->call("remove_item_at", -1);
  panel->call("remove_item_at", 20);
  panel->call("clear_slot", 20);
  panel->call("_on_slot_drop", 0, 20);
  panel->call("_on_slot_drop", 3, 3);
  EXPECT_EQ(shown(0), "marked x9 ");
  EXPECT_EQ(contents(panel, 0), "fuel x1");
  // Cell 5 is a valid index but empty: nothing is removed, yet the refresh runs and overwrites the
  // mark.
  panel->call("remove_item_at", 5);
  EXPECT_EQ(shown(0), "fuel x1 res://resources/art/ui_icons/fuel_canister.png");
}

TEST_F(CargoPanelTest, ADropOntoAnotherCellSwapsTheWholeStacks) {
  panel->add_item("fuel");
  panel->add_item("fuel");
  // The cell's signal carries the source index first and the target second, and the panel answers
  // it with the swap.
  cell(panel, 5)->emit_signal("slot_drop_received", 0, 5);
  EXPECT_EQ(contents(panel, 0), "");
  EXPECT_EQ(shown(5), "fuel x2 res://resources/art/ui_icons/fuel_canister.png");
  // After the swap cell 0 is free again, so ammo lands there and the next drop exchanges two
  // occupied cells.
  panel->add_item("ammo");
  panel->call("_on_slot_drop", 0, 5);
  EXPECT_EQ(contents(panel, 0), "fuel x2");
  EXPECT_EQ(contents(panel, 5), "ammo x1");
}

TEST_F(CargoPanelTest, DraggingACellOntoAnotherSwapsThem) {
  panel->add_item("fuel");
  panel->add_item("fuel");
  panel->add_item("ammo");
  root->gui_drag_and_drop(cell(panel, 0), cell(panel, 5));
  EXPECT_TRUE(root->gui_is_drag_successful());
  EXPECT_EQ(shown(0), "");
  EXPECT_EQ(shown(5), "fuel x2 res://resources/art/ui_icons/fuel_canister.png");
  // Cell 1 holds ammo and cell 5 the fuel stack by now, so this drag trades them. The drag of cell
  // 5 onto itself afterwards changes nothing.
  root->gui_drag_and_drop(cell(panel, 1), cell(panel, 5));
  EXPECT_EQ(contents(panel, 1), "fuel x2");
  EXPECT_EQ(contents(panel, 5), "ammo x1");
  root->gui_drag_and_drop(cell(panel, 5), cell(panel, 5));
  EXPECT_EQ(contents(panel, 5), "ammo x1");
  EXPECT_EQ(cargo_title_text(panel), "SHIP CARGO  2 / 20");
}

TEST_F(CargoPanelTest, ARightClickOnAnOccupiedCellAsksToSellIt) {
  signals->listen(panel, "sell_requested", "on_text_int");
  panel->add_item("fuel");
  // Cell 1 is free and index 20 is outside the grid, so the click on cell 0 is the one that makes
  // a request.
  root->gui_click(cell(panel, 1), godot::MOUSE_BUTTON_RIGHT);
  root->gui_click(cell(panel, 0), godot::MOUSE_BUTTON_RIGHT);
  panel->call("_on_slot_right_clicked", 20);
  EXPECT_EQ(signals->calls, std::vector<std::string>{"sell_requested(fuel, 0)"});
  // The panel just asks. The unit stays in its cell until a listener removes it.
  EXPECT_EQ(contents(panel, 0), "fuel x1");
}

TEST_F(CargoPanelTest, AVendorItemDroppedOnACellBuysNothing) {
  signals->listen(panel, "sell_requested", "on_text_int");
  cell(panel, 2)->emit_signal("vendor_drop_received", String("fuel"), 2);
  EXPECT_TRUE(signals->calls.empty());
  EXPECT_EQ(contents(panel, 2), "");
}

TEST_F(CargoPanelTest, OutsideTheTreeOnlyTheCellsChange) {
  // A detached panel still stores the item, but its cell nodes and title keep their last state.
  // Entering the tree again does not refresh them either; the next change does, and then both
  // items show and the title counts 2.
  root->remove_child(panel);
  panel->add_item("fuel");
  EXPECT_EQ(contents(panel, 0), "fuel x1");
  EXPECT_EQ(shown(0), "");
  EXPECT_EQ(cargo_title_text(panel), "SHIP CARGO  0 / 20");
  root->add_child(panel);
  EXPECT_EQ(shown(0), "");
  panel->add_item("ammo");
  EXPECT_EQ(shown(0), "fuel x1 res://resources/art/ui_icons/fuel_canister.png");
  EXPECT_EQ(cargo_title_text(panel), "SHIP CARGO  2 / 20");
}

}  // namespace
}  // namespace kest::client::trade
