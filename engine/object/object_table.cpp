/*
 * Issues and retires instance ids, taking the most recently vacated slot before growing the table.
 */
#include "engine/object/object_table.h"

#include "engine/core/error_macros.h"

namespace godot::internal {

uint64_t ObjectTable::insert(Object* object) {
  uint64_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = slots_.size();
    if (slot > kSlotMask) fatal("more live objects than the object table can hold");
    slots_.emplace_back();
  }
  // Serial 3 in slot 5 gives 3 * 2^24 + 5 = 50331653; serials start at 1, which keeps 0 free.
  const uint64_t id = (next_serial_++ << kSlotBits) | slot;
  slots_[slot] = Slot{id, object};
  ++size_;
  return id;
}

void ObjectTable::erase(uint64_t id) {
  const uint64_t slot = id & kSlotMask;
  if (id == 0 || slot >= slots_.size() || slots_[slot].id != id) return;
  slots_[slot] = Slot{};
  free_slots_.push_back(static_cast<uint32_t>(slot));
  --size_;
}

}  // namespace godot::internal
