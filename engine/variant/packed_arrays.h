// Packed arrays: contiguous values with value semantics.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/variant/color.h"
#include "engine/variant/string.h"
#include "engine/variant/vector2.h"

namespace godot {

namespace internal {
// Raises the fatal error for an index outside a `container` of `size` elements.
[[noreturn]] void index_out_of_range(int64_t index, int64_t size, const char* container);
}  // namespace internal

// A typed list that owns its vector directly, so copying the array copies the elements, unlike
// Array, whose copies share one list. Indexed access goes through checked(); ptr, ptrw and the
// iterators have no such check.
template <class T>
class PackedArray {
 public:
  PackedArray() = default;
  PackedArray(std::initializer_list<T> values) : data_(values) {}
  // Taken by value and moved in, so a caller that passes a temporary or moved vector avoids
  // copying the elements.
  explicit PackedArray(std::vector<T> values) : data_(std::move(values)) {}

  int64_t size() const { return static_cast<int64_t>(data_.size()); }
  bool is_empty() const { return data_.empty(); }
  void push_back(const T& value) { data_.push_back(value); }
  void append(const T& value) { data_.push_back(value); }
  void append_array(const PackedArray& other) { data_.insert(data_.end(), other.data_.begin(), other.data_.end()); }
  // A negative size empties the array. Added elements are value-initialized: 0 for numbers, opaque
  // black for Color.
  void resize(int64_t size) { data_.resize(static_cast<std::size_t>(std::max<int64_t>(size, 0))); }
  void clear() { data_.clear(); }
  bool has(const T& value) const { return std::find(data_.begin(), data_.end(), value) != data_.end(); }
  // Raises the fatal error out of range.
  const T& operator[](int64_t index) const { return data_[checked(index)]; }
  T& operator[](int64_t index) { return data_[checked(index)]; }
  void set(int64_t index, const T& value) { data_[checked(index)] = value; }
  const T* ptr() const { return data_.data(); }
  // Writes must stay within size(). The pointer is invalidated when the array reallocates, as
  // push_back or resize may cause.
  T* ptrw() { return data_.data(); }

  auto begin() const { return data_.begin(); }
  auto end() const { return data_.end(); }
  auto begin() { return data_.begin(); }
  auto end() { return data_.end(); }
  const std::vector<T>& values() const { return data_; }

  bool operator==(const PackedArray&) const = default;

 private:
  std::size_t checked(int64_t index) const {
    // The test runs on the signed index before the cast, because -1 as std::size_t would be a huge
    // position. The error call does not return, so the cast is reached only for 0 to size() - 1.
    if (index < 0 || index >= size()) internal::index_out_of_range(index, size(), "a packed array");
    return static_cast<std::size_t>(index);
  }
  std::vector<T> data_;
};

using PackedByteArray = PackedArray<uint8_t>;
using PackedInt32Array = PackedArray<int32_t>;
using PackedInt64Array = PackedArray<int64_t>;
using PackedFloat32Array = PackedArray<float>;
using PackedStringArray = PackedArray<String>;
using PackedVector2Array = PackedArray<Vector2>;
using PackedColorArray = PackedArray<Color>;

}  // namespace godot
