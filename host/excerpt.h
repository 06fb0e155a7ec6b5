// Values quoted in the host's messages: short ones whole, long ones cut, so a
// message never repeats a whole (perhaps huge) value.
#pragma once

#include <string>
#include <string_view>

namespace kest::host {

inline constexpr std::size_t excerpt_length = 60;

// `text`, or its first excerpt_length bytes followed by "... (N bytes)".
inline std::string excerpt(std::string_view text) {
  if (text.size() <= excerpt_length) return std::string(text);
  return std::string(text.substr(0, excerpt_length)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace kest::host
