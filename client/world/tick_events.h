// The events of one tick of the local simulation turned into node updates
// and, for what the local player did or suffered, into reports to the zone
// server through the game bridge.
#pragma once

#include <cstdint>
#include <span>

#include "client/world/world_record.h"

namespace kest::client::world {

// `timestamp` is the zone time of the frame's shot reports.
void apply_tick_events(WorldRecord& world, std::span<const core::TickEvent> events, std::uint64_t timestamp);

}  // namespace kest::client::world
