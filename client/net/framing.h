// The frame: a 4-byte big-endian payload length, then the payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "client/net/payload.h"

namespace kest::client::net {

inline constexpr std::size_t frame_header_size = 4;

// Appends one frame; false (nothing appended) for a payload above the limit.
bool append_frame(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> payload);

struct FrameTooLong {
  std::uint32_t length = 0;
};

// Cuts received bytes into payloads. Reads go into `prepare()`; a large
// payload is read straight into its own buffer, small ones are cut from the
// read buffer with one copy.
class FrameDecoder {
 public:
  FrameDecoder();

  // Where the next read should put its bytes (never empty).
  std::span<std::uint8_t> prepare();
  void commit(std::size_t bytes);
  // The next complete payload, none until more bytes arrive, or the error of
  // a length above the limit (whose payload is never read).
  std::expected<std::optional<Payload>, FrameTooLong> next();
  // True between frames: an end of stream here is a clean close.
  bool at_frame_boundary() const { return !partial_ && begin_ == end_; }

 private:
  std::vector<std::uint8_t> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::optional<Payload> partial_;  // a payload too big for the read buffer, being filled
  std::size_t partial_filled_ = 0;
};

}  // namespace kest::client::net
