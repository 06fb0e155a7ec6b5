// The zone's stations and other fixed objects: the zone objects the zone
// server lists become station nodes (starbases, team bases) or zone-object
// nodes; captures, destructions and kill-on-sight changes update the core's
// station records and reach the nodes through the station spawner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/world/world_record.h"

namespace kest::client::world {

struct ZoneObjectSpec {
  std::int64_t id = 0;
  std::string name;
  std::string obj_type;  // "Starbase", "Planet", "TeamBase", "Asteroid", "NavPoint"
  float x = 0.0f;
  float y = 0.0f;
  std::int64_t level = 0;
  std::string destination;
  std::int64_t team = 0;
};

void spawn_zone_object(WorldRecord& world, const ZoneObjectSpec& object);
void station_captured(WorldRecord& world, std::uint64_t packed_id, std::uint8_t team);
void station_destroyed(WorldRecord& world, std::uint64_t packed_id);
void update_station_aggro(WorldRecord& world, std::uint64_t packed_id, std::vector<std::uint64_t> kos_ids);
// Sets the shield and structure of the station node under the id.
void set_station_node_hp(const GodotStationSpawner& spawner, std::uint64_t id, float shield_hp, float structure_hp);

}  // namespace kest::client::world
