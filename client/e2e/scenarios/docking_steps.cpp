#include "client/e2e/scenarios/docking_steps.h"

#include "client/e2e/scenarios/probes.h"

namespace kest::client::e2e {

StepOutcome dock_at_nearest(Phases& phases, const ScenarioContext& ctx, const char* no_station, uint8_t next) {
  const int64_t station = nearest_station(ctx);
  if (station < 0) return fail(no_station);
  dock_at(ctx, station);
  return phases.advance(next);
}

std::optional<StepOutcome> dock_at_nearest_first(Phases& phases, const ScenarioContext& ctx) {
  if (phases.phase == 0) return dock_at_nearest(phases, ctx, "no station", 1);
  if (phases.phase == 1) return phases.wait_then_advance(is_docked(ctx), 5.0f, "dock did not settle", 2);
  return std::nullopt;
}

}  // namespace kest::client::e2e
