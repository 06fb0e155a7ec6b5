#pragma once

// Table-driven checks of a message family: hand-written golden payloads (both
// directions, trailing bytes ignored, every strict prefix truncated) and
// payloads that must fail with a given kind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wire_test_support.h"

namespace kest::protocol {

template <class Family>
struct GoldenCase {
  std::string name;
  Family value;
  Bytes bytes;
};

struct ErrorCase {
  std::string name;
  Bytes bytes;
  DecodeError error;
};

// `decode` is the family's own decoder, so the public entry point is the one
// that meets the trailing bytes.
template <class Family, class Decode>
void expect_golden_cases(const std::vector<GoldenCase<Family>>& cases, Decode decode) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_golden(c.value, c.bytes);
    expect_every_prefix_truncated<Family>(c.bytes);
    const auto with_trailing_bytes = decode(cat({c.bytes, {0xff, 0x00, 0x80}}));
    ASSERT_TRUE(with_trailing_bytes.has_value()) << with_trailing_bytes.error();
    EXPECT_TRUE(*with_trailing_bytes == c.value);
  }
}

template <class Family>
void expect_error_cases(const std::vector<ErrorCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_decode_error<Family>(c.bytes, c.error);
  }
}

}  // namespace kest::protocol
