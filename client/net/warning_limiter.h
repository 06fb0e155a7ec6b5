// Warnings of one kind about one connection, so a peer cannot flood the log:
// the first few are printed in full, the rest are counted and summed up in
// one line a second.
#pragma once

#include <cstdint>
#include <utility>

namespace kest::client::net {

class WarningLimiter {
 public:
  static constexpr std::uint32_t printed_in_full = 5;

  // Whether this warning is printed in full; if not, it is counted.
  bool admit() {
    if (printed_ < printed_in_full) {
      ++printed_;
      return true;
    }
    ++held_back_;
    return false;
  }
  // Counts warnings that are never printed in full.
  void hold_back(std::uint64_t count) { held_back_ += count; }
  // Advances the clock by `seconds`; once a second has gathered, answers how
  // many were held back in it (0 otherwise) and starts the next second.
  std::uint64_t due(double seconds) {
    elapsed_ += seconds;
    if (elapsed_ < 1.0) return 0;
    elapsed_ = 0.0;
    return std::exchange(held_back_, 0);
  }

 private:
  std::uint32_t printed_ = 0;
  std::uint64_t held_back_ = 0;
  double elapsed_ = 0.0;
};

}  // namespace kest::client::net
