// KestWorld: ships, players, docking and respawn.
#include "client/world/docking.h"
#include "client/world/docking_flow.h"
#include "client/world/engine_values.h"
#include "client/world/equip.h"
#include "client/world/kest_world.h"
#include "client/world/neutral_read.h"
#include "client/world/player_registry.h"
#include "client/world/ship_nodes.h"
#include "client/world/ship_queries.h"

namespace kest::client {

using world::as_unsigned;
using world::to_text;
using world::WorldRecord;

namespace {

// Reads one field of the ship with the id, or the neutral value.
template <class Read>
auto read_ship(const WorldRecord& world, int64_t id, Read read) {
  // An unknown id gives the value-initialised result of whatever `read` returns: 0.0f for ship_x,
  // an empty string for ship_name. The result is a plain value, never a reference, so nothing
  // handed to a caller points into the ship record.
  return world::read_or_neutral(world.game_state.ship_by_id(as_unsigned(id)), read);
}

}  // namespace

// Calls that change the world go through `exclusive`, which hands out a mutable record. The [&]
// lambdas hold references to this call's own parameters, so they must have run before the method
// returns.
void KestWorld::add_ship(int64_t id, const godot::String& name, float x, float y, int64_t team,
                         const godot::String& ship_def_id, float invuln_timer) {
  exclusive("add_ship", [&](WorldRecord& world) {
    // The team keeps only its low eight bits: 256 becomes 0 and -1 becomes 255. The false that
    // world::add_ship returns for a refused ship is dropped here, so a script learns of it only
    // through the printed warning.
    world::add_ship(world, as_unsigned(id), to_text(name), static_cast<uint8_t>(team), to_text(ship_def_id), x, y,
                    invuln_timer);
  });
}

void KestWorld::add_ai_ship(int64_t id, const godot::String& name, float x, float y, int64_t team,
                            const godot::String& ship_def_id, float invuln_timer, int64_t owner_id) {
  exclusive("add_ai_ship", [&](WorldRecord& world) {
    // The origin is Ai whatever the id is, whereas add_ship derives it from the id. The two empty
    // optionals are the owner and the loadout; without a loadout world::add_ai_ship picks the best
    // one for the hull.
    world::NewShip ship{as_unsigned(id),
                        to_text(name),
                        static_cast<uint8_t>(team),
                        to_text(ship_def_id),
                        core::ShipOrigin::Ai,
                        std::nullopt,
                        std::nullopt,
                        x,
                        y,
                        invuln_timer};
    // Zero or a negative owner means none, and a "drone" without an owner is then controlled as
    // its own owner. With an owner equal to the local player's id, a drone counts as locally
    // driven and gets no position buffer.
    if (owner_id > 0) ship.owner_id = as_unsigned(owner_id);
    world::add_ai_ship(world, std::move(ship));
  });
}

// The player entry survives this, so name and score can still be read afterwards. player_left is
// the variant that drops the entry as well.
void KestWorld::remove_ship(int64_t id) {
  exclusive("remove_ship", [id](WorldRecord& world) { world::remove_ship(world, as_unsigned(id)); });
}

void KestWorld::player_left(int64_t id) {
  exclusive("player_left", [id](WorldRecord& world) { world::player_left(world, as_unsigned(id)); });
}

// This does not itself take the ship out of the record: it leaves a ship with zero structure in
// the Dead state. A killer id of 0 is reported as "AI" and nobody is credited.
void KestWorld::mark_ship_destroyed(int64_t id, int64_t killer_id, int64_t bounty) {
  exclusive("mark_ship_destroyed", [=](WorldRecord& world) {
    world::mark_ship_destroyed(world, as_unsigned(id), as_unsigned(killer_id), bounty);
  });
}

void KestWorld::mark_ship_docked(int64_t id) {
  exclusive("mark_ship_docked", [id](WorldRecord& world) { world::remove_docked_ship(world, as_unsigned(id)); });
}

void KestWorld::mark_ship_undocked(int64_t id, float x, float y, float heading, float velocity) {
  exclusive("mark_ship_undocked",
            [=](WorldRecord& world) { world::restore_undocked_ship(world, as_unsigned(id), x, y, heading, velocity); });
}

// More than the hull changes: the shield, capacitor and generator are replaced by the best for the
// new definition. An unknown definition leaves the ship as it was.
void KestWorld::update_ship_def(int64_t id, const godot::String& ship_def_id) {
  exclusive("update_ship_def",
            [&](WorldRecord& world) { world::update_ship_def(world, as_unsigned(id), to_text(ship_def_id)); });
}

void KestWorld::update_ship_team(int64_t id, int64_t team) {
  // The team is passed on at full width, because world::update_ship_team cuts it to a byte for the
  // ship and the player entry but gives the node and local_team the whole number.
  exclusive("update_ship_team", [=](WorldRecord& world) { world::update_ship_team(world, as_unsigned(id), team); });
}

// The two unnamed values are accepted for the callers' sake and ignored; only shield and structure
// are stored.
void KestWorld::update_ship_stats(int64_t id, float shield_hp, float, float structure_hp) {
  exclusive("update_ship_stats", [=](WorldRecord& world) {
    // The lookup covers ships in game_state only, so a ship held in docked_ships is not touched
    // and an unknown id does nothing. The values are stored as given, without limits.
    if (core::Ship* ship = world.game_state.ship_by_id(as_unsigned(id))) {
      ship->shield = shield_hp;
      ship->structure = structure_hp;
    }
  });
}

// For the local player's ship, or a drone it owns, only the cloak flags take effect; the pose and
// keys passed here are ignored.
void KestWorld::update_position(int64_t id, float x, float y, float heading, float velocity, int64_t cloak_status,
                                int64_t timestamp, const godot::String& keys) {
  exclusive("update_position", [&](WorldRecord& world) {
    world::update_position(world, as_unsigned(id), cloak_status, as_unsigned(timestamp), to_text(keys), x, y, heading,
                           velocity);
  });
}

// An unknown player gets a fresh entry. The score is a change to add, but the bounty is the new
// total, with 0 meaning that the held bounty stays.
void KestWorld::update_tracker_stats(int64_t player_id, int64_t score_delta, int64_t bounty, bool killed, bool died) {
  exclusive("update_tracker_stats", [=](WorldRecord& world) {
    world::update_tracker_stats(world, as_unsigned(player_id), score_delta, bounty, killed, died);
  });
}

void KestWorld::equip_ship(int64_t id, const godot::String& ship_def_id, const godot::String& shield_id,
                           const godot::String& capacitor_id, const godot::String& generator_id,
                           const godot::String& gun_id, const godot::String& missile_id,
                           const godot::PackedStringArray& specials) {
  exclusive("equip_ship", [&](WorldRecord& world) {
    // The fitting is filled by position from ids that all come out of to_text, so this order must
    // match the struct's members; a swapped pair would go unnoticed by the compiler.
    world::equip_ship(
        world, as_unsigned(id),
        world::ShipFitting{to_text(ship_def_id), to_text(shield_id), to_text(capacitor_id), to_text(generator_id),
                           to_text(gun_id), to_text(missile_id), world::to_texts(specials)});
  });
}

// Readers go through `shared`, which hands out a const record. A ship whose record is set aside in
// docked_ships does not count as existing here.
bool KestWorld::ship_exists(int64_t id) const {
  return shared("ship_exists",
                [id](const WorldRecord& world) { return world.game_state.ship_by_id(as_unsigned(id)) != nullptr; });
}

int64_t KestWorld::ship_count() const {
  return shared("ship_count",
                [](const WorldRecord& world) { return static_cast<int64_t>(world.game_state.ships.size()); });
}

// Counts registry entries, not live nodes: a node freed elsewhere still counts until its entry is
// dropped. The number can therefore differ from ship_count.
int64_t KestWorld::ship_node_count() const {
  return shared("ship_node_count",
                [](const WorldRecord& world) { return static_cast<int64_t>(world.ship_nodes.size()); });
}

godot::PackedInt64Array KestWorld::flying_ship_ids() const {
  return shared("flying_ship_ids",
                [](const WorldRecord& world) { return world::to_packed_ints(world::flying_ship_ids(world)); });
}

// Reads the player registry, not the ship, so it still answers after remove_ship has taken the
// ship away. An unknown player gives an empty string.
godot::String KestWorld::player_name(int64_t player_id) const {
  return shared("player_name", [player_id](const WorldRecord& world) {
    return godot::String(world::player_name(world, as_unsigned(player_id)));
  });
}

// Letter case is ignored, and -1 means that no player matched. This differs from the neutral 0
// that the ship readers give.
int64_t KestWorld::player_id_by_name(const godot::String& name) const {
  return shared("player_id_by_name",
                [&](const WorldRecord& world) { return world::player_id_by_name(world, to_text(name)); });
}

int64_t KestWorld::ship_team_id(int64_t id) const {
  return shared("ship_team_id", [id](const WorldRecord& world) { return world::ship_team_id(world, as_unsigned(id)); });
}

float KestWorld::ship_x(int64_t id) const {
  return shared("ship_x", [id](const WorldRecord& world) {
    return read_ship(world, id, [](const core::Ship& ship) { return ship.x; });
  });
}

float KestWorld::ship_y(int64_t id) const {
  return shared("ship_y", [id](const WorldRecord& world) {
    return read_ship(world, id, [](const core::Ship& ship) { return ship.y; });
  });
}

// This is the name stored in the ship record; player_name reads the player entry, and a ship added
// through add_ai_ship gets no entry from that call.
godot::String KestWorld::ship_name(int64_t id) const {
  return shared("ship_name", [id](const WorldRecord& world) {
    return read_ship(world, id, [](const core::Ship& ship) { return godot::String(ship.name); });
  });
}

float KestWorld::ship_shield_hp(int64_t id) const {
  return shared("ship_shield_hp", [id](const WorldRecord& world) {
    return read_ship(world, id, [](const core::Ship& ship) { return ship.shield; });
  });
}

float KestWorld::ship_structure_hp(int64_t id) const {
  return shared("ship_structure_hp", [id](const WorldRecord& world) {
    return read_ship(world, id, [](const core::Ship& ship) { return ship.structure; });
  });
}

godot::String KestWorld::ship_gun_def_at(int64_t id, int64_t gun_slot) const {
  return shared("ship_gun_def_at", [=](const WorldRecord& world) {
    return godot::String(world::ship_gun_def_at(world, as_unsigned(id), as_unsigned(gun_slot)));
  });
}

int64_t KestWorld::ship_gun_count(int64_t id) const {
  return shared("ship_gun_count", [id](const WorldRecord& world) {
    // The cast sits inside the lambda so that its result type, and with it the neutral value for
    // an unknown ship, is already a signed 64-bit 0.
    return read_ship(world, id, [](const core::Ship& ship) { return static_cast<int64_t>(ship.guns.size()); });
  });
}

godot::String KestWorld::ship_shield_id(int64_t id) const {
  return shared("ship_shield_id", [id](const WorldRecord& world) {
    return read_ship(world, id, [](const core::Ship& ship) { return godot::String(ship.shield_id); });
  });
}

godot::String KestWorld::ship_capacitor_id(int64_t id) const {
  return shared("ship_capacitor_id", [id](const WorldRecord& world) {
    return read_ship(world, id, [](const core::Ship& ship) { return godot::String(ship.capacitor_id); });
  });
}

godot::String KestWorld::ship_generator_id(int64_t id) const {
  return shared("ship_generator_id", [id](const WorldRecord& world) {
    return read_ship(world, id, [](const core::Ship& ship) { return godot::String(ship.generator_id); });
  });
}

float KestWorld::ship_max_energy(int64_t id) const {
  return shared("ship_max_energy",
                [id](const WorldRecord& world) { return world::ship_max_energy(world, as_unsigned(id)); });
}

float KestWorld::ship_max_shield(int64_t id) const {
  return shared("ship_max_shield",
                [id](const WorldRecord& world) { return world::ship_max_shield(world, as_unsigned(id)); });
}

godot::String KestWorld::ship_missile_def_at(int64_t player_id, int64_t bank_slot) const {
  return shared("ship_missile_def_at", [=](const WorldRecord& world) {
    return godot::String(world::ship_missile_def_at(world, as_unsigned(player_id), as_unsigned(bank_slot)));
  });
}

int64_t KestWorld::ship_special_count(int64_t player_id) const {
  return shared("ship_special_count", [player_id](const WorldRecord& world) {
    // The player id serves directly as the ship id, since add_ship files the ship and the player
    // entry under the same number.
    return read_ship(world, player_id,
                     [](const core::Ship& ship) { return static_cast<int64_t>(ship.specials.size()); });
  });
}

float KestWorld::ship_special_cooldown_remaining(int64_t player_id, int64_t slot) const {
  return shared("ship_special_cooldown_remaining", [=](const WorldRecord& world) {
    return world::ship_special_cooldown_remaining(world, as_unsigned(player_id), as_unsigned(slot));
  });
}

// Docking and respawn.

bool KestWorld::is_docked() const {
  // Any negative station means not docked, so station 0 is a valid place to be docked at.
  return shared("is_docked", [](const WorldRecord& world) { return world.docked_station >= 0; });
}

// The stored number is returned as it is, so callers must treat a negative result as "not docked"
// and not as a station.
int64_t KestWorld::docked_at() const {
  return shared("docked_at", [](const WorldRecord& world) { return world.docked_station; });
}

// Reads the same field as docked_at; the two must keep agreeing with is_docked.
int64_t KestWorld::docked_station_id() const {
  return shared("docked_station_id", [](const WorldRecord& world) { return world.docked_station; });
}

void KestWorld::dock_at(int64_t station_id) {
  exclusive("dock_at", [station_id](WorldRecord& world) { world::dock_at(world, station_id); });
}

void KestWorld::undock() {
  exclusive("undock", [](WorldRecord& world) { world::request_undock(world); });
}

void KestWorld::request_respawn() {
  exclusive("request_respawn", [](WorldRecord& world) { world::request_respawn(world); });
}

void KestWorld::tick_respawn(float dt) {
  exclusive("tick_respawn", [dt](WorldRecord& world) { world::tick_respawn(world, dt); });
}

bool KestWorld::is_respawning() const {
  // The flag is also cleared by clear_tracker_stats, so a respawn can end without tick_respawn
  // having run it down.
  return shared("is_respawning", [](const WorldRecord& world) { return world.respawning; });
}

}  // namespace kest::client
