/*
 * Writes the dictionary that describes a dragged cargo cell and reads cargo and vendor payloads
 * back. Readers check the type of each entry and fall back to a default, so a foreign payload ends
 * as DragSource::other or as default values.
 */
#include "client/trade/trade_drag_data.h"

#include <limits>
#include <optional>

#include "client/engine_text.h"

namespace kest::client::trade {

namespace {

// An absent key and a value of another type both read as an empty string; nothing is converted.
godot::String string_entry(const godot::Dictionary& data, const char* key) {
  const godot::Variant value = data.get(key, godot::Variant());
  return value.get_type() == godot::Variant::STRING ? godot::String(value) : godot::String();
}

std::optional<int32_t> int32_entry(const godot::Dictionary& data, const char* key) {
  const godot::Variant value = data.get(key, godot::Variant());
  if (value.get_type() != godot::Variant::INT) return std::nullopt;
  const auto number = static_cast<int64_t>(value);
  // Checked while still 64 bits wide, since narrowing first would hide the excess: 2147483648
  // gives none. A float such as 3.0 was already turned away by its type.
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(number);
}

}  // namespace

// The keys and the "cargo" tag must match what drag_source and read_cargo_drop look for.
godot::Dictionary cargo_drag_data(int32_t slot_index, const godot::String& item_id, int32_t quantity) {
  godot::Dictionary data;
  data["source"] = "cargo";
  data["slot_index"] = slot_index;
  data["item_id"] = item_id;
  data["quantity"] = quantity;
  return data;
}

DragSource drag_source(const godot::Variant& data) {
  if (data.get_type() != godot::Variant::DICTIONARY) return DragSource::other;
  const godot::String source = string_entry(godot::Dictionary(data), "source");
  if (source == "cargo") return DragSource::cargo;
  if (source == "vendor") return DragSource::vendor;
  return DragSource::other;
}

// An unusable slot index becomes -1, which is no cell's position, and an unusable quantity counts
// as one unit.
CargoDrop read_cargo_drop(const godot::Dictionary& data) {
  return CargoDrop{to_text(string_entry(data, "item_id")), int32_entry(data, "slot_index").value_or(-1),
                   int32_entry(data, "quantity").value_or(1)};
}

godot::String vendor_drop_item(const godot::Dictionary& data) { return string_entry(data, "item_id"); }

}  // namespace kest::client::trade
