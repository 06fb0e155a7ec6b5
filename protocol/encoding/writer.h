#pragma once

// Writes values in the compact encoding by appending to one growable buffer.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/encoding/wire_traits.h"

namespace kest::protocol {

class Writer {
 public:
  // Appends to `out`, behind what it already holds. While the writer lives,
  // `out` may hold spare bytes at its end; the writer's end trims them.
  explicit Writer(std::vector<std::uint8_t>& out)
      : out_(out), start_(out.size()), pos_(out.data() + out.size()), end_(pos_) {
    grow(kFirstRoom);
  }
  ~Writer() { out_.resize(used()); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Writes each value in turn; a record's field list calls this with its fields.
  template <class... T>
  void operator()(const T&... values) {
    (write(values), ...);
  }

  [[gnu::always_inline]] void write_byte(std::uint8_t byte) {
    make_room(1);
    *pos_++ = byte;
  }

  // Unsigned LEB128 in its shortest form.
  [[gnu::always_inline]] void write_varint(std::uint64_t value) {
    make_room(wire::varint_max_bytes(64));
    std::uint8_t* next = pos_;
    while (value >= 0x80) {
      *next++ = static_cast<std::uint8_t>(value | 0x80);
      value >>= 7;
    }
    *next++ = static_cast<std::uint8_t>(value);
    pos_ = next;
  }

  [[gnu::always_inline]] void write_f32(float value) {
    write_le(std::bit_cast<std::uint32_t>(value));
  }

  void write_bytes(std::span<const std::uint8_t> bytes) {
    write_varint(bytes.size());
    write_raw(bytes.data(), bytes.size());
  }

  void write_string(std::string_view text) {
    write_varint(text.size());
    write_raw(text.data(), text.size());
  }

  // Inlined into every field list: most fields are a number or two.
  template <class T>
  [[gnu::always_inline]] void write(const T& value);

 private:
  // Room a writer takes at its start, enough for most messages.
  static constexpr std::size_t kFirstRoom = 128;

  [[nodiscard]] std::size_t used() const { return static_cast<std::size_t>(pos_ - out_.data()); }

  [[gnu::always_inline]] void make_room(std::size_t count) {
    if (static_cast<std::size_t>(end_ - pos_) < count) [[unlikely]]
      grow(count);
  }

  // Widens `out` to hold at least `count` more bytes, and at least as many
  // more as this writer has written, so that growing costs amortised O(1).
  [[gnu::noinline]] void grow(std::size_t count) {
    const std::size_t in_use = used();
    out_.resize(in_use + std::max(count, in_use - start_));
    pos_ = out_.data() + in_use;
    end_ = out_.data() + out_.size();
  }

  void write_raw(const void* data, std::size_t count) {
    if (count == 0) return;
    make_room(count);
    std::memcpy(pos_, data, count);
    pos_ += count;
  }

  template <class U>
  [[gnu::always_inline]] void write_le(U bits) {
    if constexpr (std::endian::native == std::endian::big) bits = std::byteswap(bits);
    make_room(sizeof(U));
    std::memcpy(pos_, &bits, sizeof(U));
    pos_ += sizeof(U);
  }

  std::vector<std::uint8_t>& out_;
  // Where this writer's bytes begin in `out`.
  std::size_t start_;
  // The next byte to write, and the end of the room `out` holds for it.
  std::uint8_t* pos_;
  std::uint8_t* end_;
};

template <class T>
inline void Writer::write(const T& value) {
  static_assert(!std::is_floating_point_v<T> || std::is_same_v<T, float>,
                "the encoding carries 32-bit floats only");
  if constexpr (std::is_same_v<T, bool>) {
    write_byte(value ? 1 : 0);
  } else if constexpr (wire::ByteInteger<T>) {
    write_byte(static_cast<std::uint8_t>(value));
  } else if constexpr (wire::VarintInteger<T> && std::is_signed_v<T>) {
    write_varint(wire::zigzag_encode(value));
  } else if constexpr (wire::VarintInteger<T>) {
    write_varint(value);
  } else if constexpr (std::is_same_v<T, float>) {
    write_f32(value);
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(enum_variant_count<T> > 0, "specialise enum_variant_count for this enum");
    write_varint(static_cast<std::uint32_t>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    write_string(value);
  } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
    write_bytes(value);
  } else if constexpr (wire::is_optional<T>::value) {
    write_byte(value.has_value() ? 1 : 0);
    if (value) write(*value);
  } else if constexpr (wire::is_vector<T>::value || wire::is_map<T>::value) {
    write_varint(value.size());
    for (const auto& element : value) write(element);
  } else if constexpr (wire::is_array<T>::value) {
    for (const auto& element : value) write(element);
  } else if constexpr (wire::VariantLike<T>) {
    const auto& tagged = static_cast<const wire::variant_base_t<T>&>(value);
    write_varint(static_cast<std::uint32_t>(tagged.index()));
    std::visit(*this, tagged);
  } else if constexpr (wire::is_tuple<T>::value) {
    std::apply(*this, value);
  } else if constexpr (std::is_empty_v<T>) {
    // An empty record has no bytes.
  } else {
    // A record: its field list, found by argument-dependent lookup. Field
    // lists take a mutable reference because the same list drives the
    // reader; the writer only reads through it.
    fields(*this, const_cast<T&>(value));
  }
}

// The encoding of one value in a new buffer.
template <class T>
[[nodiscard]] std::vector<std::uint8_t> encode_value(const T& value) {
  std::vector<std::uint8_t> out;
  Writer(out).write(value);
  return out;
}

}  // namespace kest::protocol
