#include "host/frame_pacer.h"

#include <thread>

namespace kest::host {

FramePacer::FramePacer(double period_seconds)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period_seconds))),
      due_(Clock::now()), previous_(due_) {}

double FramePacer::wait_for_next_frame() {
  due_ += period_;
  const auto now = Clock::now();
  if (now < due_) {
    std::this_thread::sleep_until(due_);
  } else if (now - due_ > period_) {
    // Far behind (a long frame): start counting afresh rather than rushing frames.
    due_ = now;
  }
  const auto start = Clock::now();
  const double real = std::chrono::duration<double>(start - previous_).count();
  previous_ = start;
  return real;
}

}  // namespace kest::host
