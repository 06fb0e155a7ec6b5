/*
 * Advances the local game state by one physics frame and copies the result onto scene nodes. Aim
 * and keys change the world record first; the step then sets the clock, writes ship inputs, runs
 * the tick, creates nodes for ships the tick added, applies its events, and moves ship and
 * projectile nodes before the position report. The projectile registry's mark ties the last stages
 * together: syncing stamps each projectile still in the state, and the retiring call takes that
 * same mark afterwards. Ships driven here show their simulated pose, other ships a delayed one
 * from their position buffers.
 */
#include "client/world/frame_step.h"

#include <cmath>
#include <limits>
#include <vector>

#include "client/entities/ship_visual.h"
#include "client/world/bridge_seams.h"
#include "client/world/dense_map.h"
#include "client/world/docking_flow.h"
#include "client/world/player_input.h"
#include "client/world/player_registry.h"
#include "client/world/projectiles.h"
#include "client/world/ship_nodes.h"
#include "client/world/ship_queries.h"
#include "client/world/state_check.h"
#include "client/world/tick_events.h"
#include "core/logic/ai/drone.h"
#include "core/util/fatal.h"
#include "engine/core/input.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace kest::client::world {

namespace {

// Multiplied by the station base's radius: a radius of 60 gives a docking range of 150. The fixed
// distance below stands in when the base definition is unknown.
constexpr float kDockRangeFactor = 2.5f;
constexpr float kDockRangeWithoutBase = 200.0f;

// Two empty optionals compare equal, so the first test keeps a ship without an owner from matching
// while the local player is unknown.
bool is_local_drone(const core::Ship& ship, std::optional<std::uint64_t> local_id) {
  return local_id && ship.controller.drone_owner_id() == local_id;
}

// The aim heading toward the world point under the mouse while the right
// button is held; absent when there is no local ship or no viewport.
void update_aim(WorldRecord& world, const godot::Node& world_node) {
  // Returning ahead of the reset keeps the last heading in aim_angle once the button is up. With
  // the button down the old heading is cleared first, so a missing ship or viewport leaves none.
  if (!godot::Input::get_singleton()->is_mouse_button_pressed(godot::MOUSE_BUTTON_RIGHT)) return;
  world.aim_angle.reset();
  const core::Ship* ship = local_ship(world);
  godot::SceneTree* tree = world_node.get_tree();
  godot::Window* root = tree != nullptr ? tree->get_root() : nullptr;
  godot::Viewport* viewport = root != nullptr ? root->get_viewport() : nullptr;
  if (ship == nullptr || viewport == nullptr) return;
  // The mouse is in viewport pixels and the ship in world units; the inverse canvas transform
  // takes out camera pan and zoom so that the two can be subtracted.
  const godot::Vector2 mouse = viewport->get_canvas_transform().affine_inverse().xform(viewport->get_mouse_position());
  world.aim_angle = std::atan2(mouse.y - ship->y, mouse.x - ship->x);
}

// The nearest station in docking range of the local ship; the first of
// equally near ones.
std::optional<std::int64_t> station_in_dock_range(const WorldRecord& world) {
  const core::Ship* ship = local_ship(world);
  if (ship == nullptr) return std::nullopt;
  std::optional<std::int64_t> best;
  float best_distance = std::numeric_limits<float>::max();
  for (const core::Station& station : world.game_state.stations) {
    const core::SquadBaseDef* base = world.defs.find_squad_base(station.squad_base_id);
    const float range = base != nullptr ? kDockRangeFactor * base->radius : kDockRangeWithoutBase;
    // Squared distances are compared throughout, which avoids a square root. With a range of 200 a
    // station at distance 150 passes, 22500 being below 40000, while one at exactly 200 does not.
    // best_distance is squared too.
    const float distance = core::distance_squared({ship->x, ship->y}, {station.x, station.y});
    if (distance < range * range && distance < best_distance) {
      best_distance = distance;
      best = static_cast<std::int64_t>(core::pack_entity_id(station.id));
    }
  }
  return best;
}

// One key serves both ways: it asks to undock while docked_station is zero or more, and otherwise
// docks at the nearest station in range, if there is one. The just-pressed test makes a held key
// act once, and a focused GUI control keeps the key to itself.
void dock_key(WorldRecord& world) {
  if (gui_has_focus() || !godot::Input::get_singleton()->is_action_just_pressed("dock")) return;
  if (!world.client_state.local_player_id) return;
  if (world.docked_station >= 0) {
    request_undock(world);
  } else if (const auto station = station_in_dock_range(world)) {
    dock_at(world, *station);
  }
}

void debug_key(WorldRecord& world) {
  if (!godot::Input::get_singleton()->is_action_just_pressed("debug_server_pos")) return;
  world.show_server_pos = !world.show_server_pos;
  // The flag is kept in the world, in the node registry and in each live node, so all of them have
  // to change together.
  world.ship_nodes.show_server_pos = world.show_server_pos;
  for (KestShipVisual* node : world.ship_nodes.live_nodes<KestShipVisual>()) {
    node->set_debug_server_pos(world.show_server_pos);
  }
}

// Must run before the drone update and the tick, which work on the same ships. The local ship gets
// the sampled input, and its drones are skipped so that their input is not wiped. The remaining
// ships are set to neutral input, so nothing left from an earlier frame steers them; with no local
// player that covers every ship.
void write_inputs(WorldRecord& world) {
  const auto local_id = world.client_state.local_player_id;
  if (local_id) {
    const core::PlayerInput input = sample_player_input(world);
    if (core::Ship* ship = world.game_state.ship_by_id(*local_id)) ship->input = input;
  }
  for (core::Ship& ship : world.game_state.ships) {
    if ((local_id && ship.id == *local_id) || is_local_drone(ship, local_id)) continue;
    ship.input = core::PlayerInput{};
  }
}

// Runs the tick. A record naming an unknown definition stops it: such
// records are dropped before the failure is reported, so later frames run.
std::vector<core::TickEvent> run_tick(WorldRecord& world, float delta) {
  try {
    return world.game_state.tick(world.defs, world.sim_config, delta);
  } catch (const core::FatalError&) {
    // The rethrow abandons the rest of this frame: no events are applied, no nodes are moved and
    // no projectile nodes are retired. Dropping the records first keeps the next tick from failing
    // on them again.
    drop_unknown_definitions(world.game_state, world.defs, "simulate_frame");
    throw;
  }
}

// New ships are found by id, not by position in the list, since the tick may add and remove ships.
// The local references are refreshed once after the loop, and not at all when nothing was spawned.
void spawn_new_ship_nodes(WorldRecord& world, const DenseIdSet& before) {
  bool spawned = false;
  for (const core::Ship& ship : world.game_state.ships) {
    if (before.contains(ship.id)) continue;
    const core::ShipDef& def = world.defs.get_ship(ship.ship_def_id);
    spawn_ship_node(
        world.ship_nodes, ship.id,
        ShipNodeSetup{ship.name, ship.ship_def_id, ship.team, ship.x, ship.y, ship.invuln_timer, def.max_speed,
                      def.max_structure, def.radius, def.turret_slots, is_local_player(world, ship.id)});
    spawned = true;
  }
  if (spawned) refresh_local_ship_refs(world.ship_nodes);
}

// Gathers what a ship's node shows, without touching the node. The pose starts as the simulated
// one and is replaced only for ships not driven here, when their buffer has a sample for the
// delayed time. A ship without a buffer or sample therefore keeps its simulated pose.
ShipNodeSync ship_sync(const WorldRecord& world, const core::Ship& ship, std::uint64_t now) {
  const auto local_id = world.client_state.local_player_id;
  ShipNodeSync sync{ship.x, ship.y, ship.heading, ship.speed};
  const bool driven_here = (local_id && ship.id == *local_id) || is_local_drone(ship, local_id);
  if (!driven_here) {
    const auto buffer = world.game_state.position_buffers.find(ship.id);
    if (buffer != world.game_state.position_buffers.end()) {
      if (const auto pose = buffer->second.sample_delayed(now, world.sim_config.render_delay_ms)) {
        sync.x = pose->x;
        sync.y = pose->y;
        sync.heading = pose->heading;
        sync.speed = pose->speed;
      }
    }
  }
  sync.status_flags = (ship.cloak_active ? ship_status::cloak : 0u) |
                      (ship.stealth_active ? ship_status::stealth : 0u) |
                      (ship.detector_active ? ship_status::detector : 0u) |
                      (ship.rapid_missile_active ? ship_status::rapid_missile : 0u);
  const core::ShipDef* def = world.defs.find_ship(ship.ship_def_id);
  const float max_structure = def != nullptr ? def->max_structure : 0.0f;
  // With 150 of 600 structure the fraction is 0.25. An unknown definition or a maximum of zero
  // gives 1, which avoids a division by zero and shows the hull as full.
  sync.structure_fraction = max_structure > 0.0f ? ship.structure / max_structure : 1.0f;
  const core::ShipVisibility seen =
      core::ship_visibility(ship, local_id.has_value(), local_id.value_or(0), world.game_state.ships);
  sync.alpha = seen.alpha;
  sync.visible = seen.visible;
  sync.alive = ship.is_live();
  sync.hardshield_active = ship.hardshield_timer > 0.0f;
  return sync;
}

// Moves every projectile's node and marks its registry entry for
// prune_projectile_nodes: one lookup per projectile, the nodes fetched
// before any is written.
void sync_projectile_nodes(WorldRecord& world, std::uint32_t mark) {
  const std::vector<core::Projectile>& projectiles = world.game_state.projectiles;
  std::vector<godot::Node*> nodes;
  nodes.reserve(projectiles.size());
  for (const core::Projectile& projectile : projectiles) {
    // Fetching also sets the mark, so each projectile with a registry entry is marked here even if
    // the second loop skips its node. That is why the later lookup needs no mark.
    nodes.push_back(world.projectile_nodes.fetch(core::pack_entity_id(projectile.fire_id), mark));
  }
  // A script call may free nodes: after one, the rest are looked up again.
  bool called_out = false;
  for (std::size_t i = 0; i < projectiles.size(); ++i) {
    const core::Projectile& projectile = projectiles[i];
    godot::Node* fetched = called_out ? world.projectile_nodes.get(core::pack_entity_id(projectile.fire_id)) : nodes[i];
    auto* node = godot::Object::cast_to<godot::Node2D>(fetched);
    if (node == nullptr) continue;
    node->set_position(godot::Vector2(projectile.x, projectile.y));
    // Mines pass their arming state to the node's script and pulsars keep their rotation; the
    // other kinds turn to their heading.
    if (const auto* mine = std::get_if<core::ProjectileKind::Mine>(&projectile.kind)) {
      node->call("set_deploying", mine->arming);
      called_out = true;
    } else if (!std::holds_alternative<core::ProjectileKind::Pulsar>(projectile.kind)) {
      node->set_rotation(projectile.heading);
    }
  }
}

// Moves every ship's node: one lookup per ship, the nodes fetched before any
// is written.
void sync_ship_nodes(WorldRecord& world, std::uint64_t now, double node_dt) {
  const std::vector<core::Ship>& ships = world.game_state.ships;
  std::vector<godot::Node*> nodes;
  nodes.reserve(ships.size());
  for (const core::Ship& ship : ships) nodes.push_back(world.ship_nodes.fetch(ship.id));
  for (std::size_t i = 0; i < ships.size(); ++i) {
    // The cast gives null for a ship with no node or a node of another class, and such a ship is
    // passed over.
    if (auto* node = godot::Object::cast_to<KestShipVisual>(nodes[i])) {
      sync_ship_node(*node, ship_sync(world, ships[i], now), node_dt);
    }
  }
}

// A pose carries no ship id; the drones appear in the order of the state's ship list, with dead
// ones left out.
std::vector<protocol::DronePose> local_drone_poses(const WorldRecord& world, std::uint64_t local_id) {
  std::vector<protocol::DronePose> poses;
  for (const core::Ship& ship : world.game_state.ships) {
    if (ship.is_live() && ship.controller.drone_owner_id() == local_id) {
      poses.push_back(protocol::DronePose{ship.x, ship.y, ship.heading, ship.speed});
    }
  }
  return poses;
}

void report_position(WorldRecord& world, float delta) {
  float& accumulator = world.client_state.position_send_accumulator;
  accumulator += delta;
  if (!(accumulator >= kPositionReportInterval)) return;
  // Subtracting the interval instead of zeroing keeps the average rate: three frames of 0.02 reach
  // 0.06, send one report and carry 0.01 over. At most one report leaves per call. The interval is
  // spent before the ship and bridge are checked, so time without a live ship does not build up a
  // burst of reports.
  accumulator -= kPositionReportInterval;
  const core::Ship* ship = local_ship(world);
  GameBridgeSenders* bridge = game_bridge(world);
  if (ship == nullptr || !ship->is_live() || bridge == nullptr) return;
  const char* cloak = ship->cloak_active ? "C" : ship->stealth_active ? "S" : "";
  bridge->bridge_send_position(ship->id, position_keys(ship->shield > 0.0f), cloak, zone_time_ms(world),
                               local_drone_poses(world, ship->id), ship->x, ship->y, ship->heading, ship->speed);
}

}  // namespace

std::uint32_t simulate_frame(WorldRecord& world, const godot::Node& world_node, float delta) {
  world.game_state.time_ms = zone_time_ms(world);
  // This reading is taken before the tick and used later to sample the ship poses, while the tick
  // events get a fresh reading of the zone clock.
  const std::uint64_t now = world.game_state.time_ms;
  write_inputs(world);
  core::update_drones(world.game_state.ships, world.defs, world.client_state.local_player_id, delta);
  DenseIdSet before;
  before.reserve(world.game_state.ships.size());
  for (const core::Ship& ship : world.game_state.ships) before.insert(ship.id);
  const std::vector<core::TickEvent> events = run_tick(world, delta);
  // Nodes for new ships have to exist before the events are applied and the ships are synced, or
  // those ships would go without a node update this frame.
  spawn_new_ship_nodes(world, before);
  apply_tick_events(world, events, zone_time_ms(world));
  sync_ship_nodes(world, now, world_node.get_process_delta_time());
  const std::uint32_t projectile_mark = world.projectile_nodes.new_mark();
  sync_projectile_nodes(world, projectile_mark);
  report_position(world, delta);
  return projectile_mark;
}

void physics_process(WorldRecord& world, godot::Node& world_node, double delta) {
  update_aim(world, world_node);
  dock_key(world);
  debug_key(world);
  // The projectile nodes whose projectiles are gone are freed.
  retire_unmarked_projectile_nodes(world.projectile_nodes,
                                   simulate_frame(world, world_node, static_cast<float>(delta)));
  // Nodes that freed themselves (a detonated mine, a destroyed meteor) leave
  // their registries.
  world.ship_nodes.drop_freed();
  world.station_nodes.drop_freed();
  world.cargo_nodes.drop_freed();
  world.meteor_nodes.drop_freed();
  world.squad_base_nodes.drop_freed();
}

}  // namespace kest::client::world
