#pragma once

// One-byte codes of records (ship origin, ship state, drone mode) travel as
// their variant index; decoding checks the index against the number of codes.

#include <cstdint>
#include <optional>
#include <type_traits>

namespace kest::core {

// Number of values of a one-byte code; each code specialises it.
template <class Code>
inline constexpr std::uint32_t kOneByteCodeCount = 0;

template <class Code>
requires std::is_enum_v<Code>
constexpr std::optional<Code> one_byte_code_from_index(std::uint32_t index) {
  static_assert(kOneByteCodeCount<Code> > 0, "code without a declared count");
  if (index >= kOneByteCodeCount<Code>) return std::nullopt;
  return static_cast<Code>(index);
}

}  // namespace kest::core
