// The docking steps that many scenarios take: asking to dock at the station
// nearest the local ship, and the two opening phases that dock there and
// wait for the dock to settle.
#pragma once

#include <cstdint>
#include <optional>

#include "client/e2e/scenario.h"
#include "client/e2e/scenarios/phases.h"

namespace kest::client::e2e {

// Asks to dock at the nearest station and moves to `next`; fails with
// `no_station` when there is none.
StepOutcome dock_at_nearest(Phases& phases, const ScenarioContext& ctx, const char* no_station, uint8_t next);

// Phases 0 and 1 of the scenarios that start by docking at the nearest
// station ("no station", "dock did not settle"); none from phase 2 on.
std::optional<StepOutcome> dock_at_nearest_first(Phases& phases, const ScenarioContext& ctx);

}  // namespace kest::client::e2e
