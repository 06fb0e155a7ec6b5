// KestWorld: projectiles, stations, zone objects, cargo, meteors, squad bases
// and debris.
#include "client/world/docking.h"
#include "client/world/engine_values.h"
#include "client/world/kest_world.h"
#include "client/world/neutral_read.h"
#include "client/world/projectiles.h"
#include "client/world/ship_queries.h"
#include "client/world/stations.h"
#include "client/world/zone_content.h"

namespace kest::client {

using world::as_unsigned;
using world::WorldRecord;

namespace {

// Reads one field of the station with the packed id, or the neutral value.
template <class Read>
auto read_station(const WorldRecord& world, int64_t station_id, Read read) {
  // The result type follows the reader, so the coordinates come back as float and team in its own
  // type. The lookup result goes straight to read_or_neutral, which is why the station queries
  // below contain no check for an unknown id. They return a bare number, so a caller cannot tell a
  // neutral result from a station that really holds that value.
  return world::read_or_neutral(world::station_by_packed_id(world, as_unsigned(station_id)), read);
}

}  // namespace

void KestWorld::add_projectile(int64_t fire_id, int64_t shooter_type, int64_t shooter_id, float x, float y,
                               float velocity, float heading, const godot::String& def_id, int64_t target_id,
                               bool is_missile, bool is_turret) {
  // Changes go through exclusive, which hands the lambda a mutable record, and queries go through
  // shared, which hands it a const one. The text argument repeats the method name and has to be
  // kept in step by hand. Capturing by reference avoids copying the string, but it relies on the
  // lambda running before this method returns.
  exclusive("add_projectile", [&](WorldRecord& world) {
    // ShotReport is filled by position, and x, y, velocity and heading are neighbouring floats, so
    // reordering its fields would still compile while mixing up the values. Just the fire id is
    // converted to unsigned; shooter and target ids stay signed.
    world::add_projectile(world,
                          world::ShotReport{as_unsigned(fire_id), shooter_type, shooter_id, x, y, velocity, heading,
                                            world::to_text(def_id)},
                          target_id, is_missile, is_turret);
  });
}

void KestWorld::add_special_projectile(int64_t fire_id, int64_t shooter_type, int64_t shooter_id,
                                       const godot::String& special_type, float x, float y, float velocity,
                                       float heading) {
  exclusive("add_special_projectile", [&](WorldRecord& world) {
    // Uses the same ShotReport as an ordinary shot, with the special type in the text slot that
    // holds the definition id there. Code that reads that field has to know which of the two calls
    // filled it.
    world::add_special_projectile(world, world::ShotReport{as_unsigned(fire_id), shooter_type, shooter_id, x, y,
                                                           velocity, heading, world::to_text(special_type)});
  });
}

void KestWorld::remove_projectile(int64_t fire_id) {
  exclusive("remove_projectile",
            [fire_id](WorldRecord& world) { world::remove_projectile(world, as_unsigned(fire_id)); });
}

void KestWorld::apply_hit(int64_t target_type, int64_t target_id, int64_t fire_id, bool hit_shield, float shield_hp,
                          float structure_hp) {
  // Everything captured is a plain number or flag, so copying is cheap and the lambda does not
  // depend on this method's parameters staying alive.
  exclusive("apply_hit", [=](WorldRecord& world) {
    world::apply_hit(world, target_type, target_id, as_unsigned(fire_id), hit_shield, shield_hp, structure_hp);
  });
}

void KestWorld::update_missile_position(int64_t fire_id, float x, float y, float velocity, float heading) {
  exclusive("update_missile_position", [=](WorldRecord& world) {
    world::update_missile_position(world, as_unsigned(fire_id), x, y, velocity, heading);
  });
}

int64_t KestWorld::projectile_count() const {
  // Scripts have signed 64-bit integers and size() is unsigned, hence the cast.
  return shared("projectile_count",
                [](const WorldRecord& world) { return static_cast<int64_t>(world.game_state.projectiles.size()); });
}

int64_t KestWorld::projectile_node_count() const {
  // Counts a different container from projectile_count: the nodes, not the game-state entries. The
  // two numbers are stored independently, so comparing them shows whether nodes and state agree.
  return shared("projectile_node_count",
                [](const WorldRecord& world) { return static_cast<int64_t>(world.projectile_nodes.size()); });
}

int64_t KestWorld::station_count() const {
  return shared("station_count",
                [](const WorldRecord& world) { return static_cast<int64_t>(world.game_state.stations.size()); });
}

int64_t KestWorld::station_id_at(int64_t idx) const {
  // Turns a list position into the id that the other station queries expect. The position depends
  // on the current list, so use the returned id, not the index, to refer to a station later.
  return shared("station_id_at",
                [idx](const WorldRecord& world) { return world::station_id_at(world, as_unsigned(idx)); });
}

float KestWorld::station_x(int64_t station_id) const {
  return shared("station_x",
                [station_id](const WorldRecord& world) { return read_station(world, station_id, &core::Station::x); });
}

float KestWorld::station_y(int64_t station_id) const {
  return shared("station_y",
                [station_id](const WorldRecord& world) { return read_station(world, station_id, &core::Station::y); });
}

int64_t KestWorld::station_team(int64_t station_id) const {
  return shared("station_team", [station_id](const WorldRecord& world) {
    // Braces allow a widening conversion but reject a narrowing one, so changing team to a type
    // that does not fit int64_t fails to compile instead of cutting off values.
    return int64_t{read_station(world, station_id, &core::Station::team)};
  });
}

void KestWorld::update_station_aggro(int64_t station_packed_id, const godot::PackedInt64Array& kos_ids) {
  exclusive("update_station_aggro", [&](WorldRecord& world) {
    std::vector<uint64_t> ids;
    // The final size is known, so one reservation avoids regrowing the vector in the loop.
    ids.reserve(static_cast<std::size_t>(kos_ids.size()));
    // Converts element by element, keeping order and duplicates: three input ids, two of them
    // equal, give three entries. An empty array gives an empty vector, which is still passed on.
    for (const int64_t id : kos_ids) ids.push_back(as_unsigned(id));
    // Moving hands the buffer over without a second copy, so ids must not be used after this call.
    world::update_station_aggro(world, as_unsigned(station_packed_id), std::move(ids));
  });
}

void KestWorld::spawn_zone_object(int64_t id, const godot::String& name, const godot::String& obj_type, float x,
                                  float y, int64_t level, const godot::String& destination, int64_t team) {
  exclusive("spawn_zone_object", [&](WorldRecord& world) {
    // The id is passed on signed here, unlike the fire and debris ids. Brace initialisation
    // refuses a narrowing conversion, so changing that field to an unsigned type would require an
    // explicit conversion at this point.
    world::spawn_zone_object(world, world::ZoneObjectSpec{id, world::to_text(name), world::to_text(obj_type), x, y,
                                                          level, world::to_text(destination), team});
  });
}

void KestWorld::spawn_cargo(int64_t fire_id, const godot::String& def_id, int64_t quantity, float x, float y) {
  exclusive("spawn_cargo", [&](WorldRecord& world) {
    world::spawn_cargo(world, as_unsigned(fire_id), world::to_text(def_id), quantity, x, y);
  });
}

void KestWorld::remove_cargo(int64_t fire_id) {
  exclusive("remove_cargo", [fire_id](WorldRecord& world) { world::remove_cargo(world, as_unsigned(fire_id)); });
}

void KestWorld::spawn_meteor(const godot::String& meteor_id, float heading, const godot::String& target_name,
                             int64_t meteor_type, float life, float time_elapsed) {
  exclusive("spawn_meteor", [&](WorldRecord& world) {
    // Filled by position, with life directly before time_elapsed. Both are floats, so exchanging
    // them would compile without complaint.
    world::spawn_meteor(world, world::MeteorSpawn{world::to_text(meteor_id), heading, world::to_text(target_name),
                                                  meteor_type, life, time_elapsed});
  });
}

void KestWorld::update_meteor_life(const godot::String& meteor_id, float life) {
  exclusive("update_meteor_life",
            [&](WorldRecord& world) { world::update_meteor_life(world, world::to_text(meteor_id), life); });
}

void KestWorld::destroy_meteor(const godot::String& meteor_id, const godot::String& killer) {
  exclusive("destroy_meteor", [&](WorldRecord& world) {
    world::destroy_meteor(world, world::to_text(meteor_id), world::to_text(killer));
  });
}

void KestWorld::spawn_squad_base(const godot::String& base_id, float x, float y) {
  exclusive("spawn_squad_base",
            [&](WorldRecord& world) { world::spawn_squad_base(world, world::to_text(base_id), x, y); });
}

void KestWorld::update_squad_base_info(const godot::String& base_id, float x, float y, int64_t level,
                                       float structure_hp, const godot::PackedStringArray& guns, int64_t shield_level,
                                       int64_t missile_ammo) {
  exclusive("update_squad_base_info", [&](WorldRecord& world) {
    // The base id travels beside SquadBaseInfo instead of inside it, so the struct carries values
    // alone and the id serves as the key. The gun list is converted to the world's own text type
    // before it is handed over.
    world::update_squad_base_info(
        world, world::to_text(base_id),
        world::SquadBaseInfo{x, y, level, structure_hp, world::to_texts(guns), shield_level, missile_ammo});
  });
}

void KestWorld::squad_base_action_ok(const godot::String& base_id, const godot::String& action, float new_value) {
  exclusive("squad_base_action_ok", [&](WorldRecord& world) {
    // One float carries the new value whatever the action is, so whole numbers passed this way are
    // exact just up to 16777216.
    world::squad_base_action_ok(world, world::to_text(base_id), world::to_text(action), new_value);
  });
}

void KestWorld::destroy_squad_base(const godot::String& base_id) {
  exclusive("destroy_squad_base",
            [&](WorldRecord& world) { world::destroy_squad_base(world, world::to_text(base_id)); });
}

void KestWorld::spawn_debris(int64_t id, int64_t owner_id, int64_t visual_id, const godot::String& ship_def_id, float x,
                             float y, float heading) {
  exclusive("spawn_debris", [&](WorldRecord& world) {
    // Besides the record, this call receives the KestWorld object itself, which the [&] capture
    // makes available inside the lambda. The debris id is converted to unsigned, while the owner
    // and visual ids remain signed.
    world::spawn_debris(
        world, *this,
        world::DebrisSpawn{as_unsigned(id), owner_id, visual_id, world::to_text(ship_def_id), x, y, heading});
  });
}

int64_t KestWorld::debris_count() const {
  return shared("debris_count",
                [](const WorldRecord& world) { return static_cast<int64_t>(world.game_state.debris.size()); });
}

float KestWorld::debris_x_at(int64_t idx) const {
  return shared("debris_x_at", [idx](const WorldRecord& world) {
    // Goes through the same read_or_neutral path as the station fields, so an index that finds no
    // debris needs no separate branch here.
    return world::read_or_neutral(world::debris_at(world, as_unsigned(idx)), &core::Debris::x);
  });
}

float KestWorld::debris_y_at(int64_t idx) const {
  return shared("debris_y_at", [idx](const WorldRecord& world) {
    // A separate access from debris_x_at, and nothing holds the list still between the two calls.
    // A change in between can make the same index refer to another piece, giving x from one and y
    // from the other.
    return world::read_or_neutral(world::debris_at(world, as_unsigned(idx)), &core::Debris::y);
  });
}

}  // namespace kest::client
