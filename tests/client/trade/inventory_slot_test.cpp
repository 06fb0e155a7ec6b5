// One cargo cell in a scene tree: its looks, icon and badge, hover, the
// right-click report, the drag payload with its preview and the drops it
// reports.
#include "client/trade/inventory_slot.h"

#include "engine/core/input_event.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/viewport.h"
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

// Exercises single cargo cells: how set_item and clear_item change the style, icon and quantity
// badge, and how mouse input and drag data become signals. add_cell puts a cell into the tree and
// connects its three signals to one recorder, so reports from several cells collect in
// signals->calls in the order they come. look_of, icon and badge read what the cell displays, not
// the values it stores. A cell reports clicks and drops but leaves its own item as it is; acting
// on the report is up to the listener.
class InventorySlotTest : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    icon_texture = load_as<godot::Texture2D>("res://resources/art/ui_icons/ammo_crate.png");
  }
  // The cell becomes a child of root, which frees it, so the returned pointer must not be deleted
  // by the test.
  KestInventorySlot* add_cell(int32_t index) {
    auto* node = memnew(KestInventorySlot);
    node->set_slot_index(index);
    node->set_name(String("Slot") + String::num_int64(index));
    root->add_child(node);
    signals->listen(node, "slot_right_clicked", "on_int");
    signals->listen(node, "slot_drop_received", "on_int_int");
    signals->listen(node, "vendor_drop_received", "on_text_int");
    return node;
  }
  static SlotLook look_of(const KestInventorySlot* node) {
    // The look is found by comparing the style in use with the cell's own three style objects, not
    // by colour. Whatever is neither hover nor filled must be the empty style, otherwise the
    // expectation fails even though empty is returned.
    const Ref<godot::StyleBox> style = node->get_theme_stylebox("panel");
    if (style == node->state().style_hover) return SlotLook::hover;
    if (style == node->state().style_filled) return SlotLook::filled;
    EXPECT_EQ(style, node->state().style_empty);
    return SlotLook::empty;
  }
  static godot::TextureRect* icon(const KestInventorySlot* node) {
    return node_at<godot::TextureRect>(node, "Margin/Icon");
  }
  static godot::Label* badge(const KestInventorySlot* node) { return node_at<godot::Label>(node, "Qty"); }
  static std::string badge_shown(const KestInventorySlot* node) {
    // A hidden badge counts as no text, whatever its label still holds.
    return badge(node)->is_visible() ? badge(node)->get_text().str() : "";
  }
  static Dictionary payload(const char* source) {
    // Just the source is filled in. Tests add the fields they need and leave others out to see how
    // a missing one is handled.
    Dictionary data;
    data["source"] = source;
    return data;
  }

  Ref<godot::Texture2D> icon_texture;
};

TEST_F(InventorySlotTest, AnItemSetBeforeTheTreeShowsOnEntry) {
  auto* node = memnew(KestInventorySlot);
  // Outside the tree the cell stores the item but has no children and no style override yet.
  // Entering the tree builds them and shows the stored values.
  node->set_item("ammo", 3, icon_texture);
  EXPECT_EQ(node->get_child_count(), 0);
  EXPECT_FALSE(node->has_theme_stylebox_override("panel"));
  root->add_child(node);
  EXPECT_EQ(look_of(node), SlotLook::filled);
  EXPECT_TRUE(icon(node)->is_visible());
  EXPECT_EQ(path_of(icon(node)->get_texture()), "res://resources/art/ui_icons/ammo_crate.png");
  EXPECT_EQ(badge_shown(node), "x3");
  EXPECT_EQ(node->get_custom_minimum_size(), Vector2(56, 56));
  EXPECT_EQ(node->get_mouse_filter(), godot::Control::MOUSE_FILTER_STOP);
}

TEST_F(InventorySlotTest, TheThreeLooksHaveTheirColours) {
  const KestInventorySlot* node = add_cell(0);
  struct Look {
    Ref<godot::StyleBoxFlat> style;
    Color background;
    Color border;
  };
  const Look looks[] = {
      {node->state().style_empty, Color(0.08f, 0.10f, 0.14f, 0.85f), Color(0.25f, 0.30f, 0.38f, 0.60f)},
      {node->state().style_filled, Color(0.10f, 0.13f, 0.18f, 0.90f), Color(0.35f, 0.45f, 0.55f, 0.80f)},
      {node->state().style_hover, Color(0.12f, 0.18f, 0.25f, 0.95f), Color(0.00f, 0.55f, 0.85f, 0.90f)},
  };
  for (const Look& look : looks) {
    ASSERT_TRUE(look.style.is_valid());
    EXPECT_EQ(look.style->get_bg_color(), look.background);
    EXPECT_EQ(look.style->get_border_color(), look.border);
    EXPECT_EQ(look.style->get_border_width_min(), 1);
    EXPECT_EQ(look.style->get_corner_radius(), 3);
    EXPECT_EQ(look.style->get_content_margin(0), 2.0f);
  }
  // Two cells have separate style objects, so a style taken from one cell cannot be used to
  // recognise the look of another.
  EXPECT_NE(node->state().style_empty, add_cell(1)->state().style_empty);
  EXPECT_EQ(look_of(node), SlotLook::empty);
}

TEST_F(InventorySlotTest, TheBadgeShowsQuantitiesFromTwo) {
  KestInventorySlot* node = add_cell(0);
  // The badge is hidden below 2. The hidden quantities come first on the same cell, so the case of
  // 2 also proves that a hidden badge comes back.
  const std::pair<int32_t, const char*> cases[] = {{1, ""}, {0, ""}, {-3, ""}, {2, "x2"}, {12, "x12"}};
  for (const auto& [quantity, text] : cases) {
    node->call("set_item", "fuel", quantity, icon_texture);
    EXPECT_EQ(badge_shown(node), text) << quantity;
  }
  const godot::Label* qty = badge(node);
  EXPECT_EQ(qty->get_theme_font_size("font_size"), 9);
  EXPECT_EQ(qty->get_theme_color("font_color"), Color(0.9f, 0.85f, 0.6f, 1.0f));
  EXPECT_EQ(qty->get_theme_color("font_shadow_color"), Color(0.0f, 0.0f, 0.0f, 0.8f));
  EXPECT_EQ(qty->get_theme_font("font")->get_path(), "res://resources/fonts/TitilliumWeb-Bold.ttf");
  EXPECT_EQ(qty->get_horizontal_alignment(), 2);
  EXPECT_EQ(qty->get_vertical_alignment(), 2);
}

TEST_F(InventorySlotTest, TheLookFollowsTheIdAndTheIconTheTexture) {
  KestInventorySlot* node = add_cell(0);
  // The look depends on the id alone and the badge on the quantity alone: no id with 5 units looks
  // empty and still shows x5.
  node->set_item("", 5, nullptr);
  EXPECT_EQ(look_of(node), SlotLook::empty);
  EXPECT_EQ(badge_shown(node), "x5");
  // The icon is set first and then taken away, so the hidden icon below results from the second
  // call and not from the starting state.
  node->set_item("fuel", 1, icon_texture);
  node->set_item("fuel", 1, nullptr);
  EXPECT_EQ(look_of(node), SlotLook::filled);
  EXPECT_FALSE(icon(node)->is_visible());
  node->call("clear_item");
  EXPECT_EQ(node->get_item_id(), "");
  EXPECT_EQ(node->get_quantity(), 0);
  EXPECT_FALSE(node->state().texture.is_valid());
  EXPECT_EQ(look_of(node), SlotLook::empty);
}

TEST_F(InventorySlotTest, HoverShowsItsLookUntilTheMouseLeaves) {
  KestInventorySlot* node = add_cell(0);
  node->set_item("fuel", 1, icon_texture);
  // Emitting the signal reaches the cell's handler without any mouse movement; the next test gets
  // the same look through the viewport.
  node->emit_signal("mouse_entered");
  EXPECT_EQ(look_of(node), SlotLook::hover);
  // Clearing the item under the mouse keeps the hover look. When the mouse leaves, the look is
  // chosen from the item held at that moment, so it becomes empty and not the earlier filled.
  node->clear_item();
  EXPECT_EQ(look_of(node), SlotLook::hover);
  node->emit_signal("mouse_exited");
  EXPECT_EQ(look_of(node), SlotLook::empty);
}

TEST_F(InventorySlotTest, TheMouseHoveringShowsTheHoverLook) {
  KestInventorySlot* node = add_cell(0);
  node->set_item("fuel", 1, icon_texture);
  root->gui_move_mouse_over(node);
  EXPECT_EQ(look_of(node), SlotLook::hover);
  // The mouse moves off to no control at all. The item is still there, so the cell returns to
  // filled.
  root->gui_move_mouse_over(nullptr);
  EXPECT_EQ(look_of(node), SlotLook::filled);
}

TEST_F(InventorySlotTest, ARightPressOnAnOccupiedCellIsReportedOnce) {
  KestInventorySlot* node = add_cell(4);
  KestInventorySlot* free_cell = add_cell(5);
  node->set_item("fuel", 2, icon_texture);
  // Press and release are sent separately to show that the pair makes a single report. The clicks
  // with other buttons and the right click on the free cell must add none.
  root->gui_press_mouse_on(node, godot::MOUSE_BUTTON_RIGHT);
  root->gui_release_mouse_over(node, godot::MOUSE_BUTTON_RIGHT);
  root->gui_click(node);
  root->gui_click(node, godot::MOUSE_BUTTON_MIDDLE);
  root->gui_click(free_cell, godot::MOUSE_BUTTON_RIGHT);
  EXPECT_EQ(signals->calls, std::vector<std::string>{"slot_right_clicked(4)"});
  EXPECT_EQ(node->get_quantity(), 2);
}

// A left press on the cell and a move past the drag threshold, held.
class InventorySlotDragTest : public InventorySlotTest {
 protected:
  void start_drag(KestInventorySlot* node) {
    root->gui_press_mouse_on(node);
    // The extra 5 pixels put the move clearly past the threshold. The button is not released here,
    // so the drag goes on until the test ends it.
    root->gui_move_mouse(root->get_mouse_position() + Vector2(godot::Viewport::DRAG_THRESHOLD + 5, 0));
  }
};

TEST_F(InventorySlotDragTest, AFreeCellStartsNoDrag) {
  KestInventorySlot* node = add_cell(0);
  // Returning NIL is how a control declines a drag, so the viewport starts none and has no preview
  // to show.
  EXPECT_EQ(node->_get_drag_data(Vector2()).get_type(), Variant::NIL);
  start_drag(node);
  EXPECT_FALSE(root->gui_is_dragging());
  EXPECT_EQ(root->gui_get_drag_preview(), nullptr);
}

TEST_F(InventorySlotDragTest, AnOccupiedCellDragsItsPayloadUnderAPreview) {
  KestInventorySlot* node = add_cell(3);
  node->set_item("ammo", 4, icon_texture);
  start_drag(node);
  ASSERT_TRUE(root->gui_is_dragging());
  const Dictionary data = root->gui_get_drag_data();
  // A Dictionary keeps insertion order, so the order of the keys can be checked as well as their
  // values.
  const godot::Array keys = data.keys();
  ASSERT_EQ(keys.size(), 4);
  const char* order[] = {"source", "slot_index", "item_id", "quantity"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(String(keys[i]), order[i]);
  EXPECT_EQ(String(data["source"]), "cargo");
  EXPECT_EQ(int64_t(data["slot_index"]), 3);
  EXPECT_EQ(String(data["item_id"]), "ammo");
  EXPECT_EQ(int64_t(data["quantity"]), 4);

  auto* preview = godot::Object::cast_to<godot::TextureRect>(root->gui_get_drag_preview());
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->get_texture(), icon_texture);
  EXPECT_EQ(preview->get_custom_minimum_size(), Vector2(48, 48));
  EXPECT_EQ(preview->get_expand_mode(), godot::TextureRect::EXPAND_IGNORE_SIZE);
  EXPECT_EQ(preview->get_stretch_mode(), godot::TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
  EXPECT_EQ(preview->get_modulate(), Color(1.0f, 1.0f, 1.0f, 0.75f));
  // The preview is deleted when the drag ends, and its pointer must not be used after that. The id
  // can still be looked up and then gives null.
  const godot::ObjectID preview_id = preview->get_instance_id();

  // Released over no control, the drag ends without success and the source keeps its four units,
  // since the payload merely describes the stack.
  root->gui_release_mouse_over(nullptr);
  EXPECT_FALSE(root->gui_is_dragging());
  EXPECT_FALSE(root->gui_is_drag_successful());
  EXPECT_EQ(godot::ObjectDB::get_instance(preview_id), nullptr);
  EXPECT_EQ(node->get_item_id(), "ammo");
  EXPECT_EQ(node->get_quantity(), 4);
}

TEST_F(InventorySlotDragTest, ACellDraggedOntoAnotherIsReportedByTheTarget) {
  KestInventorySlot* source = add_cell(3);
  KestInventorySlot* target = add_cell(7);
  source->set_item("ammo", 4, icon_texture);
  // The target reports the source index first and its own second. The later drag of the source
  // onto itself counts as successful but emits nothing, so one report remains.
  root->gui_drag_and_drop(source, target);
  EXPECT_TRUE(root->gui_is_drag_successful());
  root->gui_drag_and_drop(source, source);
  EXPECT_TRUE(root->gui_is_drag_successful());
  EXPECT_EQ(signals->calls, std::vector<std::string>{"slot_drop_received(3, 7)"});
  EXPECT_EQ(source->get_item_id(), "ammo");
  EXPECT_EQ(target->get_item_id(), "");
}

TEST_F(InventorySlotTest, DropsReportSwapsAndVendorPlacements) {
  KestInventorySlot* target = add_cell(7);
  target->set_item("ore", 2, nullptr);
  // accepted and reported are separate fields because a drop on the cell itself is accepted yet
  // silent; a null reported means that no signal is expected.
  struct Case {
    const char* what;
    Dictionary data;
    bool accepted;
    const char* reported;
  };
  Dictionary from3 = payload("cargo");
  from3["slot_index"] = 3;
  Dictionary from_self = payload("cargo");
  from_self["slot_index"] = 7;
  // A slot index has to be an integer that fits 32 bits. 3.0 has the wrong type, and 1 << 31 is
  // 2147483648, one above the largest int32, so both are reported as -1, just like a missing
  // index.
  Dictionary float_slot = payload("cargo");
  float_slot["slot_index"] = 3.0;
  Dictionary huge_slot = payload("cargo");
  huge_slot["slot_index"] = int64_t{1} << 31;
  Dictionary vendor_item = payload("vendor");
  vendor_item["item_id"] = "fuel";
  Dictionary name_source;
  // The text matches but the type is StringName, not String, and the cell refuses it as a source.
  name_source["source"] = godot::StringName("cargo");
  const Case cases[] = {
      {"another cell", from3, true, "slot_drop_received(3, 7)"},
      {"itself", from_self, true, nullptr},
      {"no slot index", payload("cargo"), true, "slot_drop_received(-1, 7)"},
      {"a float slot index", float_slot, true, "slot_drop_received(-1, 7)"},
      {"a slot index beyond 32 bits", huge_slot, true, "slot_drop_received(-1, 7)"},
      {"a vendor item on an occupied cell", vendor_item, true, "vendor_drop_received(fuel, 7)"},
      {"a vendor payload without item", payload("vendor"), true, "vendor_drop_received(, 7)"},
      {"another source", payload("station"), false, nullptr},
      {"a StringName source", name_source, false, nullptr},
      {"no source", Dictionary(), false, nullptr},
  };
  for (const Case& c : cases) {
    // The cases share one target and one recorder, so earlier reports must go before the next
    // comparison.
    signals->calls.clear();
    EXPECT_EQ(target->_can_drop_data(Vector2(), c.data), c.accepted) << c.what;
    // The drop is made even where _can_drop_data said no, so _drop_data has to ignore foreign
    // payloads by itself.
    target->_drop_data(Vector2(), c.data);
    EXPECT_EQ(signals->calls, c.reported ? std::vector<std::string>{c.reported} : std::vector<std::string>{}) << c.what;
  }
  // Payloads that are no dictionary at all must be refused and must leave the cell's item alone.
  for (const Variant& data : {Variant("cargo"), Variant(godot::Array())}) {
    EXPECT_FALSE(target->_can_drop_data(Vector2(), data));
    target->_drop_data(Vector2(), data);
  }
  EXPECT_EQ(target->get_item_id(), "ore");
}

}  // namespace
}  // namespace kest::client::trade
