// A hash map for the per-frame paths of the world: the entries sit in one
// contiguous vector (walks read memory in order, removal moves the last entry
// into the gap) and an open-addressing index of entry positions finds a key
// with a probe or two, without a heap node per entry. Iteration order is the
// order of the vector, which removals change: nothing may depend on it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/util/seeded_hash.h"

namespace kest::client::world {

template <class Key>
using DenseMapHash = std::conditional_t<std::is_same_v<Key, std::string>, core::SeededStringHash, core::SeededHash>;

template <class Key, class Value>
class DenseMap {
 public:
  struct Entry {
    Key key;
    Value value;
  };

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  void reserve(std::size_t count) {
    if (index_.size() < 2 * count) rebuild_index(2 * count);
    entries_.reserve(count);
  }

  const Value* find(const Key& key) const {
    const std::size_t slot = slot_of(key);
    return index_.empty() || index_[slot] == 0 ? nullptr : &entries_[index_[slot] - 1].value;
  }
  Value* find(const Key& key) { return const_cast<Value*>(std::as_const(*this).find(key)); }
  bool contains(const Key& key) const { return find(key) != nullptr; }

  // The value under `key`, default-made when absent.
  Value& operator[](const Key& key) {
    if ((entries_.size() + 1) * 2 > index_.size()) rebuild_index(std::max<std::size_t>(16, index_.size() * 2));
    const std::size_t slot = slot_of(key);
    if (index_[slot] == 0) {
      entries_.push_back(Entry{key, Value{}});
      index_[slot] = static_cast<std::uint32_t>(entries_.size());
    }
    return entries_[index_[slot] - 1].value;
  }

  // Takes the entry out; its value when there was one.
  std::optional<Value> take(const Key& key) {
    if (index_.empty()) return std::nullopt;
    const std::size_t slot = slot_of(key);
    if (index_[slot] == 0) return std::nullopt;
    const std::size_t position = index_[slot] - 1;
    std::optional<Value> taken(std::move(entries_[position].value));
    erase_slot(slot);
    if (position + 1 != entries_.size()) {
      index_[slot_of(entries_.back().key)] = static_cast<std::uint32_t>(position + 1);
      entries_[position] = std::move(entries_.back());
    }
    entries_.pop_back();
    return taken;
  }

  // Removes every entry for which `remove(entry)` is true, in one pass.
  template <class Predicate>
  void erase_if(Predicate remove) {
    if (std::erase_if(entries_, remove) > 0) rebuild_index(index_.size());
  }

  void clear() {
    entries_.clear();
    std::fill(index_.begin(), index_.end(), 0u);
  }

 private:
  std::size_t mask() const { return index_.size() - 1; }
  std::size_t home(const Key& key) const { return hash_(key) & mask(); }

  // The slot holding `key`, or the empty slot where it would go.
  std::size_t slot_of(const Key& key) const {
    if (index_.empty()) return 0;
    std::size_t slot = home(key);
    while (index_[slot] != 0 && !(entries_[index_[slot] - 1].key == key)) slot = (slot + 1) & mask();
    return slot;
  }

  // Backward-shift deletion: later slots of the run move into the gap when
  // their home does not lie between the gap and themselves.
  void erase_slot(std::size_t gap) {
    for (std::size_t next = (gap + 1) & mask(); index_[next] != 0; next = (next + 1) & mask()) {
      const std::size_t at = home(entries_[index_[next] - 1].key);
      const bool stays = gap <= next ? (gap < at && at <= next) : (gap < at || at <= next);
      if (stays) continue;
      index_[gap] = index_[next];
      gap = next;
    }
    index_[gap] = 0;
  }

  // `slots` is rounded up to a power of two.
  void rebuild_index(std::size_t slots) {
    std::size_t size = 16;
    while (size < slots) size *= 2;
    index_.assign(size, 0u);
    for (std::size_t position = 0; position < entries_.size(); ++position) {
      index_[slot_of(entries_[position].key)] = static_cast<std::uint32_t>(position + 1);
    }
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> index_;  // entry position + 1; 0 is an empty slot
  DenseMapHash<Key> hash_;
};

// A set of ids built once per frame.
class DenseIdSet {
 public:
  void reserve(std::size_t count) { map_.reserve(count); }
  void insert(std::uint64_t id) { map_[id] = true; }
  bool contains(std::uint64_t id) const { return map_.contains(id); }
  std::size_t size() const { return map_.size(); }

 private:
  DenseMap<std::uint64_t, bool> map_;
};

}  // namespace kest::client::world
