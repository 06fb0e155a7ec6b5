// The firing steps that the weapon scenarios take: pressing a fire control
// while counting the local projectiles, and the phase that waits for a new
// one and lets the control go.
#pragma once

#include <cstdint>

#include "client/e2e/scenario.h"
#include "client/e2e/scenarios/phases.h"
#include "client/e2e/scenarios/probes.h"

namespace kest::client::e2e {

// A control a player holds down to fire: what presses it and what lets it go.
struct FireControl {
  void (*press)();
  void (*release)();
};

inline constexpr FireControl fire_gun{&press_fire_gun, &release_fire_gun};
inline constexpr FireControl fire_missile{&press_fire_missile, &release_fire_missile};
// The key "1", which uses the first special slot.
inline constexpr FireControl first_special{[] { press_digit_key(0); }, [] { release_digit_key(0); }};

// Presses `control` and answers the local projectiles there were before it.
int64_t press_counting_projectiles(const ScenarioContext& ctx, const FireControl& control);

// Waits up to 6 s for more local projectiles than `before`: once there are,
// lets `control` go and answers `then`; once the time has run out, lets it go
// and fails with `no_projectile`; pending before.
template <class Then>
StepOutcome await_projectile(Phases& phases, const ScenarioContext& ctx, const FireControl& control, int64_t before,
                             const char* no_projectile, Then&& then) {
  constexpr float wait = 6.0f;
  const bool fired = projectile_count(ctx) > before;
  if (fired || phases.expired(wait)) control.release();
  return phases.wait(fired, wait, no_projectile, then);
}

}  // namespace kest::client::e2e
