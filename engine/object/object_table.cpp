#include "engine/object/object_table.h"

namespace godot::internal {

Object* ObjectTable::find(uint64_t id) const {
  if (id == 0) return nullptr;
  for (std::size_t slot = id & mask();; slot = (slot + 1) & mask()) {
    const Slot& entry = slots_[slot];
    if (entry.id == id) return entry.object;
    if (entry.id == 0) return nullptr;
  }
}

void ObjectTable::insert(uint64_t id, Object* object) {
  if ((size_ + 1) * 2 > slots_.size()) grow();
  std::size_t slot = id & mask();
  while (slots_[slot].id != 0) slot = (slot + 1) & mask();
  slots_[slot] = Slot{id, object};
  ++size_;
}

void ObjectTable::erase(uint64_t id) {
  std::size_t slot = id & mask();
  while (slots_[slot].id != id) {
    if (slots_[slot].id == 0) return;
    slot = (slot + 1) & mask();
  }
  // Backward-shift deletion: later entries of the run move into the gap
  // when their home slot does not lie between the gap and themselves.
  std::size_t gap = slot;
  for (std::size_t next = (gap + 1) & mask(); slots_[next].id != 0; next = (next + 1) & mask()) {
    const std::size_t home = slots_[next].id & mask();
    const bool stays = gap <= next ? (gap < home && home <= next) : (gap < home || home <= next);
    if (stays) continue;
    slots_[gap] = slots_[next];
    gap = next;
  }
  slots_[gap] = Slot{};
  --size_;
}

void ObjectTable::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  size_ = 0;
  for (const Slot& entry : old) {
    if (entry.id != 0) insert(entry.id, entry.object);
  }
}

}  // namespace godot::internal
