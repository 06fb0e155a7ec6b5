/*
 * Implements Array as a handle on a shared vector of Variants, so a change made through one copy
 * shows in the others. Positions are checked before the vector is touched, and a bad one ends in
 * the fatal error, whose message is built by a helper that packed arrays use too. Reads at the
 * ends of an empty array give nil instead.
 */
#include <algorithm>
#include <string>

#include "engine/core/error_macros.h"
#include "engine/variant/variant.h"

namespace godot {

namespace internal {
void index_out_of_range(int64_t index, int64_t size, const char* container) {
  fatal("index " + std::to_string(index) + " out of range of " + container + " of " + std::to_string(size));
}
}  // namespace internal

namespace {
void array_index_out_of_range(int64_t index, int64_t size) { internal::index_out_of_range(index, size, "an array"); }
}  // namespace

// The list is allocated even for an empty array, because the other methods dereference data_
// without a null check.
Array::Array() : data_(std::make_shared<std::vector<Variant>>()) {}

Array::Array(std::initializer_list<Variant> values) : data_(std::make_shared<std::vector<Variant>>(values)) {}

int64_t Array::size() const { return static_cast<int64_t>(data_->size()); }
bool Array::is_empty() const { return data_->empty(); }
void Array::push_back(const Variant& value) { data_->push_back(value); }

void Array::append_array(const Array& other) {
  // Copy first: `other` may be this array.
  const std::vector<Variant> values = *other.data_;
  // Reading from the temporary matters when an array is appended to itself: growing the vector may
  // move the very elements being read.
  data_->insert(data_->end(), values.begin(), values.end());
}

void Array::insert(int64_t index, const Variant& value) {
  // A negative index counts from the end: with 3 elements, -1 becomes 2 and the value lands before
  // the last element. An index equal to the size is accepted and appends.
  if (index < 0) index += size();
  if (index < 0 || index > size()) array_index_out_of_range(index, size());
  data_->insert(data_->begin() + index, value);
}

void Array::remove_at(int64_t index) {
  if (index < 0) index += size();
  // Unlike insert, the size itself is out of range here, since no element stands there. With 3
  // elements, -1 removes the one at 2 and -4 becomes -1, which is fatal.
  if (index < 0 || index >= size()) array_index_out_of_range(index, size());
  data_->erase(data_->begin() + index);
}

// A negative size is taken as 0; without the clamp the cast would turn it into a huge unsigned
// count. Added elements are nil.
void Array::resize(int64_t size) { data_->resize(static_cast<std::size_t>(std::max<int64_t>(size, 0))); }
void Array::clear() { data_->clear(); }

Variant Array::pop_back() {
  if (data_->empty()) return Variant();
  Variant last = std::move(data_->back());
  data_->pop_back();
  return last;
}

Variant Array::front() const { return data_->empty() ? Variant() : data_->front(); }
Variant Array::back() const { return data_->empty() ? Variant() : data_->back(); }
bool Array::has(const Variant& value) const { return find(value) >= 0; }

int64_t Array::find(const Variant& value, int64_t from) const {
  // A negative `from` starts at 0; it does not count from the end as in insert.
  for (int64_t i = std::max<int64_t>(from, 0); i < size(); ++i) {
    if ((*data_)[static_cast<std::size_t>(i)] == value) return i;
  }
  return -1;
}

const Variant& Array::operator[](int64_t index) const {
  // Negative indices are fatal here, with no wrapping from the end as in insert and remove_at.
  if (index < 0 || index >= size()) array_index_out_of_range(index, size());
  return (*data_)[static_cast<std::size_t>(index)];
}

Variant& Array::operator[](int64_t index) {
  if (index < 0 || index >= size()) array_index_out_of_range(index, size());
  return (*data_)[static_cast<std::size_t>(index)];
}

// A shallow copy gets its own list, but nested arrays and dictionaries in it are still shared with
// the original. A deep copy duplicates those recursively and copies other values as they are.
Array Array::duplicate(bool deep) const {
  Array copy;
  copy.data_->reserve(data_->size());
  for (const Variant& value : *data_) {
    if (deep) {
      if (const Array* inner = value.get_if<Array>()) {
        copy.push_back(inner->duplicate(true));
        continue;
      }
      if (const Dictionary* inner = value.get_if<Dictionary>()) {
        copy.push_back(inner->duplicate(true));
        continue;
      }
    }
    copy.push_back(value);
  }
  return copy;
}

std::vector<Variant>::const_iterator Array::begin() const { return data_->cbegin(); }
std::vector<Variant>::const_iterator Array::end() const { return data_->cend(); }
const std::vector<Variant>& Array::values() const { return *data_; }

// Two handles on one list are equal without comparing an element.
bool Array::operator==(const Array& other) const { return is_same(other) || *data_ == *other.data_; }

}  // namespace godot
