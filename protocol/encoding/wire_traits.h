#pragma once

// The kinds of value the compact encoding knows, and the small pure helpers
// shared by the writer and the reader.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "core/state/one_byte_code.h"

namespace kest::protocol {

// Number of variants of a field-less enum that travels by variant index; a
// decoded index at or above the count is a `Custom` error. The core's one-byte
// codes declare their count in the core; protocol enums specialise this next
// to their field lists.
template <class E>
inline constexpr std::uint32_t enum_variant_count = core::kOneByteCodeCount<E>;

namespace wire {

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};

template <class T>
struct is_array : std::false_type {};
template <class T, std::size_t N>
struct is_array<std::array<T, N>> : std::true_type {};

template <class T>
struct is_map : std::false_type {};
template <class K, class V, class C, class A>
struct is_map<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct is_map<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
struct is_variant : std::false_type {};
template <class... T>
struct is_variant<std::variant<T...>> : std::true_type {};

// A tagged union: a std::variant or a class derived from one (the core's ids).
template <class... T>
std::variant<T...>& as_variant(std::variant<T...>& value);
template <class T>
concept VariantLike = requires(T& value) {
  wire::as_variant(value);
};
template <VariantLike T>
using variant_base_t = std::remove_reference_t<decltype(wire::as_variant(std::declval<T&>()))>;

template <class T>
struct is_tuple : std::false_type {};
template <class... T>
struct is_tuple<std::tuple<T...>> : std::true_type {};
template <class A, class B>
struct is_tuple<std::pair<A, B>> : std::true_type {};

// Integers that travel as varints (every width above one byte).
template <class T>
concept VarintInteger = std::integral<T> && !std::same_as<T, bool> && (sizeof(T) > 1);

// One-byte integers travel as the byte itself.
template <class T>
concept ByteInteger = std::integral<T> && !std::same_as<T, bool> && (sizeof(T) == 1);

// A varint of this many value bits takes at most this many bytes, and its last
// allowed byte may hold at most this value.
constexpr std::size_t varint_max_bytes(std::size_t bits) { return (bits + 6) / 7; }
constexpr std::uint8_t varint_last_byte_max(std::size_t bits) {
  return static_cast<std::uint8_t>((1u << (bits - 7 * (varint_max_bytes(bits) - 1))) - 1);
}

template <std::signed_integral S>
constexpr std::make_unsigned_t<S> zigzag_encode(S n) {
  using U = std::make_unsigned_t<S>;
  return static_cast<U>(static_cast<U>(n) << 1) ^ static_cast<U>(n >> (sizeof(S) * 8 - 1));
}

template <std::unsigned_integral U>
constexpr std::make_signed_t<U> zigzag_decode(U u) {
  return static_cast<std::make_signed_t<U>>(static_cast<U>(u >> 1) ^
                                            static_cast<U>(U{0} - (u & 1u)));
}

// Room reserved up front for a decoded container never exceeds 1 MiB of its
// elements' in-memory size.
inline constexpr std::size_t reservation_cap_bytes = 1u << 20;

// What one decode may allocate in total: a floor of 16 MiB plus 8 bytes per
// payload byte. The largest legitimate message, a world snapshot of 2,000
// ships with full position rings, takes about 10 MB for its 4 MB of payload,
// well inside its 48 MiB; a payload inside the 8 MiB frame cap can make a
// decode hold at most about 80 MiB, however its bytes are chosen.
inline constexpr std::size_t decode_budget_floor_bytes = 16u << 20;
inline constexpr std::size_t decode_budget_bytes_per_payload_byte = 8;

constexpr std::size_t decode_budget(std::size_t payload_size) {
  return decode_budget_floor_bytes + decode_budget_bytes_per_payload_byte * payload_size;
}

// Heap bytes a default-constructed T takes before anything is read into it
// (a type that reserves room in its constructor specialises this), so that
// the decode budget counts them.
template <class T>
inline constexpr std::size_t heap_bytes_at_construction = 0;

}  // namespace wire
}  // namespace kest::protocol
