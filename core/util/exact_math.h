#pragma once

// The exact integer arithmetic the simulation relies on: float-to-integer
// conversion that saturates (NaN gives 0), and counters that either wrap or
// saturate. Every conversion here is defined for every input.

#include <concepts>
#include <limits>
#include <type_traits>

namespace kest::core {

namespace detail {

// 2^digits of Int as an exact floating-point value: the first integer above
// the range of Int (every such power of two is exactly representable).
template <std::integral Int, std::floating_point Float>
constexpr Float exclusive_upper_bound() {
  Float bound = 1;
  for (int i = 0; i < std::numeric_limits<Int>::digits; ++i) bound *= 2;
  return bound;
}

}  // namespace detail

// Truncates toward zero; NaN gives 0, values beyond the range of Int
// (including the infinities) give its nearest limit.
template <std::integral Int, std::floating_point Float>
constexpr Int saturating_cast(Float value) {
  if (value != value) return 0;
  constexpr Float upper = detail::exclusive_upper_bound<Int, Float>();
  if (value >= upper) return std::numeric_limits<Int>::max();
  if constexpr (std::is_signed_v<Int>) {
    // -2^digits is exactly the minimum; everything at or below it saturates.
    if (value <= -upper) return std::numeric_limits<Int>::min();
  } else {
    if (value <= Float{-1}) return 0;
  }
  return static_cast<Int>(value);
}

template <std::integral Int>
constexpr Int wrapping_add(Int a, Int b) {
  using U = std::make_unsigned_t<Int>;
  return static_cast<Int>(static_cast<U>(static_cast<U>(a) + static_cast<U>(b)));
}

template <std::integral Int>
constexpr Int wrapping_sub(Int a, Int b) {
  using U = std::make_unsigned_t<Int>;
  return static_cast<Int>(static_cast<U>(static_cast<U>(a) - static_cast<U>(b)));
}

template <std::integral Int>
constexpr Int saturating_add(Int a, Int b) {
  Int result{};
  if (!__builtin_add_overflow(a, b, &result)) return result;
  if constexpr (std::is_signed_v<Int>) {
    return b < 0 ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
  } else {
    return std::numeric_limits<Int>::max();
  }
}

template <std::integral Int>
constexpr Int saturating_sub(Int a, Int b) {
  Int result{};
  if (!__builtin_sub_overflow(a, b, &result)) return result;
  if constexpr (std::is_signed_v<Int>) {
    return b < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
  } else {
    return 0;
  }
}

// Takes the counter's current value and advances it by one, wrapping at the
// top: the sequence numbers handed out to shots.
template <std::unsigned_integral Int>
constexpr Int take_wrapping(Int& counter) {
  const Int taken = counter;
  counter = wrapping_add<Int>(counter, 1);
  return taken;
}

}  // namespace kest::core
