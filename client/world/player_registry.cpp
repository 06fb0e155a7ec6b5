/*
 * Applies ship and player events to the world record, keeping the ship list, docked copies,
 * position buffers, scene nodes and player entries in step. add_ship writes the player entry and
 * then hands over to add_ai_ship, which builds the ship and its node for players and AI alike.
 * Whether an id is the local player's steers much of the flow: update_position leaves that ship's
 * pose alone, and set_local_player relabels ships already present, so it may come after they were
 * added.
 */
#include "client/world/player_registry.h"

#include <limits>
#include <utility>

#include "client/entities/ship_visual.h"
#include "client/entities/station_visual.h"
#include "client/world/requests.h"
#include "client/world/ship_nodes.h"
#include "client/world/text_case.h"
#include "engine/core/error_macros.h"
#include "engine/core/utility_functions.h"

namespace kest::client::world {

namespace {

using core::ShipOrigin;

core::PlayerEntry& registry_entry(WorldRecord& world, std::uint64_t player_id) {
  // try_emplace leaves an existing entry untouched, so callers may use this freely to update a
  // player; the price is that a mistyped id creates a new entry.
  auto [entry, inserted] = world.game_state.players.try_emplace(player_id, core::PlayerEntry::with_id(player_id));
  return entry->second;
}

const core::PlayerEntry* find_entry(const WorldRecord& world, std::uint64_t player_id) {
  return world.game_state.player_by_id(player_id);
}

std::string known_name_or_ai(const WorldRecord& world, std::uint64_t id) {
  const core::PlayerEntry* entry = find_entry(world, id);
  return entry != nullptr && !entry->name.empty() ? entry->name : "AI";
}

std::int32_t saturating_add(std::int32_t a, std::int64_t b) {
  // The sum is formed in 64 bits so that it can pass the 32-bit range before being clamped:
  // 2147483647 + 1 stays 2147483647. `b` must itself be far from the 64-bit limits; callers here
  // pass 1 or a 32-bit value.
  const std::int64_t sum = std::int64_t{a} + b;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

std::int64_t saturating_times_ten(std::int64_t value) {
  // The check comes before the multiplication, because signed overflow is undefined. The limit is
  // 922337203685477580, whose tenfold still fits.
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10;
  if (value > limit) return std::numeric_limits<std::int64_t>::max();
  if (value < -limit) return std::numeric_limits<std::int64_t>::min();
  return value * 10;
}

ShipOrigin kind_for(const WorldRecord& world, std::uint64_t id) {
  // The local test must come first, or a local player whose id lies in the AI range would be
  // labelled Ai.
  if (is_local_player(world, id)) return ShipOrigin::Local;
  return is_ai_ship_id(id) ? ShipOrigin::Ai : ShipOrigin::Remote;
}

// A docked ship's record is kept aside until it undocks; updates reach it
// there too, so the ship comes back as it was last changed.
core::Ship* flying_or_docked_ship(WorldRecord& world, std::uint64_t id) {
  if (core::Ship* ship = world.game_state.ship_by_id(id)) return ship;
  const auto kept = world.docked_ships.find(id);
  return kept != world.docked_ships.end() ? &kept->second : nullptr;
}

// True means refused. Callers ask this before changing anything, so an unknown definition leaves
// the world as it was.
bool refuse_unknown_ship(const WorldRecord& world, std::string_view operation, std::string_view ship_def_id) {
  if (world.defs.find_ship(ship_def_id) != nullptr) return false;
  WARN_PRINT(std::string(operation) + ": unknown ship definition \"" + std::string(ship_def_id) + "\", refused");
  return true;
}

}  // namespace

// Id 0 is not an AI ship, and 100000 is the first id above the range.
bool is_ai_ship_id(std::uint64_t id) { return id >= 1 && id <= 99999; }

// Until a local player is set the optional is empty and equals no id, so nobody counts as local.
bool is_local_player(const WorldRecord& world, std::uint64_t id) { return world.client_state.local_player_id == id; }

bool add_ai_ship(WorldRecord& world, NewShip ship) {
  if (refuse_unknown_ship(world, "add_ai_ship", ship.ship_def_id)) return false;
  const bool drone = ship.ship_def_id == "drone";
  // A loadout given by the caller wins; otherwise AI ships get the best one for the hull, and
  // local and remote players the starter one.
  core::ShipLoadout loadout = ship.loadout ? std::move(*ship.loadout)
                              : ship.kind == ShipOrigin::Ai
                                  ? core::ShipLoadout::best_for_ship(world.defs, ship.ship_def_id)
                                  : core::ShipLoadout::starter_for_ship(world.defs, ship.ship_def_id);
  if (!loadout.all_ids_known(world.defs)) {
    WARN_PRINT("add_ai_ship: loadout of ship " + std::to_string(ship.id) + " names an unknown definition, refused");
    return false;
  }
  // The ship is completed apart from the world and entered only after both refusals have been
  // passed, so a refused call never leaves a half-built ship behind.
  core::Ship built =
      core::Ship::from_loadout(ship.id, ship.kind, ship.name, ship.team, loadout, world.defs, ship.x, ship.y);
  built.invuln_timer = ship.invuln_timer;
  if (ship.kind == ShipOrigin::Ai) {
    if (drone) {
      built.controller = core::ShipController::Drone{ship.owner_id.value_or(ship.id)};
    } else {
      built.controller = core::ShipController::Ai{};
    }
  }
  // Adding an id again replaces the ship in its place in the list, which keeps ids unique there.
  if (core::Ship* existing = world.game_state.ship_by_id(ship.id)) {
    *existing = std::move(built);
  } else {
    world.game_state.ships.push_back(std::move(built));
  }
  const bool local_drone = drone && ship.owner_id && is_local_player(world, *ship.owner_id);
  // Ships driven locally get no buffer, since update_position returns before pushing samples for
  // them; erasing clears one left from before. Other ships start with an empty buffer, so samples
  // from an earlier life under the same id do not mix with the new pose.
  if (ship.kind == ShipOrigin::Local || local_drone) {
    world.game_state.position_buffers.erase(ship.id);
  } else {
    world.game_state.position_buffers.insert_or_assign(ship.id, core::PositionBuffer());
  }
  const bool is_local = is_local_player(world, ship.id);
  const core::ShipDef& def = world.defs.get_ship(ship.ship_def_id);
  spawn_ship_node(world.ship_nodes, ship.id,
                  ShipNodeSetup{ship.name, ship.ship_def_id, ship.team, ship.x, ship.y, ship.invuln_timer,
                                def.max_speed, def.max_structure, def.radius, def.turret_slots, is_local});
  // The refresh is skipped only when the ship is the local one and its node did not come into
  // being.
  if (!is_local || ship_node(world.ship_nodes, ship.id) != nullptr) refresh_local_ship_refs(world.ship_nodes);
  return true;
}

bool add_ship(WorldRecord& world, std::uint64_t id, std::string name, std::uint8_t team, std::string ship_def_id,
              float x, float y, float invuln_timer) {
  if (refuse_unknown_ship(world, "add_ship", ship_def_id)) return false;
  const core::PlayerEntry* known = find_entry(world, id);
  // This must be decided before the entry is created and named below, or every newcomer would look
  // known. A player already listed by name, for instance after a respawn, is not announced again.
  if ((known == nullptr || known->name.empty()) && !name.empty() && !is_local_player(world, id)) {
    push_notice(world, name + " has entered");
  }
  core::PlayerEntry& entry = registry_entry(world, id);
  // An empty name keeps the one already known. The entry takes a copy because the ship takes over
  // the string in the last step.
  if (!name.empty()) entry.name = name;
  entry.team = team;
  return add_ai_ship(world, NewShip{id, std::move(name), team, std::move(ship_def_id), kind_for(world, id),
                                    std::nullopt, std::nullopt, x, y, invuln_timer});
}

void update_position(WorldRecord& world, std::uint64_t id, std::int64_t cloak_status, std::uint64_t timestamp,
                     std::string keys, float x, float y, float heading, float velocity) {
  core::Ship* ship = world.game_state.ship_by_id(id);
  const auto local_id = world.client_state.local_player_id;
  const bool local_drone = ship != nullptr && local_id && ship->controller.drone_owner_id() == local_id;
  if (ship != nullptr) {
    // Status 1 is stealth and 2 is cloak; any other value clears both. This stands before the
    // return below so that the local ship gets its cloak state too.
    ship->stealth_active = cloak_status == 1;
    ship->cloak_active = cloak_status == 2;
  }
  if (is_local_player(world, id) || local_drone) return;
  // The buffer is created on demand, even for an id without a ship; adding that ship later
  // replaces it with an empty one.
  world.game_state.position_buffers[id].push(core::PoseSample{x, y, heading, velocity, timestamp});
  if (ship != nullptr) {
    ship->x = x;
    ship->y = y;
    ship->heading = heading;
    ship->speed = velocity;
    ship->keys = std::move(keys);
  }
}

bool update_ship_def(WorldRecord& world, std::uint64_t id, std::string_view ship_def_id) {
  if (refuse_unknown_ship(world, "update_ship_def", ship_def_id)) return false;
  if (core::Ship* ship = flying_or_docked_ship(world, id)) {
    const core::ShipLoadout best = core::ShipLoadout::best_for_ship(world.defs, ship_def_id);
    ship->ship_def_id = std::string(ship_def_id);
    ship->shield_id = best.shield_id;
    ship->capacitor_id = best.capacitor_id;
    ship->generator_id = best.generator_id;
    // The ship's own position and heading are passed back in, so that the refit happens where it
    // stands.
    ship->reset_at(world.defs, ship->x, ship->y, ship->heading);
  }
  const core::ShipDef& def = world.defs.get_ship(ship_def_id);
  // The node is updated even when no ship record was found above.
  set_ship_node_def(
      world.ship_nodes, id,
      ShipNodeDef{std::string(ship_def_id), def.turret_slots, def.max_speed, def.max_structure, def.radius});
  return true;
}

void update_ship_team(WorldRecord& world, std::uint64_t id, std::int64_t team) {
  // The byte and the full number can differ: team 300 is stored as 44 in the ship and the entry,
  // while the node and local_team receive 300.
  const auto team_byte = static_cast<std::uint8_t>(team);
  if (core::Ship* ship = flying_or_docked_ship(world, id)) ship->team = team_byte;
  registry_entry(world, id).team = team_byte;
  set_ship_node_team(world.ship_nodes, id, team);
  if (is_local_player(world, id)) world.local_team = team;
}

void set_local_ship_team(WorldRecord& world, std::int64_t team) {
  const auto local_id = world.client_state.local_player_id;
  if (!local_id) {
    WARN_PRINT("set_local_ship_team: no local player id");
    return;
  }
  godot::print(
      godot::String("[team] set_local_ship_team: pid=" + std::to_string(*local_id) + " team=" + std::to_string(team)));
  const auto team_byte = static_cast<std::uint8_t>(team);
  world.local_team = team;
  if (core::Ship* ship = world.game_state.ship_by_id(*local_id)) ship->team = team_byte;
  registry_entry(world, *local_id).team = team_byte;
  // Unlike update_ship_team, this also queues a request carrying the change, and it does so even
  // when the local ship is not flying.
  world.requests.emplace_back(world_request::TeamChange{*local_id, team_byte});
}

void set_local_player(WorldRecord& world, std::uint64_t id) {
  world.client_state.local_player_id = id;
  // The simulation settings hold their own copy of the id, so both must be set together.
  world.sim_config.local_player_id = id;
  for (core::Ship& ship : world.game_state.ships) {
    if (ship.id == id) {
      ship.origin = ShipOrigin::Local;
    } else if (ship.origin != ShipOrigin::Ai) {
      // This is what demotes the former local ship after a change of id: it becomes Ai or Remote
      // by its number. Ships already marked Ai are left alone unless they carry the new local id.
      ship.origin = is_ai_ship_id(ship.id) ? ShipOrigin::Ai : ShipOrigin::Remote;
    }
  }
  for (KestStationVisual* station : world.station_nodes.live_nodes<KestStationVisual>()) {
    station->set_local_player_id(static_cast<std::int64_t>(id));
  }
  core::PlayerEntry& entry = registry_entry(world, id);
  if (!world.username.empty()) entry.name = world.username;
}

void assign_local_player(WorldRecord& world, std::uint64_t player_id, std::uint64_t second_id) {
  set_local_player(world, player_id);
  world.pending_reply = pending_reply::Welcome{player_id, second_id};
}

void set_local_ship_position(WorldRecord& world, float x, float y, float heading) {
  const auto local_id = world.client_state.local_player_id;
  if (!local_id) return;
  if (core::Ship* ship = world.game_state.ship_by_id(*local_id)) {
    ship->x = x;
    ship->y = y;
    ship->heading = heading;
    ship->speed = 0.0f;
  }
  if (KestShipVisual* node = ship_node(world.ship_nodes, *local_id)) {
    node->set_position(godot::Vector2(x, y));
    node->set_rotation(heading);
  }
  // The request is queued even without a ship or node, and reports the same zero speed that the
  // ship was given.
  world.requests.emplace_back(world_request::Position{*local_id, x, y, heading, 0.0f, "", "", wall_clock_ms()});
}

void mark_ship_destroyed(WorldRecord& world, std::uint64_t id, std::uint64_t killer_id, std::int64_t bounty) {
  if (core::Ship* ship = world.game_state.ship_by_id(id)) {
    ship->structure = 0.0f;
    ship->speed = 0.0f;
    ship->ai.state = core::ShipState::Dead;
  }
  // Without its buffer the wreck has no old samples left to follow.
  world.game_state.position_buffers.erase(id);
  const std::string victim = known_name_or_ai(world, id);
  const std::string killer = killer_id > 0 ? known_name_or_ai(world, killer_id) : "AI";
  // The funds shown are ten times the bounty: 50 gives "(50 BTY, 500 Funds)".
  push_notice(world, victim + " (" + std::to_string(bounty) + " BTY, " + std::to_string(saturating_times_ten(bounty)) +
                         " Funds) killed by " + killer);
  // player_by_id creates nothing, so a ship without a player entry gathers no counts.
  if (core::PlayerEntry* entry = world.game_state.player_by_id(id)) entry->deaths = saturating_add(entry->deaths, 1);
  // Destroying oneself counts as a death but not as a kill.
  if (killer_id >= 1 && killer_id != id) {
    if (core::PlayerEntry* entry = world.game_state.player_by_id(killer_id)) {
      entry->kills = saturating_add(entry->kills, 1);
    }
  }
  ship_node_destroyed(world.ship_nodes, id, killer_id, bounty);
}

void player_left(WorldRecord& world, std::uint64_t id) {
  const core::PlayerEntry* entry = find_entry(world, id);
  if (entry != nullptr && !entry->name.empty() && !is_local_player(world, id)) {
    // The notice has to be written first, because `entry` points into the registry that
    // remove_player changes below.
    push_notice(world, entry->name + " has left");
  }
  remove_ship(world, id);
  world.game_state.remove_player(id);
}

void remove_ship(WorldRecord& world, std::uint64_t id) {
  // An id can be present in any of these four places, so each is cleared on its own; the node is
  // queued for deletion.
  world.game_state.remove_ship(id);
  world.docked_ships.erase(id);
  world.game_state.position_buffers.erase(id);
  world.ship_nodes.free(id);
}

void upsert_player_entry(WorldRecord& world, std::uint64_t player_id, std::string name, std::uint8_t team,
                         std::int32_t score, std::int32_t bounty) {
  core::PlayerEntry& entry = registry_entry(world, player_id);
  // Unlike add_ship, an empty name overwrites the known one here. Kills and deaths are kept.
  entry.name = std::move(name);
  entry.team = team;
  entry.score = score;
  entry.bounty = bounty;
}

void update_tracker_stats(WorldRecord& world, std::uint64_t player_id, std::int64_t score_delta, std::int64_t bounty,
                          bool killed, bool died) {
  core::PlayerEntry& entry = registry_entry(world, player_id);
  entry.score = saturating_add(entry.score, static_cast<std::int32_t>(score_delta));
  if (bounty != 0) entry.bounty = static_cast<std::int32_t>(bounty);
  if (killed) entry.kills = saturating_add(entry.kills, 1);
  if (died) entry.deaths = saturating_add(entry.deaths, 1);
}

void clear_tracker_stats(WorldRecord& world) {
  // The local player's entry goes too; ships and nodes stay.
  world.game_state.players.clear();
  world.respawning = false;
  world.respawn_timer = -1.0f;
}

std::string ships_dump(const WorldRecord& world) {
  std::string dump;
  const std::vector<core::Ship>& ships = world.game_state.ships;
  for (std::size_t i = 0; i < ships.size(); ++i) {
    // Separators go between ships only, as in "7:Alpha;12:Beta"; names are not escaped.
    if (i > 0) dump += ';';
    dump += std::to_string(ships[i].id) + ":" + ships[i].name;
  }
  return dump;
}

std::string player_name(const WorldRecord& world, std::uint64_t player_id) {
  const core::PlayerEntry* entry = find_entry(world, player_id);
  return entry != nullptr ? entry->name : std::string();
}

std::int64_t player_id_by_name(const WorldRecord& world, std::string_view name) {
  const std::string wanted = to_upper(name);
  for (const auto& [id, entry] : world.game_state.players) {
    // If several names match, the first in map order wins.
    if (to_upper(entry.name) == wanted) return static_cast<std::int64_t>(entry.id);
  }
  return -1;
}

}  // namespace kest::client::world
