/*
 * Implements Dictionary as a vector of entries in insertion order plus a hash index from each key
 * to its position in that vector. Lookups go through the index, while iteration, keys and values
 * walk the vector. Both must change together: insert_or_get adds to them, and erase and clear
 * remove from them. Copies of a Dictionary share one Data.
 */
#include <unordered_map>

#include "engine/variant/variant.h"

namespace godot {

struct Dictionary::Data {
  std::vector<Entry> entries;
  // Invariant: it has one item for each entry, and entries[index[key]] is the entry of that key.
  std::unordered_map<Variant, std::size_t, VariantKeyHash, VariantKeyEqual> index;

  const Entry* find(const Variant& key) const {
    const auto it = index.find(key);
    return it == index.end() ? nullptr : &entries[it->second];
  }
  Variant& insert_or_get(const Variant& key) {
    // The current entry count is the position a new key will take. For a key already present
    // try_emplace changes nothing, so the old position is used and the entry keeps its place and
    // its first key.
    const auto [it, inserted] = index.try_emplace(key, entries.size());
    if (inserted) entries.emplace_back(key, Variant());
    return entries[it->second].second;
  }
};

Dictionary::Dictionary() : data_(std::make_shared<Data>()) {}

int64_t Dictionary::size() const { return static_cast<int64_t>(data_->entries.size()); }
bool Dictionary::is_empty() const { return data_->entries.empty(); }
bool Dictionary::has(const Variant& key) const { return data_->find(key) != nullptr; }

Variant Dictionary::get(const Variant& key, const Variant& fallback) const {
  const Entry* entry = data_->find(key);
  return entry == nullptr ? fallback : entry->second;
}

// The reference points into the entry vector, so inserting another key or erasing one may
// invalidate it.
Variant& Dictionary::operator[](const Variant& key) { return data_->insert_or_get(key); }

Variant Dictionary::operator[](const Variant& key) const { return get(key, Variant()); }

void Dictionary::set(const Variant& key, const Variant& value) { data_->insert_or_get(key) = value; }

bool Dictionary::erase(const Variant& key) {
  const auto it = data_->index.find(key);
  if (it == data_->index.end()) return false;
  const std::size_t position = it->second;
  data_->index.erase(it);
  data_->entries.erase(data_->entries.begin() + static_cast<std::ptrdiff_t>(position));
  // Entries behind the removed one have moved down by one place, so their positions must follow.
  // Erasing b from a, b, c (0, 1, 2) leaves c at 1. This visits the whole index, so the cost grows
  // with the dictionary's size.
  for (auto& [entry_key, entry_position] : data_->index) {
    if (entry_position > position) --entry_position;
  }
  return true;
}

void Dictionary::clear() {
  data_->entries.clear();
  data_->index.clear();
}

Array Dictionary::keys() const {
  Array keys;
  for (const Entry& entry : data_->entries) keys.push_back(entry.first);
  return keys;
}

Array Dictionary::values() const {
  Array values;
  for (const Entry& entry : data_->entries) values.push_back(entry.second);
  return values;
}

// Setting the entries in order keeps the insertion order. A deep copy duplicates nested arrays and
// dictionaries held as values; keys are copied as they are.
Dictionary Dictionary::duplicate(bool deep) const {
  Dictionary copy;
  for (const Entry& entry : data_->entries) {
    const Variant& value = entry.second;
    if (deep && value.get_if<Array>() != nullptr) {
      copy.set(entry.first, value.get_if<Array>()->duplicate(true));
    } else if (deep && value.get_if<Dictionary>() != nullptr) {
      copy.set(entry.first, value.get_if<Dictionary>()->duplicate(true));
    } else {
      copy.set(entry.first, value);
    }
  }
  return copy;
}

const std::vector<Dictionary::Entry>& Dictionary::entries() const { return data_->entries; }
std::vector<Dictionary::Entry>::const_iterator Dictionary::begin() const { return data_->entries.cbegin(); }
std::vector<Dictionary::Entry>::const_iterator Dictionary::end() const { return data_->entries.cend(); }

bool Dictionary::operator==(const Dictionary& other) const {
  if (is_same(other)) return true;
  // Keys are unique, so with equal sizes, finding each key of this one in the other proves that
  // the key sets match.
  if (size() != other.size()) return false;
  for (const Entry& entry : data_->entries) {
    const Entry* match = other.data_->find(entry.first);
    if (match == nullptr || !(match->second == entry.second)) return false;
  }
  return true;
}

}  // namespace godot
