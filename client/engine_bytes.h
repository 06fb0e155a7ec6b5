// Engine byte arrays as the library's plain byte spans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/variant/packed_arrays.h"

namespace kest::client {

// The bytes `array` holds, valid while it lives unchanged.
inline std::span<const std::uint8_t> bytes_of(const godot::PackedByteArray& array) {
  return {array.ptr(), static_cast<std::size_t>(array.size())};
}

}  // namespace kest::client
