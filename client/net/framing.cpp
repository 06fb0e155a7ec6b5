#include "client/net/framing.h"

#include <cstring>

namespace kest::client::net {
namespace {

// One read takes up to this many bytes, so it holds many small frames at
// once; larger payloads are read straight into their own buffer.
constexpr std::size_t read_buffer_size = 8'192;

std::uint32_t read_length(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

}  // namespace

std::array<std::uint8_t, frame_header_size> length_field(std::size_t length) {
  const auto value = static_cast<std::uint32_t>(length);
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

bool append_frame(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> payload) {
  if (payload.size() > max_frame_payload) return false;
  const auto header = length_field(payload.size());
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), payload.begin(), payload.end());
  return true;
}

FrameDecoder::FrameDecoder() : pool_(&own_pool_), buffer_(read_buffer_size) {}

FrameDecoder::FrameDecoder(PayloadPool& pool) : pool_(&pool), buffer_(read_buffer_size) {}

std::span<std::uint8_t> FrameDecoder::prepare() {
  if (partial_) return std::span(*partial_).subspan(partial_filled_);
  if (begin_ == end_) {
    begin_ = end_ = 0;
  } else if (buffer_.size() - end_ < buffer_.size() / 4) {
    // Little room left behind a partial frame: move it to the front, so
    // reads stay large.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  return std::span(buffer_).subspan(end_);
}

void FrameDecoder::commit(std::size_t bytes) {
  if (partial_) {
    partial_filled_ += bytes;
  } else {
    end_ += bytes;
  }
}

std::expected<std::optional<Payload>, FrameTooLong> FrameDecoder::next() {
  if (partial_) {
    if (partial_filled_ < partial_->size()) return std::nullopt;
    std::optional<Payload> done = std::move(partial_);
    partial_.reset();
    partial_filled_ = 0;
    return done;
  }
  const std::size_t buffered = end_ - begin_;
  if (buffered < frame_header_size) return std::nullopt;
  const std::uint32_t length = read_length(buffer_.data() + begin_);
  if (length > max_frame_payload) return std::unexpected(FrameTooLong{length});
  const std::uint8_t* body = buffer_.data() + begin_ + frame_header_size;
  if (buffered - frame_header_size >= length) {
    begin_ += frame_header_size + length;
    Payload payload = pool_->take(length);
    if (length != 0) std::memcpy(payload.data(), body, length);
    return payload;
  }
  if (frame_header_size + length <= buffer_.size()) return std::nullopt;  // fits: wait for the rest
  // Too big for the read buffer: move what came so far into the payload's
  // own buffer and read the rest straight into it.
  partial_filled_ = buffered - frame_header_size;
  partial_.emplace(pool_->take(length));
  std::memcpy(partial_->data(), body, partial_filled_);
  begin_ = end_ = 0;
  return std::nullopt;
}

}  // namespace kest::client::net
