// The station node registry, and the world's implementation of the core's
// StationEvents: each happening finds the station's node by its packed id and
// drives it. An id without a live node does nothing (a destruction says so).
#pragma once

#include <cstdint>
#include <vector>

#include "client/world/node_registry.h"
#include "core/client.h"

namespace kest::client {
class KestStationVisual;
}

namespace kest::client::world {

struct GodotStationSpawner : NodeRegistry<std::uint64_t> {
  KestStationVisual* station_node(std::uint64_t id) const;

  void on_captured(core::PackedEntityId id, std::uint64_t new_team);
  void on_hit(core::PackedEntityId id);
  void on_destroyed(core::PackedEntityId id);
  void on_turret_fired(core::PackedEntityId id, double heading);
  void on_kill_on_sight_changed(core::PackedEntityId id, const std::vector<std::uint64_t>& player_ids);
};

static_assert(core::StationEvents<GodotStationSpawner>);

}  // namespace kest::client::world
