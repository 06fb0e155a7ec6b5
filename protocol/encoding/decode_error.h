#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace kest::protocol {

// Why a payload could not be decoded. The set is closed: every decoding
// failure is exactly one of these kinds.
enum class DecodeError : std::uint8_t {
  UnexpectedEnd,  // the input ends inside a value
  BadVarint,      // a varint runs past the last byte its width allows
  BadBool,        // a bool byte other than 0 or 1
  BadUtf8,        // string bytes that are not valid UTF-8
  BadOption,      // an option tag other than 0 or 1
  Custom,         // an enum variant index out of range, at any depth; a value the
                  // records cannot hold; more memory than the decode budget allows
};

// The text the channel code prints after the colon of its drop warnings.
[[nodiscard]] std::string_view decode_error_text(DecodeError error) noexcept;

std::ostream& operator<<(std::ostream& out, DecodeError error);

}  // namespace kest::protocol
