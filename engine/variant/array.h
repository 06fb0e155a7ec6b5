// An untyped array of Variants with shared reference semantics: copies of an
// Array share one list; duplicate() makes an independent one.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace godot {

class Variant;

class Array {
 public:
  Array();
  Array(std::initializer_list<Variant> values);

  int64_t size() const;
  bool is_empty() const;
  void push_back(const Variant& value);
  void append(const Variant& value) { push_back(value); }
  void append_array(const Array& other);
  void insert(int64_t index, const Variant& value);
  void remove_at(int64_t index);
  void resize(int64_t size);
  void clear();
  // Nil when empty.
  Variant pop_back();
  Variant front() const;
  Variant back() const;
  bool has(const Variant& value) const;
  // Index of the first equal value from `from`, or -1.
  int64_t find(const Variant& value, int64_t from = 0) const;
  // Raises the fatal error out of range.
  const Variant& operator[](int64_t index) const;
  Variant& operator[](int64_t index);
  Array duplicate(bool deep = false) const;

  std::vector<Variant>::const_iterator begin() const;
  std::vector<Variant>::const_iterator end() const;
  const std::vector<Variant>& values() const;

  // Same list, not same content (operator== compares content).
  bool is_same(const Array& other) const { return data_ == other.data_; }
  bool operator==(const Array& other) const;

 private:
  std::shared_ptr<std::vector<Variant>> data_;
};

// An Array whose elements are expected to be objects of T (not enforced).
template <class T>
class TypedArray : public Array {
 public:
  TypedArray() = default;
  TypedArray(const Array& array) : Array(array) {}
};

}  // namespace godot
