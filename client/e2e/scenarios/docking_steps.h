// The docking steps that many scenarios take: asking to dock at the station
// nearest the local ship, and the two phases that dock there and wait for the
// dock to settle.
#pragma once

#include <cstdint>
#include <optional>

#include "client/e2e/scenario.h"
#include "client/e2e/scenarios/phases.h"

namespace kest::client::e2e {

// Asks to dock at the nearest station and moves to `next`; fails with
// `no_station` when there is none.
StepOutcome dock_at_nearest(Phases& phases, const ScenarioContext& ctx, const char* no_station, uint8_t next);

// Phases `first` and `first` + 1: docks at the nearest station (failing with
// `no_station` when there is none), then waits up to 5 s for the dock to
// settle (failing with `not_settled`) and moves to `first` + 2. None in any
// other phase. The defaults are those of the scenarios that start docking.
std::optional<StepOutcome> dock_at_nearest_and_settle(Phases& phases, const ScenarioContext& ctx, uint8_t first = 0,
                                                      const char* no_station = "no station",
                                                      const char* not_settled = "dock did not settle");

}  // namespace kest::client::e2e
