#pragma once

// The small rules every step of the tick shares: who is hostile to whom, what
// a hit does to shield and structure, and when a shot meets a moving target.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/def/defs.h"
#include "core/state/projectile.h"
#include "core/state/ship.h"
#include "core/state/station.h"
#include "core/util/angle.h"

namespace kest::core {

// Team 0 is hostile to everyone (itself included), 255 to no one.
constexpr bool teams_hostile(std::uint8_t a, std::uint8_t b) {
  return a != kNoTeam && b != kNoTeam && (a != b || a == 0 || b == 0);
}

// Shield and structure of a target after one hit.
struct HitOutcome {
  float shield = 0.0f;
  float structure = 0.0f;
};

// The damage rule: damage_a drains the shield only, damage_d hits the shield
// first and overflows into the structure, damage_c always reaches the
// structure, damage_b only when the shield is down after the hit.
HitOutcome apply_damage(float shield, float structure, const Projectile& projectile);

// Time after which a shot of speed `shot_speed` from the origin meets a
// target at offset (dx, dy) moving with (vx, vy); none when no positive time
// solves it.
std::optional<float> intercept_time(float dx, float dy, float vx, float vy, float shot_speed);

// The angle from `from` towards a target at `target` moving with (vx, vy),
// leading it for a shot of speed `shot_speed` when an intercept exists.
float lead_angle(WorldPoint from, WorldPoint target, float vx, float vy, float shot_speed);

// Hash of a combat id for the tick's lookups keyed by shooter or target.
struct CombatIdHash {
  std::size_t operator()(const CombatId& id) const;
};

}  // namespace kest::core
