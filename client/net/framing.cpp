#include "client/net/framing.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kest::client::net {
namespace {

// One read takes up to this many bytes at first, so it holds many small
// frames at once; larger payloads are read straight into their own buffer.
constexpr std::size_t read_buffer_size = 8'192;
// The most a read buffer grows to while the peer sends faster than it is read.
constexpr std::size_t max_read_buffer_size = 64 * 1024;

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

FrameDecoder::FrameDecoder() : pool_(&own_pool_), buffer_(read_buffer_size), read_size_(read_buffer_size) {}

FrameDecoder::FrameDecoder(PayloadPool& pool) : pool_(&pool), buffer_(read_buffer_size), read_size_(read_buffer_size) {}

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
    return;
  }
  end_ += bytes;
  if (end_ == buffer_.size()) {
    read_size_ = std::min(2 * buffer_.size(), max_read_buffer_size);
  } else if (bytes < read_size_ / 8) {
    read_size_ = std::max(read_size_ / 2, read_buffer_size);
  }
}

std::expected<std::optional<FrameDecoder::Cut>, FrameTooLong> FrameDecoder::next_cut() {
  if (partial_) {
    if (partial_filled_ < partial_->size()) return std::nullopt;
    Cut done{.slice = {0, static_cast<std::uint32_t>(partial_->size())}, .own = std::move(partial_)};
    partial_.reset();
    partial_filled_ = 0;
    return done;
  }
  const std::size_t buffered = end_ - begin_;
  if (buffered < frame_header_size) return std::nullopt;
  const std::uint32_t length = read_length(buffer_.data() + begin_);
  if (length > max_frame_payload) return std::unexpected(FrameTooLong{length});
  const std::size_t body = begin_ + frame_header_size;
  if (buffered - frame_header_size >= length) {
    begin_ = body + length;
    return Cut{.slice = {static_cast<std::uint32_t>(body), length}, .own = std::nullopt};
  }
  if (frame_header_size + length <= buffer_.size()) return std::nullopt;  // fits: wait for the rest
  // Too big for the read buffer: move what came so far into the payload's
  // own buffer and read the rest straight into it.
  partial_filled_ = buffered - frame_header_size;
  partial_.emplace(pool_->take(length));
  std::memcpy(partial_->data(), buffer_.data() + body, partial_filled_);
  begin_ = end_ = 0;
  return std::nullopt;
}

void FrameDecoder::hand_off_buffer(std::vector<ReceivedChunk>& out, std::vector<FrameSlice>& slices) {
  if (slices.empty()) return;
  last_slice_count_ = slices.size();
  const std::size_t rest = end_ - begin_;
  // A frame begun in this buffer fits the next one as well.
  Payload fresh = pool_->take(rest == 0 ? read_size_ : std::max(read_size_, buffer_.size()));
  if (rest != 0) std::memcpy(fresh.data(), buffer_.data() + begin_, rest);
  begin_ = 0;
  end_ = rest;
  out.push_back({std::exchange(buffer_, std::move(fresh)), std::move(slices)});
  slices = {};
}

void FrameDecoder::cut_whole_frames(std::vector<FrameSlice>& slices) {
  if (partial_) return;
  const std::uint8_t* bytes = buffer_.data();
  std::size_t begin = begin_;
  while (end_ - begin >= frame_header_size) {
    const std::uint32_t length = read_length(bytes + begin);
    if (length > max_frame_payload || end_ - begin - frame_header_size < length) break;
    slices.push_back({static_cast<std::uint32_t>(begin + frame_header_size), length});
    begin += frame_header_size + length;
  }
  begin_ = begin;
}

std::expected<void, FrameTooLong> FrameDecoder::take_completed(std::vector<ReceivedChunk>& out) {
  std::vector<FrameSlice> slices;
  slices.reserve(last_slice_count_);
  for (;;) {
    cut_whole_frames(slices);
    auto cut = next_cut();
    if (!cut) {
      hand_off_buffer(out, slices);
      return std::unexpected(cut.error());
    }
    if (!*cut) break;
    if ((*cut)->own) {
      hand_off_buffer(out, slices);
      out.push_back({std::move(*(*cut)->own), {(*cut)->slice}});
    } else {
      slices.push_back((*cut)->slice);
    }
  }
  hand_off_buffer(out, slices);
  return {};
}

std::expected<std::optional<Payload>, FrameTooLong> FrameDecoder::next() {
  auto cut = next_cut();
  if (!cut) return std::unexpected(cut.error());
  if (!*cut) return std::nullopt;
  if ((*cut)->own) return std::move((*cut)->own);
  const FrameSlice slice = (*cut)->slice;
  Payload payload = pool_->take(slice.size);
  if (slice.size != 0) std::memcpy(payload.data(), buffer_.data() + slice.offset, slice.size);
  return payload;
}

}  // namespace kest::client::net
