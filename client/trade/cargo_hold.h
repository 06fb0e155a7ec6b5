// The ship's cargo hold as the trade panels keep it: twenty cells, each a
// stack of one catalogue item id (or free), and the operations on them.
// KestCargoPanel holds one and shows it; these functions are the whole of
// its logic.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kest::client::trade {

inline constexpr int32_t CARGO_CAPACITY = 20;

struct CargoSlot {
  // The empty id means the cell is free.
  std::string item_id;
  int32_t quantity = 0;
};

using CargoSlots = std::array<CargoSlot, CARGO_CAPACITY>;

// 0 up to the cell count; anything else selects no cell.
constexpr bool is_valid_slot(int64_t index) { return index >= 0 && index < CARGO_CAPACITY; }

// Stacks onto the first cell holding `item_id` that has room, else fills the
// first free cell with one unit. False, and nothing changes, when no cell
// can take it (a stack never wraps past the largest quantity). The id is
// not checked: an empty id stacks onto the first free cell, which stays free.
bool add_item(CargoSlots& slots, std::string_view item_id);
// One unit out of the cell; its last unit (or none, in a free cell) frees it.
// False for an invalid index.
bool remove_item_at(CargoSlots& slots, int64_t slot_index);
// Frees the cell whatever it holds. False for an invalid index.
bool clear_slot(CargoSlots& slots, int64_t slot_index);
// Exchanges two cells' whole contents (stacks are never merged). False,
// and nothing changes, for equal or invalid indexes.
bool swap_slots(CargoSlots& slots, int64_t source_slot, int64_t target_slot);
// Takes up to `wanted` units of `item_id` out of the cell for a sale: as
// many as it holds at most, none when `wanted` is not positive, the index is
// invalid or the cell holds another item (or none). Returns the units taken.
int32_t take_units(CargoSlots& slots, int64_t slot_index, std::string_view item_id, int64_t wanted);

// Occupied cells.
int32_t used_slot_count(const CargoSlots& slots);
// "SHIP CARGO  {used} / 20".
std::string cargo_title(int32_t used);

}  // namespace kest::client::trade
