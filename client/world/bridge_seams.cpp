/*
 * Turns the node handles in the world record into the interfaces the world calls, asking each node
 * at run time whether it implements them. The zone time is built on the same lookup.
 */
#include "client/world/bridge_seams.h"

#include <string>

#include "client/engine_text.h"
#include "client/world/world_record.h"
#include "engine/core/error_macros.h"
#include "engine/core/time.h"

namespace kest::client::world {

GameBridgeSenders* game_bridge(WorldRecord& world) {
  godot::Node* node = world.game_bridge.get_or_null();
  if (node == nullptr) return nullptr;
  // The interface is not derived from the engine's node class, so only a run-time cast can cross
  // from one to the other.
  if (auto* senders = dynamic_cast<GameBridgeSenders*>(node)) return senders;
  ERR_PRINT(std::string("GameBridge is a ") + to_text(node->get_class()) +
            ", which cannot send the local player's reports; they are not sent to the zone server");
  world.game_bridge = NodeHandle();
  return nullptr;
}

AuthRequestSender* auth_bridge(const WorldRecord& world) {
  return dynamic_cast<AuthRequestSender*>(world.auth_bridge.get_or_null());
}

ZoneClock* zone_clock(const WorldRecord& world) { return dynamic_cast<ZoneClock*>(world.clock_sync.get_or_null()); }

std::uint64_t zone_time_ms(const WorldRecord& world) {
  const std::uint64_t now = godot::Time::get_singleton()->get_ticks_msec();
  const ZoneClock* clock = zone_clock(world);
  // A negative offset becomes a huge unsigned number and the sum wraps back to the intended value:
  // 1000 with an offset of -200 gives 800.
  return clock != nullptr ? now + static_cast<std::uint64_t>(clock->median_offset_ms()) : now;
}

}  // namespace kest::client::world
