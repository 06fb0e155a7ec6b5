// Received frames as they travel from a connection task to the main thread:
// the frames completed by one read share that read's buffer, so a read costs
// one queue entry and no copy or allocation per frame. The main thread sees
// each frame as a view of its payload bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "client/net/mpsc_queue.h"
#include "client/net/payload.h"

namespace kest::client::net {

// Where one payload lies in its chunk's bytes.
struct FrameSlice {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

// The frames one read completed and the bytes they were cut from.
struct ReceivedChunk {
  Payload bytes;
  std::vector<FrameSlice> frames;
  std::size_t queued_bytes = 0;  // what it counts against the receive bound
};

// Spent read buffers on their way back from the main thread to the
// connection that filled them, to be read into again.
using SpentBuffers = MpscQueue<Payload>;

// Every frame taken from one channel in one go, in arrival order. When told
// where, it hands its buffers back for reuse as it goes.
class ReceivedFrames {
 public:
  ReceivedFrames() = default;
  explicit ReceivedFrames(std::shared_ptr<SpentBuffers> spent) : spent_(std::move(spent)) {}
  ReceivedFrames(ReceivedFrames&& other) noexcept = default;
  ReceivedFrames& operator=(ReceivedFrames&& other) noexcept {
    give_back();
    chunks_ = std::move(other.chunks_);
    frame_count_ = std::exchange(other.frame_count_, 0);
    spent_ = std::move(other.spent_);
    return *this;
  }
  ~ReceivedFrames() { give_back(); }

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::span<const std::uint8_t>;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = value_type;

    iterator() = default;
    iterator(const std::vector<ReceivedChunk>* chunks, std::size_t chunk) : chunks_(chunks), chunk_(chunk) {}
    value_type operator*() const {
      const ReceivedChunk& chunk = (*chunks_)[chunk_];
      const FrameSlice slice = chunk.frames[frame_];
      return {chunk.bytes.data() + slice.offset, slice.size};
    }
    iterator& operator++() {
      if (++frame_ == (*chunks_)[chunk_].frames.size()) {
        ++chunk_;
        frame_ = 0;
      }
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return chunk_ == other.chunk_ && frame_ == other.frame_; }

   private:
    const std::vector<ReceivedChunk>* chunks_ = nullptr;
    std::size_t chunk_ = 0;
    std::size_t frame_ = 0;
  };

  // A chunk without frames is not kept.
  void append(ReceivedChunk chunk) {
    if (chunk.frames.empty()) return;
    frame_count_ += chunk.frames.size();
    chunks_.push_back(std::move(chunk));
  }
  std::size_t size() const { return frame_count_; }
  bool empty() const { return frame_count_ == 0; }
  iterator begin() const { return {&chunks_, 0}; }
  iterator end() const { return {&chunks_, chunks_.size()}; }

 private:
  // Buffers this small are not worth a trip back.
  static constexpr std::size_t min_spent_capacity = 8'192;
  void give_back() {
    if (!spent_) return;
    for (ReceivedChunk& chunk : chunks_) {
      if (chunk.bytes.capacity() >= min_spent_capacity) spent_->push(std::move(chunk.bytes));
    }
  }

  std::vector<ReceivedChunk> chunks_;
  std::size_t frame_count_ = 0;
  std::shared_ptr<SpentBuffers> spent_;
};

}  // namespace kest::client::net
