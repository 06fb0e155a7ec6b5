#pragma once

// Writes values in the compact encoding by appending to one growable buffer.

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/encoding/wire_traits.h"

namespace kest::protocol {

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

  // Writes each value in turn; a record's field list calls this with its fields.
  template <class... T>
  void operator()(const T&... values) {
    (write(values), ...);
  }

  void write_byte(std::uint8_t byte) { out_.push_back(byte); }

  // Unsigned LEB128 in its shortest form.
  void write_varint(std::uint64_t value) {
    while (value >= 0x80) {
      out_.push_back(static_cast<std::uint8_t>(value | 0x80));
      value >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(value));
  }

  void write_f32(float value) { write_le(std::bit_cast<std::uint32_t>(value)); }

  void write_bytes(std::span<const std::uint8_t> bytes) {
    write_varint(bytes.size());
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }

  void write_string(std::string_view text) {
    write_varint(text.size());
    out_.insert(out_.end(), text.begin(), text.end());
  }

  template <class T>
  void write(const T& value);

  [[nodiscard]] std::vector<std::uint8_t>& bytes() { return out_; }

 private:
  template <class U>
  void write_le(U bits) {
    for (std::size_t i = 0; i < sizeof(U); ++i) {
      out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
  }

  std::vector<std::uint8_t>& out_;
};

template <class T>
void Writer::write(const T& value) {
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
    std::visit([this](const auto& alternative) { write(alternative); }, tagged);
  } else if constexpr (wire::is_tuple<T>::value) {
    std::apply([this](const auto&... parts) { (write(parts), ...); }, value);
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
  Writer writer(out);
  writer.write(value);
  return out;
}

}  // namespace kest::protocol
