#pragma once

// Builds values of wire types with every field set to something other than
// its default, through the same field lists the codec uses, so a round trip
// exercises every field of every variant.

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "protocol/encoding/encoding.h"

namespace kest::protocol {

class SampleFiller {
 public:
  template <class... T>
  void operator()(T&... values) {
    (fill(values), ...);
  }

  template <class T>
  void fill(T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      value = true;
    } else if constexpr (std::is_integral_v<T>) {
      // Large enough to take several varint bytes; signed values alternate sign.
      const std::uint64_t n = next();
      const std::uint64_t wide = (std::uint64_t{1} << (sizeof(T) * 8 - 2)) + n;
      value = static_cast<T>(std::is_signed_v<T> && n % 2 == 1 ? -static_cast<std::int64_t>(wide)
                                                               : static_cast<std::int64_t>(wide));
    } else if constexpr (std::is_floating_point_v<T>) {
      value = static_cast<T>(next()) + static_cast<T>(0.25);
    } else if constexpr (std::is_enum_v<T>) {
      value = static_cast<T>(enum_variant_count<T> - 1);
    } else if constexpr (std::is_same_v<T, std::string>) {
      value = "s" + std::to_string(next()) + "\xc3\xa9";
    } else if constexpr (wire::is_optional<T>::value) {
      fill(value.emplace());
    } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
      value = {1, 0x80, 0xff};
    } else if constexpr (wire::is_vector<T>::value) {
      fill(value.emplace_back());
      fill(value.emplace_back());
    } else if constexpr (wire::is_map<T>::value) {
      for (int i = 0; i < 2; ++i) {
        typename T::key_type key{};
        fill(key);
        fill(value[key]);
      }
    } else if constexpr (wire::is_array<T>::value) {
      for (auto& element : value) fill(element);
    } else if constexpr (wire::VariantLike<T>) {
      fill_variant(static_cast<wire::variant_base_t<T>&>(value));
    } else if constexpr (wire::is_tuple<T>::value) {
      std::apply(*this, value);
    } else if constexpr (std::is_empty_v<T>) {
    } else {
      fields(*this, value);
    }
  }

 private:
  // Cycles through the alternatives, nested ones included, from the last one.
  template <class V>
  void fill_variant(V& value) {
    constexpr std::size_t count = std::variant_size_v<V>;
    const std::size_t index = count - 1 - next() % count;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((I == index ? fill(value.template emplace<I>()) : void()), ...);
    }
    (std::make_index_sequence<count>{});
  }

  std::uint64_t next() { return ++counter_; }

  std::uint64_t counter_ = 0;
};

template <class T>
T sample_value() {
  T value{};
  SampleFiller().fill(value);
  return value;
}

// A message family value holding alternative I with every field set.
template <class Family, std::size_t I>
Family sample_alternative() {
  Family value;
  SampleFiller().fill(value.template emplace<I>());
  return value;
}

}  // namespace kest::protocol
