// The frame: a 4-byte big-endian payload length, then the payload.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "client/net/payload.h"
#include "client/net/payload_pool.h"

namespace kest::client::net {

inline constexpr std::size_t frame_header_size = 4;

// The big-endian length field of a payload of `length` bytes (at most the limit).
std::array<std::uint8_t, frame_header_size> length_field(std::size_t length);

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
  // Payloads are made from the pool's spare buffers where it has some.
  explicit FrameDecoder(PayloadPool& pool);
  FrameDecoder(const FrameDecoder&) = delete;
  FrameDecoder& operator=(const FrameDecoder&) = delete;

  // Where the next read should put its bytes (never empty).
  std::span<std::uint8_t> prepare();
  void commit(std::size_t bytes);
  // The next complete payload, none until more bytes arrive, or the error of
  // a length above the limit (whose payload is never read).
  std::expected<std::optional<Payload>, FrameTooLong> next();
  // True between frames: an end of stream here is a clean close.
  bool at_frame_boundary() const { return !partial_ && begin_ == end_; }

 private:
  PayloadPool own_pool_;
  PayloadPool* pool_;
  std::vector<std::uint8_t> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::optional<Payload> partial_;  // a payload too big for the read buffer, being filled
  std::size_t partial_filled_ = 0;
};

}  // namespace kest::client::net
