/*
 * Creates the nodes for zone objects and keeps station records and station visuals in step when
 * something happens to a station. An object whose type maps to a squad base becomes a registered
 * station node, and other types become plain zone objects. Each event first changes the record, if
 * there is one, and then calls the station spawner regardless, so a visual without a record still
 * reacts. Records are found by a part of the packed id, visuals by all of it.
 */
#include "client/world/stations.h"

#include <algorithm>
#include <string_view>

#include "client/entities/station_visual.h"
#include "client/entities/zone_object.h"
#include "engine/core/error_macros.h"

namespace kest::client::world {

namespace {

struct StationSpawn {
  std::string name;
  std::string object_type;
  std::int64_t team = 0;
  // Stays -1 when there is no local player.
  std::int64_t local_player_id = -1;
  float x = 0.0f;
  float y = 0.0f;
  std::int32_t level = 0;
  float collider_radius = 0.0f;
  float max_structure = 0.0f;
};

// The squad-base definition behind a station kind; "" for the other kinds.
std::string station_base_id(std::string_view obj_type) {
  if (obj_type == "Starbase") return "starbase";
  if (obj_type == "TeamBase") return "team_base";
  return {};
}

void spawn_station_node(GodotStationSpawner& spawner, std::uint64_t id, const StationSpawn& values) {
  // Only the scene choice is limited to 1..4: level 0 loads scene 1 and level 7 loads scene 4,
  // while setup still receives the real level.
  const std::int32_t scene_level = std::clamp(values.level, 1, 4);
  const std::string scene_path = "res://scenes/stations/generic_base" + std::to_string(scene_level) + ".tscn";
  auto* node = memnew(KestStationVisual);
  spawner.place(node);
  node->setup(static_cast<std::int64_t>(id), godot::String(values.name), godot::String(values.object_type), values.x,
              values.y, values.level, godot::String(scene_path), values.collider_radius, values.max_structure);
  node->set_team(values.team);
  node->set_local_player_id(values.local_player_id);
  // Registered after setup, so a station event cannot find a half-built node.
  spawner.put(id, node);
}

void zone_object_node(WorldRecord& world, const ZoneObjectSpec& object) {
  auto* node = memnew(KestZoneObject);
  node->setup(godot::String(std::to_string(object.id)), godot::String(object.name), godot::String(object.obj_type),
              object.x, object.y, object.level, godot::String(object.destination));
  // Without a live parent the node is not added to the tree, yet it is still recorded in the list
  // below.
  if (godot::Node* parent = world.objects_parent.get_or_null()) parent->add_child(node);
  world.zone_object_nodes.emplace_back(node);
}

core::Station* station_record(WorldRecord& world, std::uint64_t packed_id) {
  // The sequence number sits in the upper bits of the packed id. The shift discards the lower
  // bits, and the record is looked up by the sequence number alone.
  return world.game_state.station_by_id(static_cast<std::uint32_t>(packed_id >> core::kPackedSeqShift));
}

// Shared by capture and destruction: the shield is emptied and both hostility lists are cleared,
// so grudges held under the old owner do not carry over. Structure is left to the caller.
void calm_station(core::Station& station) {
  station.shield = 0.0f;
  station.kill_on_sight.clear();
  station.aggro.clear();
}

}  // namespace

void spawn_zone_object(WorldRecord& world, const ZoneObjectSpec& object) {
  const std::string base_id = station_base_id(object.obj_type);
  // An empty base id is the sign of an object that is not a station.
  if (base_id.empty()) {
    zone_object_node(world, object);
    return;
  }
  const auto local_id = world.client_state.local_player_id;
  // This lookup must succeed, so the registry needs a definition for both base ids that
  // station_base_id can return. Radius and structure come from it rather than from the object.
  const core::SquadBaseDef& base = world.defs.get_squad_base(base_id);
  spawn_station_node(world.station_nodes, static_cast<std::uint64_t>(object.id),
                     StationSpawn{object.name, object.obj_type, object.team,
                                  local_id ? static_cast<std::int64_t>(*local_id) : std::int64_t{-1}, object.x,
                                  object.y, static_cast<std::int32_t>(object.level), base.radius, base.max_structure});
}

// Leaves the record with full structure but no shield, under the new team.
void station_captured(WorldRecord& world, std::uint64_t packed_id, std::uint8_t team) {
  if (core::Station* station = station_record(world, packed_id)) {
    station->team = team;
    // A record naming an unknown base keeps its structure rather than stop the capture.
    if (const core::SquadBaseDef* base = world.defs.find_squad_base(station->squad_base_id)) {
      station->structure = base->max_structure;
    } else {
      WARN_PRINT("station_captured: station " + std::to_string(packed_id) + " names unknown squad base '" +
                 station->squad_base_id + "', structure kept");
    }
    calm_station(*station);
  }
  world.station_nodes.on_captured(packed_id, team);
}

void station_destroyed(WorldRecord& world, std::uint64_t packed_id) {
  if (core::Station* station = station_record(world, packed_id)) {
    station->team = core::kNoTeam;
    calm_station(*station);
  }
  world.station_nodes.on_destroyed(packed_id);
}

void update_station_aggro(WorldRecord& world, std::uint64_t packed_id, std::vector<std::uint64_t> kos_ids) {
  // Copied rather than moved, because the same list is passed to the visual next; after a move
  // that call could receive an empty one.
  if (core::Station* station = station_record(world, packed_id)) station->kill_on_sight = kos_ids;
  world.station_nodes.on_kill_on_sight_changed(packed_id, kos_ids);
}

// Changes the visual only and leaves the record alone. Both values are absolute, not fractions of
// a maximum.
void set_station_node_hp(const GodotStationSpawner& spawner, std::uint64_t id, float shield_hp, float structure_hp) {
  if (KestStationVisual* node = spawner.station_node(id)) {
    node->set_shield_hp(shield_hp);
    node->set_structure_hp(structure_hp);
  }
}

}  // namespace kest::client::world
