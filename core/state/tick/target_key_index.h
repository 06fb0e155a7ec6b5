#pragma once

// List indices by target id: built in one pass in list order (no sorting,
// since it is built once per tick on the calling thread between the parallel
// observations and the ship steps), looked up in constant time on average.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kest::core {

class TargetKeyIndex {
 public:
  using Entry = std::pair<std::uint32_t, std::size_t>;  // (target id, list index)

  // `entries` in list order.
  explicit TargetKeyIndex(std::vector<Entry> entries);

  // Calls visit(list index) for every entry with this target id, in list
  // order, until it returns true.
  template <class Visit>
  void visit(std::uint32_t key, Visit&& visit) const {
    for (std::uint32_t link = head(key); link != 0; link = next_[link - 1]) {
      if (visit(entries_[link - 1].second)) return;
    }
  }

 private:
  std::size_t slot_of(std::uint32_t key) const;
  // 1 + the first entry with this key, 0 when there is none.
  std::uint32_t head(std::uint32_t key) const;

  std::vector<Entry> entries_;
  // 1 + the next entry with the same key, 0 at the end of a chain.
  std::vector<std::uint32_t> next_;
  // Open addressing: 1 + the first entry of a key, 0 for an empty slot.
  std::vector<std::uint32_t> slots_;
  std::size_t mask_ = 0;
};

}  // namespace kest::core
