// Every frame a stand-in server received or sent, with the time it did.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kest::testbed {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

enum class Direction : std::uint8_t { Received, Sent };

struct RecordedFrame {
  Clock::time_point at;
  std::uint64_t session = 0;  // which connection, counted from 1 per server
  Direction direction = Direction::Received;
  Bytes payload;
};

// Thread-safe: the server thread records, tests read and wait.
class MessageLog {
 public:
  void record(RecordedFrame frame);
  std::vector<RecordedFrame> frames() const;
  std::vector<RecordedFrame> frames(Direction direction) const;
  // Waits until `ready` holds for the frames so far; false after `timeout`.
  bool wait_until(const std::function<bool(const std::vector<RecordedFrame>&)>& ready,
                  std::chrono::milliseconds timeout) const;
  // Any change: a recorded frame or a note from the server.
  void notify() const { changed_.notify_all(); }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<RecordedFrame> frames_;
};

// The received payloads that `decode` accepts, decoded, in arrival order.
template <class Decode>
auto decoded_received(const MessageLog& log, Decode decode) {
  std::vector<typename decltype(decode(Bytes{}))::value_type> decoded;
  for (const auto& frame : log.frames(Direction::Received)) {
    if (auto value = decode(frame.payload)) decoded.push_back(std::move(*value));
  }
  return decoded;
}

}  // namespace kest::testbed
