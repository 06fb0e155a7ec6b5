// The ship's cargo hold in the trade panels: twenty cells shown as a
// five-column grid of KestInventorySlot nodes under a title counting the
// occupied cells. Cells are rearranged by dragging one onto another; a
// right click asks for the sale of one unit (sell_requested), which the
// trade coordinator settles.
#pragma once

#include <string_view>

#include "client/entry/class_documentation.h"
#include "client/trade/cargo_hold.h"
#include "engine/gui/containers.h"

namespace kest::client::trade {

class KestCargoPanel : public godot::PanelContainer {
  GDCLASS(KestCargoPanel, godot::PanelContainer)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  bool add_item(const godot::String& item_id);
  void remove_item_at(int32_t slot_index);
  void clear_slot(int32_t slot_index);
  void _on_slot_right_clicked(int32_t slot_index);
  void _on_slot_drop(int32_t source_slot, int32_t target_slot);
  void _on_vendor_drop(const godot::String& item_id, int32_t target_slot);

  void _ready() override;

  const CargoSlots& slots() const { return slots_; }
  // Takes up to `wanted` units of `item_id` out of the cell for a sale (see
  // take_units) and shows the change; returns the units taken.
  int32_t take_for_sale(int64_t slot_index, std::string_view item_id, int64_t wanted);

 protected:
  static void _bind_methods();

 private:
  void build_tree();
  // Pushes every cell into its node and rewrites the title; nothing outside
  // the tree (the nodes catch up at the next refresh inside it).
  void refresh_slots();

  CargoSlots slots_;
};

}  // namespace kest::client::trade
