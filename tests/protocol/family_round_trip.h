#pragma once

// One round-trip check per alternative of a message family, reachable by
// index, so a parameterised test covers every variant with one body.

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <variant>
#include <vector>

#include "tests/support/sample_value.h"
#include "type_name.h"
#include "wire_test_support.h"

namespace kest::protocol {

// Alternative I with every field set: encodes with its index first, decodes
// to the same value, re-encodes to the same bytes, and every strict prefix
// of its bytes ends in UnexpectedEnd.
template <class Family, std::size_t I>
void check_alternative_round_trip() {
  const Family value = sample_alternative<Family, I>();
  const Bytes bytes = encode(value);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes[0], I);
  const auto decoded = decode_value<Family>(bytes);
  ASSERT_TRUE(decoded.has_value()) << decoded.error();
  EXPECT_EQ(decoded->index(), I);
  EXPECT_TRUE(*decoded == value);
  EXPECT_EQ(encode(*decoded), bytes);
  expect_every_prefix_truncated<Family>(bytes);
}

// The round trip of every alternative, named after its variant.
template <class Family>
std::vector<NamedCheck> alternative_round_trips() {
  const auto names = alternative_names<Family>();
  return [&names]<std::size_t... I>(std::index_sequence<I...>) {
    return std::vector<NamedCheck>{{names[I], &check_alternative_round_trip<Family, I>}...};
  }
  (std::make_index_sequence<std::variant_size_v<Family>>{});
}

}  // namespace kest::protocol
