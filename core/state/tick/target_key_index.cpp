/*
 * Hashes each distinct key to one slot that holds its first entry, and chains later entries with
 * the same key through next_ in list order.
 */
#include "core/state/tick/target_key_index.h"

#include <bit>

namespace kest::core {

TargetKeyIndex::TargetKeyIndex(std::vector<Entry> entries)
    : entries_(std::move(entries)), next_(entries_.size(), 0) {
  // A power of two lets mask_ replace a modulo, and at least half the slots stay empty, so probing
  // ends: 10 entries give 32 slots.
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(16, entries_.size() * 2));
  slots_.assign(size, 0);
  mask_ = size - 1;
  // The last entry of each key's chain so far, by slot.
  std::vector<std::uint32_t> tails(size, 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::size_t slot = slot_of(entries_[i].first);
    const auto link = static_cast<std::uint32_t>(i + 1);
    if (slots_[slot] == 0) {
      slots_[slot] = link;
    } else {
      next_[tails[slot] - 1] = link;
    }
    tails[slot] = link;
  }
}

std::size_t TargetKeyIndex::slot_of(std::uint32_t key) const {
  std::size_t slot = (std::uint64_t{key} * 0x9E3779B97F4A7C15ull >> 32) & mask_;
  while (slots_[slot] != 0 && entries_[slots_[slot] - 1].first != key) slot = (slot + 1) & mask_;
  return slot;
}

std::uint32_t TargetKeyIndex::head(std::uint32_t key) const { return slots_[slot_of(key)]; }

}  // namespace kest::core
