#pragma once

// The fewest bytes any value of a type can take on the wire. The reader uses
// it to bound what it reserves for a decoded container: a count that the
// remaining bytes cannot hold earns no reservation at all.

#include <algorithm>
#include <cstddef>
#include <variant>

#include "protocol/encoding/wire_traits.h"

namespace kest::protocol {

template <class T>
std::size_t min_wire_size();

// Drives a record's field list to add up the minimum sizes of its fields.
class MinWireSize {
 public:
  template <class... T>
  void operator()(const T&...) {
    ((total_ += min_wire_size<T>()), ...);
  }
  [[nodiscard]] std::size_t total() const { return total_; }

 private:
  std::size_t total_ = 0;
};

namespace wire {

template <class V, std::size_t... I>
std::size_t min_variant_size(std::index_sequence<I...>) {
  std::size_t smallest = min_wire_size<std::variant_alternative_t<0, V>>();
  ((smallest = std::min(smallest, min_wire_size<std::variant_alternative_t<I, V>>())), ...);
  return 1 + smallest;
}

template <class T, std::size_t... I>
std::size_t min_tuple_size(std::index_sequence<I...>) {
  return (std::size_t{0} + ... + min_wire_size<std::remove_cv_t<std::tuple_element_t<I, T>>>());
}

template <class T>
std::size_t compute_min_wire_size() {
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    return std::is_same_v<T, float> ? 4 : 1;
  } else if constexpr (std::is_same_v<T, std::string> || is_optional<T>::value ||
                       is_vector<T>::value || is_map<T>::value) {
    return 1;
  } else if constexpr (is_array<T>::value) {
    return std::tuple_size_v<T> * min_wire_size<typename T::value_type>();
  } else if constexpr (VariantLike<T>) {
    using Tagged = variant_base_t<T>;
    return min_variant_size<Tagged>(std::make_index_sequence<std::variant_size_v<Tagged>>{});
  } else if constexpr (is_tuple<T>::value) {
    return min_tuple_size<T>(std::make_index_sequence<std::tuple_size_v<T>>{});
  } else if constexpr (std::is_empty_v<T>) {
    return 0;
  } else {
    T sample{};
    MinWireSize counter;
    fields(counter, sample);
    return counter.total();
  }
}

}  // namespace wire

template <class T>
std::size_t min_wire_size() {
  static const std::size_t size = wire::compute_min_wire_size<T>();
  return size;
}

}  // namespace kest::protocol
