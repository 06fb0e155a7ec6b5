// TradeDragData, the drag payload of the trade panels: a Dictionary with
// String keys. A cargo cell builds the cargo form ("source" "cargo",
// "slot_index", "item_id", "quantity", in that order); the vendor form needs
// only "source" "vendor" and "item_id". Readers take what a drop hands them
// (any Variant) and never fail: a missing or mistyped entry reads as its
// default.
#pragma once

#include <cstdint>
#include <string>

#include "engine/variant/dictionary.h"
#include "engine/variant/variant.h"

namespace kest::client::trade {

enum class DragSource { other, cargo, vendor };

godot::Dictionary cargo_drag_data(int32_t slot_index, const godot::String& item_id, int32_t quantity);

// The form a payload claims by its "source" String entry; other for data
// that is not a Dictionary, a missing entry, one that is not a String (a
// StringName included) or another text.
DragSource drag_source(const godot::Variant& data);

// A cargo-form payload as a drop reads it.
struct CargoDrop {
  std::string item_id;  // empty when missing or not a String
  int32_t slot_index;   // -1 when missing, not an integer or beyond 32 bits
  int32_t quantity;     // 1 when missing, not an integer or beyond 32 bits
};
CargoDrop read_cargo_drop(const godot::Dictionary& data);
// The "item_id" of a vendor-form payload, empty when missing or not a String.
godot::String vendor_drop_item(const godot::Dictionary& data);

}  // namespace kest::client::trade
