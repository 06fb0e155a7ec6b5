// Spare payload buffers of one connection: the writer hands back the
// payloads it has written, the reader fills them with the frames it cuts.
// Payloads sent by the main thread thus come back to it as received
// payloads, and no buffer is freed on a thread other than the one that
// allocated it while traffic flows both ways. Strand only.
#pragma once

#include <cstddef>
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
  // than their bound; then it is freed.
  void give(Payload payload) {
    if (spare_bytes_ + payload.capacity() > max_spare_bytes) return;
    spare_bytes_ += payload.capacity();
    payload.clear();
    spares_.push_back(std::move(payload));
  }

 private:
  static bool fits(std::size_t capacity, std::size_t size) { return capacity >= size && capacity <= 2 * size + 1'024; }

  static constexpr std::size_t max_spare_bytes = 8 * 1024 * 1024;
  std::vector<Payload> spares_;
  std::size_t spare_bytes_ = 0;  // the capacity of the spares
};

}  // namespace kest::client::net
