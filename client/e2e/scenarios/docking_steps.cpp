/*
 * Sends the dock request and waits for it to take effect, moving the caller's phase counter and
 * keeping no state of its own. An empty result tells the caller to handle the phase itself.
 */
#include "client/e2e/scenarios/docking_steps.h"

#include "client/e2e/scenarios/probes.h"

namespace kest::client::e2e {

StepOutcome dock_at_nearest(Phases& phases, const ScenarioContext& ctx, const char* no_station, uint8_t next) {
  const int64_t station = nearest_station(ctx);
  if (station < 0) return fail(no_station);
  dock_at(ctx, station);
  return phases.advance(next);
}

std::optional<StepOutcome> dock_at_nearest_and_settle(Phases& phases, const ScenarioContext& ctx, uint8_t first,
                                                      const char* no_station, const char* not_settled) {
  // With first at 5, phase 5 asks to dock, phase 6 waits and success leads to 7, so a caller must
  // leave both phases to this function and resume at 7.
  const auto settle = static_cast<uint8_t>(first + 1);
  if (phases.phase == first) return dock_at_nearest(phases, ctx, no_station, settle);
  if (phases.phase == settle) {
    return phases.wait_then_advance(is_docked(ctx), 5.0f, not_settled, static_cast<uint8_t>(first + 2));
  }
  return std::nullopt;
}

}  // namespace kest::client::e2e
