// Spare payload buffers of one connection: the writer hands back the large
// payloads it has written and the reader the read buffers the main thread
// gave back; the reader takes its read buffers and large payloads from
// them. Small payloads never get here: senders copy them into the outbound
// frames and free them where they were made. Strand only.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "client/net/payload.h"

namespace kest::client::net {

class PayloadPool {
 public:
  // A payload of `size` bytes (their values unspecified), from one of the
  // latest spare buffers that fits: large enough, and not so large that a
  // small payload would hold on to a big buffer.
  Payload take(std::size_t size) {
    // The latest few spares are looked at: buffers of two or three sizes
    // (read buffers, large payloads) take turns.
    constexpr std::size_t looked_at = 4;
    for (std::size_t i = spares_.size(); i > 0 && i + looked_at > spares_.size(); --i) {
      if (!fits(spares_[i - 1].capacity(), size)) continue;
      Payload payload = std::move(spares_[i - 1]);
      spares_.erase(spares_.begin() + static_cast<std::ptrdiff_t>(i - 1));
      spare_bytes_ -= payload.capacity();
      payload.resize(size);  // fills only what the buffer did not hold before
      return payload;
    }
    return Payload(size);
  }
  // Keeps the buffer for a later take, unless it is too small to be worth
  // keeping or the spares would hold more than their bound; then it is freed.
  void give(Payload payload) {
    if (payload.capacity() < min_spare_bytes || spare_bytes_ + payload.capacity() > max_spare_bytes) return;
    spare_bytes_ += payload.capacity();
    spares_.push_back(std::move(payload));
  }

 private:
  static bool fits(std::size_t capacity, std::size_t size) { return capacity >= size && capacity <= 2 * size + 1'024; }

  static constexpr std::size_t min_spare_bytes = 1'024;
  static constexpr std::size_t max_spare_bytes = 8 * 1024 * 1024;
  std::vector<Payload> spares_;
  std::size_t spare_bytes_ = 0;  // the capacity of the spares
};

}  // namespace kest::client::net
