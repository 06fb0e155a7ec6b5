/*
 * Shows the cargo cells in `slots_` and passes the player's clicks and drags on to them. `_ready`
 * builds the node tree once; after that each change goes through a cargo hold function first, and
 * `refresh_slots` redraws the whole grid if it succeeded. A sale takes two steps: a right-click
 * only emits `sell_requested`, and the units leave the hold when `take_for_sale` is called.
 */
#include "client/trade/cargo_panel.h"

#include <string>

#include "client/class_binding.h"
#include "client/engine_text.h"
#include "client/hud/child_lookup.h"
#include "client/trade/inventory_slot.h"
#include "client/trade/panel_parts.h"
#include "client/trade/trade_catalogue.h"
#include "client/trade/trade_look.h"

namespace kest::client::trade {

using godot::Callable;
using godot::ClassDB;
using godot::Color;
using godot::PropertyInfo;
using godot::String;
using godot::Variant;

namespace {

// A prefix, not a full path: `refresh_slots` appends the cell number, as in ".../Grid/Slot7". Both
// paths must match the node names used when the tree is built, or the lookups find nothing.
constexpr const char* GRID_PATH = "RootVBox/Scroll/GridMargin/Grid/Slot";
constexpr const char* TITLE_PATH = "RootVBox/TitleMargin/Title";

}  // namespace

bool KestCargoPanel::add_item(const String& item_id) {
  // The `trade::` is required: inside the class the bare name would find this method and hide the
  // free function. The same holds for the next two methods.
  if (!trade::add_item(slots_, to_text(item_id))) return false;
  refresh_slots();
  return true;
}

void KestCargoPanel::remove_item_at(int32_t slot_index) {
  if (trade::remove_item_at(slots_, slot_index)) refresh_slots();
}

void KestCargoPanel::clear_slot(int32_t slot_index) {
  if (trade::clear_slot(slots_, slot_index)) refresh_slots();
}

void KestCargoPanel::_on_slot_right_clicked(int32_t slot_index) {
  // The method is bound for scripts, so the index is checked before it reaches the array. A free
  // cell has nothing to sell and emits nothing.
  if (!is_valid_slot(slot_index) || slots_[slot_index].item_id.empty()) return;
  // Last: the coordinator's handler changes the cells inside the emission.
  emit_signal("sell_requested", String(slots_[slot_index].item_id), slot_index);
}

void KestCargoPanel::_on_slot_drop(int32_t source_slot, int32_t target_slot) {
  // Dropping a cell onto itself makes `swap_slots` return false, so nothing is redrawn.
  if (swap_slots(slots_, source_slot, target_slot)) refresh_slots();
}

// Nothing in the panel set starts a vendor-form drag (the vendor panel is no
// drag source), so a vendor item dropped on a cell by a game script buys
// nothing: no purchase is charged or given away on this path.
void KestCargoPanel::_on_vendor_drop(const String&, int32_t) {}

// Returns what really left the cell, which can be less than `wanted` or 0, so a sale has to be
// reckoned by this number.
int32_t KestCargoPanel::take_for_sale(int64_t slot_index, std::string_view item_id, int64_t wanted) {
  const int32_t taken = take_units(slots_, slot_index, item_id, wanted);
  if (taken > 0) refresh_slots();
  return taken;
}

void KestCargoPanel::_ready() {
  set_custom_minimum_size(godot::Vector2(320, 400));
  apply_panel_frame(*this);
  build_tree();
}

void KestCargoPanel::build_tree() {
  godot::VBoxContainer* root = make_root_column();
  godot::MarginContainer* title_margin = make_inset_margin("TitleMargin");
  title_margin->add_child(make_title(cargo_title(0).c_str()));
  root->add_child(title_margin);
  root->add_child(make_separator(nullptr));

  auto* grid = memnew(godot::GridContainer);
  grid->set_name("Grid");
  grid->set_columns(5);
  set_theme_constants(*grid, {{"h_separation", 4}, {"v_separation", 4}});
  // One number ties a cell together: its slot index, the suffix of its node name and its place in
  // `slots_`. The twenty cells fill four rows of five.
  for (int32_t i = 0; i < CARGO_CAPACITY; ++i) {
    auto* cell = memnew(KestInventorySlot);
    cell->set_slot_index(i);
    cell->set_name(String("Slot") + String::num_int64(i));
    // The handlers are connected by name, so they must also be bound under these names in
    // `_bind_methods`; renaming one means changing both places.
    cell->connect("slot_right_clicked", Callable(this, "_on_slot_right_clicked"));
    cell->connect("slot_drop_received", Callable(this, "_on_slot_drop"));
    cell->connect("vendor_drop_received", Callable(this, "_on_vendor_drop"));
    grid->add_child(cell);
  }
  godot::MarginContainer* grid_margin = make_inset_margin("GridMargin");
  grid_margin->add_child(grid);
  godot::ScrollContainer* scroll = make_scroll();
  scroll->add_child(grid_margin);
  root->add_child(scroll);

  auto* hint_margin = memnew(godot::MarginContainer);
  set_theme_constants(*hint_margin, {{"margin_left", 8}, {"margin_bottom", 4}});
  hint_margin->add_child(styled_label("Hint", "Right-click to sell  |  Drag to rearrange", 8,
                                      Color(0.5f, 0.5f, 0.5f, 0.7f), /*bold=*/false));
  root->add_child(hint_margin);
  add_child(root);
}

void KestCargoPanel::refresh_slots() {
  // Outside the scene tree the redraw is skipped but the change stays in `slots_`. Each refresh
  // draws all cells from there, so a later one catches up.
  if (!is_inside_tree()) return;
  int32_t used = 0;
  for (int32_t i = 0; i < CARGO_CAPACITY; ++i) {
    auto* cell = hud::find_child<KestInventorySlot>(*this, (GRID_PATH + std::to_string(i)).c_str());
    if (cell == nullptr) continue;
    const CargoSlot& slot = slots_[i];
    if (slot.item_id.empty()) {
      cell->clear_item();
      continue;
    }
    // An item the catalogue does not know is still shown with its count, only without an icon.
    const VendorItem* item = find_vendor_item(slot.item_id);
    cell->set_item(String(slot.item_id), slot.quantity,
                   item != nullptr ? load_as<godot::Texture2D>(String(item->icon_path)) : nullptr);
    // Counts occupied cells, not units: two stacks of 5 make the title read "2 / 20".
    ++used;
  }
  if (auto* title = hud::find_child<godot::Label>(*this, TITLE_PATH)) title->set_text(cargo_title(used));
}

void KestCargoPanel::_bind_methods() {
  ClassDB::bind_method(D_METHOD("add_item", "item_id"), &KestCargoPanel::add_item);
  ClassDB::bind_method(D_METHOD("remove_item_at", "slot_index"), &KestCargoPanel::remove_item_at);
  ClassDB::bind_method(D_METHOD("clear_slot", "slot_index"), &KestCargoPanel::clear_slot);
  ClassDB::bind_method(D_METHOD("_on_slot_right_clicked", "slot_index"), &KestCargoPanel::_on_slot_right_clicked);
  ClassDB::bind_method(D_METHOD("_on_slot_drop", "source_slot", "target_slot"), &KestCargoPanel::_on_slot_drop);
  ClassDB::bind_method(D_METHOD("_on_vendor_drop", "item_id", "target_slot"), &KestCargoPanel::_on_vendor_drop);
  // The parameters must keep the order in which `_on_slot_right_clicked` emits them, the item id
  // and then the slot.
  ADD_SIGNAL(godot::MethodInfo("sell_requested", PropertyInfo(Variant::STRING, "item_id"),
                               PropertyInfo(Variant::INT, "slot_index")));
}

ClassDocumentation KestCargoPanel::class_documentation() {
  return {KEST_CLASS_DOC(KestCargoPanel,
                         "Cargo grid panel showing a grid of inventory slots that represent the ship's "
                         "cargo hold. Supports drag-and-drop rearranging and receiving items from the "
                         "vendor panel."),
          {{"add_item", "Called by the parent mockup scene when the vendor emits item_purchased."},
           {"remove_item_at", "Remove an item from a specific slot (sell or drag-out)."},
           {"clear_slot", "Clear a slot entirely."}}};
}

}  // namespace kest::client::trade
