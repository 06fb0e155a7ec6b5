// One cell of the trade panels' cargo grid: an item icon with a quantity
// badge, a panel look by content and hover, a right-click report and both
// ends of the engine's drag and drop. The cell never changes its own
// contents: its owner tells it what to show and acts on its signals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "client/entry/class_documentation.h"
#include "engine/core/input_event.h"
#include "engine/gui/containers.h"
#include "engine/resources/style_box.h"

namespace kest::client::trade {

enum class SlotLook { empty, filled, hover };

// Hover wins over the contents.
constexpr SlotLook slot_look(bool hovered, bool occupied) {
  if (hovered) return SlotLook::hover;
  return occupied ? SlotLook::filled : SlotLook::empty;
}
// "x12" for a quantity of 12; none below 2 (negative quantities included).
std::optional<std::string> quantity_badge(int32_t quantity);

// What a drop onto the cell at `target_slot` reports.
struct SlotSwap {
  int32_t source_slot;
  int32_t target_slot;
};
struct VendorPlacement {
  godot::String item_id;
  int32_t target_slot;
};
using SlotDrop = std::variant<std::monostate, SlotSwap, VendorPlacement>;
// A cargo payload from another cell asks for a swap (a cell dropped on
// itself asks nothing); a vendor payload asks to place its item, whatever
// the cell holds; anything else asks nothing.
SlotDrop read_slot_drop(const godot::Variant& data, int32_t target_slot);

struct InventorySlotState {
  int32_t slot_index = 0;
  godot::String item_id;  // empty: the cell is free
  int32_t quantity = 0;
  godot::Ref<godot::Texture2D> texture;
  bool hovered = false;
  // Built in _ready, one set per cell.
  godot::Ref<godot::StyleBoxFlat> style_empty;
  godot::Ref<godot::StyleBoxFlat> style_filled;
  godot::Ref<godot::StyleBoxFlat> style_hover;
};

class KestInventorySlot : public godot::PanelContainer {
  GDCLASS(KestInventorySlot, godot::PanelContainer)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void set_item(const godot::String& item_id, int32_t quantity, const godot::Ref<godot::Texture2D>& texture);
  void clear_item();
  godot::String get_item_id() const { return state_.item_id; }
  int32_t get_quantity() const { return state_.quantity; }
  void _on_mouse_entered();
  void _on_mouse_exited();
  int32_t get_slot_index() const { return state_.slot_index; }
  void set_slot_index(int32_t slot_index) { state_.slot_index = slot_index; }

  void _ready() override;
  void _gui_input(const godot::Ref<godot::InputEvent>& event) override;
  godot::Variant _get_drag_data(const godot::Vector2& at_position) override;
  bool _can_drop_data(const godot::Vector2& at_position, const godot::Variant& data) const override;
  void _drop_data(const godot::Vector2& at_position, const godot::Variant& data) override;

  const InventorySlotState& state() const { return state_; }

 protected:
  static void _bind_methods();

 private:
  void build_children();
  // Brings the panel look, the icon and the badge up to date; nothing
  // outside the tree.
  void refresh_visual();

  InventorySlotState state_;
};

}  // namespace kest::client::trade
