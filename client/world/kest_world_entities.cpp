// KestWorld: projectiles, stations, zone objects, cargo, meteors, squad bases
// and debris. The zone content itself (spawning these nodes from the zone
// server's messages) is not built yet: those methods accept their calls and
// change nothing.
#include "client/world/docking.h"
#include "client/world/engine_values.h"
#include "client/world/kest_world.h"
#include "client/world/ship_queries.h"

namespace kest::client {

using world::as_unsigned;
using world::WorldRecord;

void KestWorld::add_projectile(int64_t, int64_t, int64_t, float, float, float, float, const godot::String&, int64_t,
                               bool, bool) {
  exclusive("add_projectile", [](WorldRecord&) {});
}

void KestWorld::add_special_projectile(int64_t, int64_t, int64_t, const godot::String&, float, float, float, float) {
  exclusive("add_special_projectile", [](WorldRecord&) {});
}

void KestWorld::remove_projectile(int64_t fire_id) {
  exclusive("remove_projectile",
            [fire_id](WorldRecord& world) { world::remove_projectile(world, as_unsigned(fire_id)); });
}

void KestWorld::apply_hit(int64_t, int64_t, int64_t, bool, float, float) {
  exclusive("apply_hit", [](WorldRecord&) {});
}

void KestWorld::update_missile_position(int64_t, float, float, float, float) {
  exclusive("update_missile_position", [](WorldRecord&) {});
}

int64_t KestWorld::projectile_count() const {
  return shared("projectile_count",
                [](const WorldRecord& world) { return static_cast<int64_t>(world.game_state.projectiles.size()); });
}

int64_t KestWorld::projectile_node_count() const {
  return shared("projectile_node_count",
                [](const WorldRecord& world) { return static_cast<int64_t>(world.projectile_nodes.nodes.size()); });
}

int64_t KestWorld::station_count() const {
  return shared("station_count",
                [](const WorldRecord& world) { return static_cast<int64_t>(world.game_state.stations.size()); });
}

int64_t KestWorld::station_id_at(int64_t idx) const {
  return shared("station_id_at",
                [idx](const WorldRecord& world) { return world::station_id_at(world, as_unsigned(idx)); });
}

float KestWorld::station_x(int64_t station_id) const {
  return shared("station_x", [station_id](const WorldRecord& world) {
    const core::Station* station = world::station_by_packed_id(world, as_unsigned(station_id));
    return station != nullptr ? station->x : 0.0f;
  });
}

float KestWorld::station_y(int64_t station_id) const {
  return shared("station_y", [station_id](const WorldRecord& world) {
    const core::Station* station = world::station_by_packed_id(world, as_unsigned(station_id));
    return station != nullptr ? station->y : 0.0f;
  });
}

int64_t KestWorld::station_team(int64_t station_id) const {
  return shared("station_team", [station_id](const WorldRecord& world) {
    const core::Station* station = world::station_by_packed_id(world, as_unsigned(station_id));
    return station != nullptr ? int64_t{station->team} : int64_t{0};
  });
}

void KestWorld::update_station_aggro(int64_t station_packed_id, const godot::PackedInt64Array& kos_ids) {
  exclusive("update_station_aggro", [&](WorldRecord& world) {
    const uint32_t seq = static_cast<uint32_t>(as_unsigned(station_packed_id) >> core::kPackedSeqShift);
    if (core::Station* station = world.game_state.station_by_id(seq)) {
      station->kill_on_sight.clear();
      for (const int64_t id : kos_ids) station->kill_on_sight.push_back(as_unsigned(id));
    }
  });
}

void KestWorld::spawn_zone_object(int64_t, const godot::String&, const godot::String&, float, float, int64_t,
                                  const godot::String&, int64_t) {
  exclusive("spawn_zone_object", [](WorldRecord&) {});
}

void KestWorld::spawn_cargo(int64_t, const godot::String&, int64_t, float, float) {
  exclusive("spawn_cargo", [](WorldRecord&) {});
}

void KestWorld::remove_cargo(int64_t fire_id) {
  exclusive("remove_cargo", [fire_id](WorldRecord& world) { world.cargo_nodes.free(as_unsigned(fire_id)); });
}

void KestWorld::spawn_meteor(const godot::String&, float, const godot::String&, int64_t, float, float) {
  exclusive("spawn_meteor", [](WorldRecord&) {});
}

void KestWorld::update_meteor_life(const godot::String&, float) {
  exclusive("update_meteor_life", [](WorldRecord&) {});
}

void KestWorld::destroy_meteor(const godot::String&, const godot::String&) {
  exclusive("destroy_meteor", [](WorldRecord&) {});
}

void KestWorld::spawn_squad_base(const godot::String&, float, float) {
  exclusive("spawn_squad_base", [](WorldRecord&) {});
}

void KestWorld::update_squad_base_info(const godot::String&, float, float, int64_t, float,
                                       const godot::PackedStringArray&, int64_t, int64_t) {
  exclusive("update_squad_base_info", [](WorldRecord&) {});
}

void KestWorld::squad_base_action_ok(const godot::String&, const godot::String&, float) {
  exclusive("squad_base_action_ok", [](WorldRecord&) {});
}

void KestWorld::destroy_squad_base(const godot::String& base_id) {
  exclusive("destroy_squad_base", [&](WorldRecord& world) { world.squad_base_nodes.free(base_id.str()); });
}

void KestWorld::spawn_debris(int64_t, int64_t, int64_t, const godot::String&, float, float, float) {
  exclusive("spawn_debris", [](WorldRecord&) {});
}

int64_t KestWorld::debris_count() const {
  return shared("debris_count",
                [](const WorldRecord& world) { return static_cast<int64_t>(world.game_state.debris.size()); });
}

float KestWorld::debris_x_at(int64_t idx) const {
  return shared("debris_x_at", [idx](const WorldRecord& world) {
    const core::Debris* debris = world::debris_at(world, as_unsigned(idx));
    return debris != nullptr ? debris->x : 0.0f;
  });
}

float KestWorld::debris_y_at(int64_t idx) const {
  return shared("debris_y_at", [idx](const WorldRecord& world) {
    const core::Debris* debris = world::debris_at(world, as_unsigned(idx));
    return debris != nullptr ? debris->y : 0.0f;
  });
}

}  // namespace kest::client
