// An insertion-ordered map of Variant keys to Variant values with shared
// reference semantics. Replacing the value of a key keeps its place; String
// and StringName keys of equal text are one key.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace godot {

class Variant;
class Array;

class Dictionary {
 public:
  using Entry = std::pair<Variant, Variant>;

  Dictionary();

  int64_t size() const;
  bool is_empty() const;
  bool has(const Variant& key) const;
  // The value, or `fallback` when the key is absent.
  Variant get(const Variant& key, const Variant& fallback) const;
  // Inserts nil for an absent key.
  Variant& operator[](const Variant& key);
  // Nil for an absent key (inserts nothing).
  Variant operator[](const Variant& key) const;
  void set(const Variant& key, const Variant& value);
  bool erase(const Variant& key);
  void clear();
  Array keys() const;
  Array values() const;
  Dictionary duplicate(bool deep = false) const;

  // Entries in insertion order.
  const std::vector<Entry>& entries() const;
  std::vector<Entry>::const_iterator begin() const;
  std::vector<Entry>::const_iterator end() const;

  bool is_same(const Dictionary& other) const { return data_ == other.data_; }
  // Same keys with equal values, in any order.
  bool operator==(const Dictionary& other) const;

 private:
  struct Data;
  std::shared_ptr<Data> data_;
};

}  // namespace godot
