#pragma once

// A flat lookup table beside one definition map: the tick resolves several
// ids per ship, and a node-based map pays for each with a division and, as
// its hasher caches no codes, a rehash of every key it walks past. Here a
// lookup is one cheap hash, a masked probe into one array of slots holding
// each key's hash and the addresses of its key and record in the map, and a
// comparison of the key found.
//
// The table holds no records of its own: it points into the map, whose nodes
// keep their addresses while it grows and whose records are assigned in
// place when replaced. Whoever copies the map builds a new table for the
// copy.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kest::core {

template <class Def>
class DefIndex {
 public:
  // Adds an entry that the table does not hold yet; `key` and `def` must
  // keep their addresses while the table is used.
  void add(const std::string& key, const Def& def) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    place(Slot{hash_of(key), &key, &def});
    ++used_;
  }

  const Def* find(std::string_view id) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t hash = hash_of(id);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.key == nullptr) return nullptr;
      if (slot.hash == hash && same_text(*slot.key, id)) return slot.def;
    }
  }

  void clear() {
    slots_.clear();
    used_ = 0;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    const std::string* key = nullptr;  // nullptr: an empty slot
    const Def* def = nullptr;
  };

  // Ids are short: words of up to eight bytes are read as one or two
  // overlapping loads, never through a call.
  static std::uint64_t load_word(const char* from) {
    std::uint64_t word;
    std::memcpy(&word, from, sizeof word);
    return word;
  }
  static std::uint32_t load_half(const char* from) {
    std::uint32_t half;
    std::memcpy(&half, from, sizeof half);
    return half;
  }

  // The first and last eight bytes of an id (all of a shorter one).
  struct Ends {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
  };
  static Ends ends_of(std::string_view text) {
    const char* bytes = text.data();
    const std::size_t size = text.size();
    if (size >= sizeof(std::uint64_t)) {
      return {load_word(bytes), load_word(bytes + size - sizeof(std::uint64_t))};
    }
    if (size >= sizeof(std::uint32_t)) {
      return {load_half(bytes), load_half(bytes + size - sizeof(std::uint32_t))};
    }
    if (size == 0) return {};
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    return {byte(0) | std::uint64_t{byte(size / 2)} << 8 | std::uint64_t{byte(size - 1)} << 16, 0};
  }

  // The ends and the length, multiplied through: ids are short and the table
  // is at most half full, so this spreads them well enough, and a collision
  // only costs a comparison.
  static std::uint64_t hash_of(std::string_view text) {
    const Ends ends = ends_of(text);
    std::uint64_t h = (ends.head ^ (text.size() * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    h ^= std::rotl(ends.tail, 29) * 0x94D049BB133111EBull;
    return h ^ (h >> 31);
  }

  // Ids of up to sixteen bytes are covered by their two ends.
  static bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() > 2 * sizeof(std::uint64_t)) return a == b;
    const Ends x = ends_of(a);
    const Ends y = ends_of(b);
    return x.head == y.head && x.tail == y.tail;
  }

  void place(const Slot& entry) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = entry.hash & mask;
    while (slots_[at].key != nullptr) at = (at + 1) & mask;
    slots_[at] = entry;
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(16, 2 * old.size()), Slot{});
    for (const Slot& slot : old) {
      if (slot.key != nullptr) place(slot);
    }
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace kest::core
