/*
 * Plain functions that edit the caller's cell array in place and report through the return value,
 * leaving any redraw to the caller. Slot indexes arrive signed and are checked before the cast to
 * an unsigned array index.
 */
#include "client/trade/cargo_hold.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kest::client::trade {

namespace {

void free_cell(CargoSlot& slot) {
  slot.item_id.clear();
  slot.quantity = 0;
}

}  // namespace

bool add_item(CargoSlots& slots, std::string_view item_id) {
  // A full stack is passed over, since one more unit would overflow its count; the item then goes
  // to a later stack or a free cell.
  const auto stack = std::ranges::find_if(slots, [item_id](const CargoSlot& slot) {
    return slot.item_id == item_id && slot.quantity < std::numeric_limits<int32_t>::max();
  });
  if (stack != slots.end()) {
    ++stack->quantity;
    return true;
  }
  const auto free = std::ranges::find_if(slots, [](const CargoSlot& slot) { return slot.item_id.empty(); });
  if (free == slots.end()) return false;
  free->item_id = item_id;
  free->quantity = 1;
  return true;
}

bool remove_item_at(CargoSlots& slots, int64_t slot_index) {
  if (!is_valid_slot(slot_index)) return false;
  CargoSlot& slot = slots[static_cast<std::size_t>(slot_index)];
  // A count of 1 or less ends in a freed cell, so no id stays behind with nothing in it.
  if (slot.quantity > 1) {
    --slot.quantity;
  } else {
    free_cell(slot);
  }
  return true;
}

bool clear_slot(CargoSlots& slots, int64_t slot_index) {
  if (!is_valid_slot(slot_index)) return false;
  free_cell(slots[static_cast<std::size_t>(slot_index)]);
  return true;
}

bool swap_slots(CargoSlots& slots, int64_t source_slot, int64_t target_slot) {
  if (!is_valid_slot(source_slot) || !is_valid_slot(target_slot) || source_slot == target_slot) return false;
  std::swap(slots[static_cast<std::size_t>(source_slot)], slots[static_cast<std::size_t>(target_slot)]);
  return true;
}

int32_t take_units(CargoSlots& slots, int64_t slot_index, std::string_view item_id, int64_t wanted) {
  if (!is_valid_slot(slot_index) || item_id.empty()) return 0;
  CargoSlot& slot = slots[static_cast<std::size_t>(slot_index)];
  if (slot.item_id != item_id) return 0;
  // The inner `max` keeps the upper bound from falling below 0, which `clamp` requires. With 5
  // units held, a wish for 8 takes 5 and a wish for -1 takes 0.
  const auto taken = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, std::max(slot.quantity, 0)));
  slot.quantity -= taken;
  if (slot.quantity <= 0) free_cell(slot);
  return taken;
}

int32_t used_slot_count(const CargoSlots& slots) {
  return static_cast<int32_t>(
      std::ranges::count_if(slots, [](const CargoSlot& slot) { return !slot.item_id.empty(); }));
}

std::string cargo_title(int32_t used) {
  return "SHIP CARGO  " + std::to_string(used) + " / " + std::to_string(CARGO_CAPACITY);
}

}  // namespace kest::client::trade
