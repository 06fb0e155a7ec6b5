// One encoded message: the payload of one frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kest::client::net {

using Payload = std::vector<std::uint8_t>;

// The largest payload a frame may carry, in either direction.
inline constexpr std::size_t max_frame_payload = 8'388'608;

}  // namespace kest::client::net
