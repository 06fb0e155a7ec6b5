#pragma once

// Shared checks of the protocol tests: golden bytes both ways, failures by
// kind, and the truncation sweep.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "protocol/encoding/encoding.h"

namespace kest::protocol {

using Bytes = std::vector<std::uint8_t>;

inline std::string hex(std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 0xF];
  }
  return out;
}

// The value encodes to exactly these bytes and the bytes decode to the value.
template <class T>
void expect_golden(const T& value, const Bytes& bytes) {
  EXPECT_EQ(hex(encode_value(value)), hex(bytes));
  const auto decoded = decode_value<T>(bytes);
  ASSERT_TRUE(decoded.has_value()) << hex(bytes) << ": " << decoded.error();
  EXPECT_TRUE(*decoded == value) << hex(bytes);
}

template <class T>
void expect_decode_error(const Bytes& bytes, DecodeError error) {
  const auto decoded = decode_value<T>(bytes);
  ASSERT_FALSE(decoded.has_value()) << hex(bytes) << " decoded";
  EXPECT_EQ(decoded.error(), error) << hex(bytes);
}

// Every strict prefix of a valid encoding runs out of input.
template <class T>
void expect_every_prefix_truncated(const Bytes& bytes) {
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    const auto decoded = decode_value<T>(std::span(bytes.data(), n));
    ASSERT_FALSE(decoded.has_value()) << "prefix of " << n << " of " << hex(bytes);
    EXPECT_EQ(decoded.error(), DecodeError::UnexpectedEnd) << "prefix of " << n;
  }
}

// Concatenates byte groups, so hand-written payloads read field by field.
inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// One check of a parameterised test, printed by its name: the test list then
// names each test after what it checks (".../EveryFieldSurvives/PlayerLeft").
struct NamedCheck {
  std::string name;
  void (*check)();
  friend void PrintTo(const NamedCheck& c, std::ostream* out) { *out << c.name; }
};

}  // namespace kest::protocol
