#pragma once

#include <cstdint>
#include <span>

namespace kest::protocol {

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogate
// code points, nothing above U+10FFFF, no truncated sequence.
[[nodiscard]] bool is_valid_utf8(std::span<const std::uint8_t> bytes) noexcept;

}  // namespace kest::protocol
