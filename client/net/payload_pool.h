// Spare payload buffers of one connection: the writer hands back the
// payloads it has written, the reader takes its read buffers and large
// payloads from them. Small written payloads go back to the main thread
// with the received frames, so no buffer is freed on a thread other than
// the one that allocated it while traffic flows both ways. Strand only.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "client/net/payload.h"

namespace kest::client::net {

class PayloadPool {
 public:
  // A payload of `size` bytes (their values unspecified), from the latest
  // spare buffer when that one fits: large enough, and not so large that a
  // small payload would hold on to a big buffer.
  Payload take(std::size_t size) {
    if (spares_.empty() || !fits(spares_.back().capacity(), size)) return Payload(size);
    Payload payload = std::move(spares_.back());
    spares_.pop_back();
    spare_bytes_ -= payload.capacity();
    payload.resize(size);
    return payload;
  }
  // Keeps the buffer for a later take, unless the spares would hold more
  // than their bound; then it is freed. A buffer too small to be worth
  // keeping waits in the returns instead, within their own bound.
  void give(Payload payload) {
    if (payload.capacity() < min_spare_bytes) {
      if (return_bytes_ + payload.capacity() > max_return_bytes) return;
      return_bytes_ += payload.capacity();
      returns_.push_back(std::move(payload));
      return;
    }
    if (spare_bytes_ + payload.capacity() > max_spare_bytes) return;
    spare_bytes_ += payload.capacity();
    payload.clear();
    spares_.push_back(std::move(payload));
  }
  // The small buffers given since the last call: they travel back to the
  // main thread with the received frames and are freed there, by the
  // thread whose allocator they came from.
  std::vector<Payload> take_returns() {
    return_bytes_ = 0;
    return std::exchange(returns_, {});
  }

 private:
  static bool fits(std::size_t capacity, std::size_t size) { return capacity >= size && capacity <= 2 * size + 1'024; }

  static constexpr std::size_t min_spare_bytes = 1'024;
  static constexpr std::size_t max_spare_bytes = 8 * 1024 * 1024;
  static constexpr std::size_t max_return_bytes = 1024 * 1024;
  std::vector<Payload> spares_;
  std::vector<Payload> returns_;
  std::size_t return_bytes_ = 0;  // the capacity of the returns
  std::size_t spare_bytes_ = 0;   // the capacity of the spares
};

}  // namespace kest::client::net
