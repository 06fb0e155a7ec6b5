// Paces the host's frames in real time: each frame starts one period after
// the previous one was due, so a slow frame does not shift the later ones.
#pragma once

#include <chrono>

namespace kest::host {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(double period_seconds);

  // Sleeps until the next frame is due; answers the real seconds since the
  // previous frame began (since construction for the first one).
  double wait_for_next_frame();

 private:
  Clock::duration period_;
  Clock::time_point due_;
  Clock::time_point previous_;
};

}  // namespace kest::host
