/*
 * Computes what a hit leaves of a target and where to aim at a moving one, and hashes combat ids.
 * lead_angle relies on intercept_time and falls back to the target's present position when there
 * is no solution. Nothing here keeps state, so calls may come in any order.
 */
#include "core/state/tick/combat_rules.h"

#include <algorithm>
#include <cmath>

#include "core/util/seeded_hash.h"

namespace kest::core {
namespace {

// Coefficients this close to zero count as zero in the intercept solution.
constexpr float kInterceptEpsilon = 1e-6f;

}  // namespace

// With shield 50, structure 100 and damages a 30, b 10, c 5, d 40, the shield drops to 20, absorbs
// 20 of d and is down; the structure loses 5, the remaining 20, then 10, leaving 65.
HitOutcome apply_damage(float shield, float structure, const Projectile& projectile) {
  const float drained = shield - std::min(shield, projectile.damage_a);
  const float absorbed = std::min(drained, projectile.damage_d);
  const float new_shield = drained - absorbed;
  float new_structure = structure - projectile.damage_c - (projectile.damage_d - absorbed);
  if (new_shield <= 0.0f) new_structure -= projectile.damage_b;
  return {new_shield, std::max(new_structure, 0.0f)};
}

std::optional<float> intercept_time(float dx, float dy, float vx, float vy, float shot_speed) {
  // Squaring |offset + velocity * t| = shot_speed * t gives a*t^2 + b*t + c = 0. For offset (100,
  // 0), a resting target and speed 50, the roots are 2 and -2, so the answer is 2.
  const float a = vx * vx + vy * vy - shot_speed * shot_speed;
  const float b = 2.0f * (dx * vx + dy * vy);
  const float c = dx * dx + dy * dy;
  if (std::fabs(a) >= kInterceptEpsilon) {
    const float disc = b * b - 4.0f * a * c;
    // Written negated so that a NaN is rejected too.
    if (!(disc >= 0.0f)) return std::nullopt;
    const float root = std::sqrt(disc);
    const float t1 = (-b - root) / (2.0f * a);
    const float t2 = (root - b) / (2.0f * a);
    if (t1 > 0.0f) return t2 > 0.0f ? std::min(t1, t2) : t1;
    if (t2 > 0.0f) return t2;
    return std::nullopt;
  }
  // The target moves as fast as the shot: the equation is linear.
  if (!(std::fabs(b) >= kInterceptEpsilon)) return std::nullopt;
  // As c is never negative, only a closing target (b < 0) gives a positive time.
  const float t = -c / b;
  if (t > 0.0f) return t;
  return std::nullopt;
}

float lead_angle(WorldPoint from, WorldPoint target, float vx, float vy, float shot_speed) {
  WorldPoint aim = target;
  if (const auto t = intercept_time(target.x - from.x, target.y - from.y, vx, vy, shot_speed)) {
    aim.x += vx * *t;
    aim.y += vy * *t;
  }
  return std::atan2(aim.y - from.y, aim.x - from.x);
}

std::size_t CombatIdHash::operator()(const CombatId& id) const {
  std::uint64_t key = id.index();
  if (const auto* station = std::get_if<CombatId::Station>(&id)) {
    // The shift keeps the owner kind clear of the small variant index already in the key.
    key = mix_hash(key ^ (std::uint64_t{station->id.owner.kind()} << 8));
    key = mix_hash(key ^ station->id.owner.id());
    key ^= station->id.seq;
  } else if (const auto* player = std::get_if<CombatId::Player>(&id)) {
    key = mix_hash(key) ^ player->id;
  } else if (const auto* ai = std::get_if<CombatId::Ai>(&id)) {
    key = mix_hash(key) ^ ai->id;
  }
  return mix_hash(key);
}

}  // namespace kest::core
