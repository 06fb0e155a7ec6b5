// One encoded message: the payload of one frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kest::client::net {

using Payload = std::vector<std::uint8_t>;

// The largest payload a frame may carry, in either direction.
inline constexpr std::size_t max_frame_payload = 8'388'608;

// Why an encoded message of `size` bytes cannot travel as one frame, or
// nothing when it can. The connection task ends the connection on such a
// payload, so the bridges refuse it before it is queued.
inline std::optional<std::string> frame_size_problem(std::size_t size) {
  if (size <= max_frame_payload) return std::nullopt;
  return std::to_string(size) + " bytes exceed the frame limit of " + std::to_string(max_frame_payload) + " bytes";
}

}  // namespace kest::client::net
