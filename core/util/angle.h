#pragma once

// Headings are radians kept in [-pi, pi] by whole turns.

#include <cmath>

namespace kest::core {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;

// Brings an angle into [-pi, pi] by whole turns. Angles that are not finite
// are returned as they are, and very large ones are first reduced in one
// step, so a corrupt heading can never stall the loop.
inline float wrap_angle(float angle) {
  // Below this size the whole-turn loop alone gives the exact wrapped value.
  constexpr float kLoopedAngleLimit = 64.0f * kPi;
  if (!std::isfinite(angle)) return angle;
  if (std::fabs(angle) > kLoopedAngleLimit) angle = std::remainder(angle, kTwoPi);
  while (angle > kPi) angle -= kTwoPi;
  while (angle < -kPi) angle += kTwoPi;
  return angle;
}

}  // namespace kest::core
