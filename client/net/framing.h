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
#include "client/net/received_frames.h"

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
// payload is read straight into its own buffer, small ones stay in the read
// buffer, which leaves with the frames it completed. The read buffer starts
// at 8,192 bytes; while reads fill it the next one is larger, while they
// use little of it the next one is smaller.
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
  // Moves every frame completed so far into `out`, as one chunk sharing the
  // read buffer (a fresh one takes its place and the incomplete rest) or as
  // a large payload's own chunk. A length above the limit is an error (its
  // payload is never read); the frames before it are moved all the same.
  std::expected<void, FrameTooLong> take_completed(std::vector<ReceivedChunk>& out);
  // The next complete payload on its own, copied out of the read buffer;
  // none until more bytes arrive, or the error of a length above the limit.
  std::expected<std::optional<Payload>, FrameTooLong> next();
  // True between frames: an end of stream here is a clean close.
  bool at_frame_boundary() const { return !partial_ && begin_ == end_; }

 private:
  // A frame in the read buffer (valid until the buffer is handed off or
  // read into again) or a completed large payload.
  struct Cut {
    FrameSlice slice;
    std::optional<Payload> own;
  };
  std::expected<std::optional<Cut>, FrameTooLong> next_cut();
  // Cuts the frames that lie whole in the read buffer, in one pass; leaves
  // every other case (a partial or large payload, a length above the limit,
  // an incomplete frame) to next_cut.
  void cut_whole_frames(std::vector<FrameSlice>& slices);
  void hand_off_buffer(std::vector<ReceivedChunk>& out, std::vector<FrameSlice>& slices);

  PayloadPool own_pool_;
  PayloadPool* pool_;
  std::vector<std::uint8_t> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::optional<Payload> partial_;  // a payload too big for the read buffer, being filled
  std::size_t partial_filled_ = 0;
  std::size_t last_slice_count_ = 0;  // frames of the last chunk: room kept for the next
  std::size_t read_size_;             // the size of the next read buffer
};

}  // namespace kest::client::net
