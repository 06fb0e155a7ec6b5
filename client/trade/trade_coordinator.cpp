/*
 * Connects the signals of the vendor and cargo panels and settles each trade across both. A
 * purchase arrives already charged, so it ends either in add_item or in a refund. Both kinds of
 * sale meet in settle_sale, which takes the units first and pays for the count really taken. The
 * coordinator stores no trade state and looks the panels up anew for each signal.
 */
#include "client/trade/trade_coordinator.h"

#include <string>

#include "client/class_binding.h"
#include "client/engine_text.h"
#include "client/hud/child_lookup.h"
#include "client/trade/cargo_panel.h"
#include "client/trade/trade_catalogue.h"
#include "client/trade/trade_credits.h"
#include "client/trade/vendor_panel.h"

namespace kest::client::trade {

using godot::Callable;
using godot::ClassDB;
using godot::String;

// The catalogue is checked before the cargo is touched, so an unknown item stays in its cell.
// Payment follows the returned count, not the request: 5 fuel wanted from a cell holding 3 sells 3
// and pays 3 * 50 = 150.
int32_t settle_sale(KestCargoPanel& cargo, KestVendorPanel& vendor, int64_t slot_index, std::string_view item_id,
                    int64_t wanted) {
  const VendorItem* item = find_vendor_item(item_id);
  if (item == nullptr) return 0;
  const int32_t sold = cargo.take_for_sale(slot_index, item_id, wanted);
  if (sold > 0) vendor.add_credits(sale_proceeds(item->sell_price, sold));
  return sold;
}

// Each connection is made only if its panel is found at this moment; the handlers' later lookups
// do not connect anything.
void KestTradeCoordinator::_ready() {
  if (KestVendorPanel* vendor = vendor_panel()) {
    vendor->connect("item_purchased", Callable(this, "_on_item_purchased"));
  }
  if (KestCargoPanel* cargo = cargo_panel()) cargo->connect("sell_requested", Callable(this, "_on_sell_requested"));
  if (KestVendorPanel* vendor = vendor_panel()) vendor->connect("item_sold", Callable(this, "_on_item_sold"));
}

void KestTradeCoordinator::_on_item_purchased(const String& item_id) {
  KestCargoPanel* cargo = cargo_panel();
  // A missing cargo panel is treated like a refused item: both fall through to the refund.
  if (cargo != nullptr && cargo->add_item(item_id)) return;
  // Nowhere to put it: the vendor gives the price back at once.
  if (KestVendorPanel* vendor = vendor_panel()) vendor->refund_purchase();
}

void KestTradeCoordinator::_on_sell_requested(const String&, int32_t slot_index) {
  KestCargoPanel* cargo = cargo_panel();
  KestVendorPanel* vendor = vendor_panel();
  // The index has to pass is_valid_slot before it is used on slots() below. The signal's item id
  // is ignored in favour of what the cell holds now.
  if (cargo == nullptr || vendor == nullptr || !is_valid_slot(slot_index)) return;
  // The cell's own item, copied: the sale may free the cell.
  const std::string item_id = cargo->slots()[static_cast<std::size_t>(slot_index)].item_id;
  settle_sale(*cargo, *vendor, slot_index, item_id, 1);
}

void KestTradeCoordinator::_on_item_sold(const String& item_id, int32_t from_slot) {
  KestCargoPanel* cargo = cargo_panel();
  KestVendorPanel* vendor = vendor_panel();
  // Both panels are required before any unit moves, so cargo cannot leave the grid with nobody to
  // credit.
  if (cargo == nullptr || vendor == nullptr) return;
  settle_sale(*cargo, *vendor, from_slot, to_text(item_id), vendor->offered_units());
}

KestVendorPanel* KestTradeCoordinator::vendor_panel() const {
  return hud::find_child<KestVendorPanel>(*this, "%VendorPanel");
}

KestCargoPanel* KestTradeCoordinator::cargo_panel() const {
  return hud::find_child<KestCargoPanel>(*this, "%CargoPanel");
}

// These names must match the strings in the Callables that _ready connects.
void KestTradeCoordinator::_bind_methods() {
  ClassDB::bind_method(D_METHOD("_on_item_purchased", "item_id"), &KestTradeCoordinator::_on_item_purchased);
  ClassDB::bind_method(D_METHOD("_on_sell_requested", "item_id", "slot_index"),
                       &KestTradeCoordinator::_on_sell_requested);
  ClassDB::bind_method(D_METHOD("_on_item_sold", "item_id", "from_slot"), &KestTradeCoordinator::_on_item_sold);
}

ClassDocumentation KestTradeCoordinator::class_documentation() {
  return {KEST_CLASS_DOC(KestTradeCoordinator,
                         "Coordinator node that wires vendor and cargo panels together. Place as a parent "
                         "or sibling in the scene, with VendorPanel and CargoPanel as unique-named children "
                         "accessible via [code]%[/code] paths."),
          {}};
}

}  // namespace kest::client::trade
