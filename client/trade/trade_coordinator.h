// The glue of the trade panels: wires the vendor panel and the cargo panel
// of its scene, found by their scene-unique names, and settles each trade
// on both so that credits and cargo always agree: a purchase lands in the
// cargo grid or is refunded, and a sale pays exactly for the units that
// leave the grid.
#pragma once

#include <cstdint>
#include <string_view>

#include "client/entry/class_documentation.h"
#include "engine/gui/control.h"

namespace kest::client::trade {

class KestCargoPanel;
class KestVendorPanel;

class KestTradeCoordinator : public godot::Control {
  GDCLASS(KestTradeCoordinator, godot::Control)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void _ready() override;

  void _on_item_purchased(const godot::String& item_id);
  // A right-click sale: one unit of the cell's own item.
  void _on_sell_requested(const godot::String& item_id, int32_t slot_index);
  // A sale by drop: the units the vendor's drop offers, of that item, from
  // that cell.
  void _on_item_sold(const godot::String& item_id, int32_t from_slot);

 protected:
  static void _bind_methods();

 private:
  // "%VendorPanel" / "%CargoPanel", looked up on every use; null when
  // missing or of another class.
  KestVendorPanel* vendor_panel() const;
  KestCargoPanel* cargo_panel() const;
};

// Takes up to `wanted` units of `item_id` out of the cargo cell and pays
// their sell price into the vendor; an item outside the catalogue is not
// sold. Returns the units sold.
int32_t settle_sale(KestCargoPanel& cargo, KestVendorPanel& vendor, int64_t slot_index, std::string_view item_id,
                    int64_t wanted);

}  // namespace kest::client::trade
