// The live objects by instance id. An id carries the number of the slot that
// holds its object in its low bits and a serial number that is never handed
// out twice above them, so a lookup reads one slot and compares the whole id:
// constant time whatever ids are alive, and the id of a freed object never
// matches again, even once its slot holds another object. Freed slots are
// reused first, so the table stays as small as the most objects ever alive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace godot {

class Object;

namespace internal {

class ObjectTable {
 public:
  static constexpr unsigned kSlotBits = 24;

  Object* find(uint64_t id) const {
    const uint64_t slot = id & kSlotMask;
    return slot < slots_.size() && slots_[slot].id == id && id != 0 ? slots_[slot].object : nullptr;
  }
  // Enters `object` under a new id and returns the id (never 0).
  uint64_t insert(Object* object);
  // Absent ids are ignored.
  void erase(uint64_t id);
  std::size_t size() const { return size_; }

 private:
  static constexpr uint64_t kSlotMask = (uint64_t{1} << kSlotBits) - 1;

  struct Slot {
    uint64_t id = 0;  // 0: free
    Object* object = nullptr;
  };

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_slots_;
  uint64_t next_serial_ = 1;
  std::size_t size_ = 0;
};

}  // namespace internal
}  // namespace godot
