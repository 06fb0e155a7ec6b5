// Bytes queued between the main thread and a connection task, held to a
// bound: what a peer can make the client hold in one direction. Any thread.
#pragma once

#include <atomic>
#include <cstddef>

namespace kest::client::net {

class QueuedBytes {
 public:
  explicit QueuedBytes(std::size_t bound) : bound_(bound) {}

  // Adds `bytes` unless that would pass the bound; false (nothing added)
  // then. Concurrent adds may pass it by what they add together.
  bool try_add(std::size_t bytes) {
    if (queued_.load(std::memory_order_relaxed) + bytes > bound_) return false;
    queued_.fetch_add(bytes, std::memory_order_relaxed);
    return true;
  }
  void remove(std::size_t bytes) { queued_.fetch_sub(bytes, std::memory_order_relaxed); }
  std::size_t queued() const { return queued_.load(std::memory_order_relaxed); }
  std::size_t bound() const { return bound_; }

 private:
  const std::size_t bound_;
  std::atomic<std::size_t> queued_{0};
};

}  // namespace kest::client::net
