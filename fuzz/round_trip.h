#pragma once

// The property every decoder target checks: whatever decodes re-encodes to
// bytes that decode again and re-encode to exactly the same bytes. The first
// encoding may differ from the input (over-long varints, trailing bytes), the
// second may not differ from the first.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace kest::fuzz {

template <class Decode, class Encode>
int check_round_trip(const std::uint8_t* data, std::size_t size, Decode decode, Encode encode) {
  const auto decoded = decode(std::span<const std::uint8_t>(data, size));
  if (!decoded) return 0;
  const std::vector<std::uint8_t> first = encode(*decoded);
  const auto again = decode(std::span<const std::uint8_t>(first));
  if (!again) {
    std::fprintf(stderr, "re-encoded value does not decode\n");
    std::abort();
  }
  if (encode(*again) != first) {
    std::fprintf(stderr, "second encoding differs from the first\n");
    std::abort();
  }
  return 0;
}

}  // namespace kest::fuzz
