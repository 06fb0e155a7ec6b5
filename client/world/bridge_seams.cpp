#include "client/world/bridge_seams.h"

#include "client/world/world_record.h"
#include "engine/core/time.h"

namespace kest::client::world {

GameBridgeSenders* game_bridge(const WorldRecord& world) {
  return dynamic_cast<GameBridgeSenders*>(world.game_bridge.get_or_null());
}

const ClockReadings* clock_readings(const WorldRecord& world) {
  return dynamic_cast<const ClockReadings*>(world.clock_sync.get_or_null());
}

std::uint64_t zone_time_ms(const WorldRecord& world) {
  const std::uint64_t now = godot::Time::get_singleton()->get_ticks_msec();
  const ClockReadings* clock = clock_readings(world);
  return clock != nullptr ? now + static_cast<std::uint64_t>(clock->median_offset_ms()) : now;
}

}  // namespace kest::client::world
