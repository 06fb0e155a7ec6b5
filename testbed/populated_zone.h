// The populated zone kest-testbed serves unless told otherwise: a station and
// four AI ships in two teams that circle it and trade laser shots, so a
// client that joins sees a living world.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "protocol/server_msg.h"
#include "testbed/zone_server.h"

namespace kest::testbed {

ZoneContents populated_zone_contents(std::uint64_t zone_id = 1);

inline constexpr std::chrono::milliseconds zone_beat_interval{200};

// What the zone sends every player at beat `beat` (beats are
// zone_beat_interval apart): each ship's position on its circle; every fifth
// beat a ship of one team fires at one of the other, and the beat after, the
// shot hits, the target's shield lower each time, then its structure.
std::vector<protocol::ServerMsg> populated_zone_beat(const ZoneContents& contents, std::uint64_t beat,
                                                     std::uint64_t server_time_ms);

}  // namespace kest::testbed
