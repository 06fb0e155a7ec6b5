// The live objects by instance id: an open-addressing table keyed by the id
// itself. Ids are handed out in sequence, so objects made together sit in
// neighbouring slots and a lookup reads one small contiguous entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace godot {

class Object;

namespace internal {

class ObjectTable {
 public:
  Object* find(uint64_t id) const;
  // The id must not be present.
  void insert(uint64_t id, Object* object);
  void erase(uint64_t id);
  std::size_t size() const { return size_; }

 private:
  struct Slot {
    uint64_t id = 0;  // 0: empty
    Object* object = nullptr;
  };
  std::size_t mask() const { return slots_.size() - 1; }
  void grow();

  std::vector<Slot> slots_ = std::vector<Slot>(1024);
  std::size_t size_ = 0;
};

}  // namespace internal
}  // namespace godot
