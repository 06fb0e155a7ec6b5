/*
 * Counts the local projectiles before pressing the control, so that one spawned by the press
 * itself still counts as new.
 */
#include "client/e2e/scenarios/firing_steps.h"

namespace kest::client::e2e {

int64_t press_counting_projectiles(const ScenarioContext& ctx, const FireControl& control) {
  const int64_t before = projectile_count(ctx);
  control.press();
  return before;
}

}  // namespace kest::client::e2e
