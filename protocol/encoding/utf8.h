#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace kest::protocol {

namespace wire {

// Whether every byte is ASCII, looking at eight bytes at a time.
inline bool is_ascii(std::span<const std::uint8_t> bytes) noexcept {
  const std::uint8_t* const data = bytes.data();
  const std::size_t n = bytes.size();
  const auto load = [data]<class Word>(Word, std::size_t at) {
    Word word = 0;
    std::memcpy(&word, data + at, sizeof word);
    return std::uint64_t{word};
  };
  std::uint64_t seen = 0;
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) seen |= load(std::uint64_t{}, i);
    seen |= load(std::uint64_t{}, n - 8);  // the tail, overlapping the last full word
  } else if (n >= 4) {
    seen = load(std::uint32_t{}, 0) | load(std::uint32_t{}, n - 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) seen |= data[i];
  }
  return (seen & 0x8080808080808080u) == 0;
}

// The full check, for text that is not all ASCII.
[[nodiscard]] bool is_valid_utf8_sequences(std::span<const std::uint8_t> bytes) noexcept;

}  // namespace wire

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogate
// code points, nothing above U+10FFFF, no truncated sequence.
[[nodiscard]] inline bool is_valid_utf8(std::span<const std::uint8_t> bytes) noexcept {
  return wire::is_ascii(bytes) || wire::is_valid_utf8_sequences(bytes);
}

}  // namespace kest::protocol
