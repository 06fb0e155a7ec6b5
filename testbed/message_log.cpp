#include "testbed/message_log.h"

#include <algorithm>

namespace kest::testbed {

void MessageLog::record(RecordedFrame frame) {
  {
    std::lock_guard lock(mutex_);
    frames_.push_back(std::move(frame));
  }
  changed_.notify_all();
}

std::vector<RecordedFrame> MessageLog::frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

std::vector<RecordedFrame> MessageLog::frames(Direction direction) const {
  std::lock_guard lock(mutex_);
  std::vector<RecordedFrame> matching;
  std::copy_if(frames_.begin(), frames_.end(), std::back_inserter(matching),
               [&](const RecordedFrame& frame) { return frame.direction == direction; });
  return matching;
}

bool MessageLog::wait_until(const std::function<bool(const std::vector<RecordedFrame>&)>& ready,
                            std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return ready(frames_); });
}

}  // namespace kest::testbed
