/*
 * Drives the ship visuals that a registry holds by ship id. Spawning either refreshes the live
 * visual under the id or builds and registers a new one; from then on a sync call per frame moves
 * it and copies status onto it, while the event functions look the visual up and pass the event
 * on. Definition values reach an existing visual through one shared writer, which also refills its
 * structure and reloads its scene, so most callers go through a check that skips it when the
 * definition id is unchanged.
 */
#include "client/world/ship_nodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/entities/ship_visual.h"

namespace kest::client::world {

namespace {

godot::String text(std::string_view value) { return godot::String(value); }

// Copies the definition onto the visual and loads the scene last, once the id and sizes are in
// place. Structure is set to the full maximum, so a damaged ship shows as intact until the next
// sync writes its real fraction.
void write_def(KestShipVisual& node, const ShipNodeDef& def) {
  node.set_ship_def_id(text(def.ship_def_id));
  node.set_max_velocity(def.max_velocity);
  node.set_max_structure(def.max_structure);
  node.set_collider_radius(def.collider_radius);
  node.set_structure_hp(def.max_structure);
  node.set_turret_slots(static_cast<std::int32_t>(def.turret_slots));
  node.load_ship_scene();
}

// Compares only the definition id: new numbers under the same id are not written. The check spares
// an unchanged ship the scene reload and the jump to full structure.
void change_def_if_different(KestShipVisual& node, const ShipNodeDef& def) {
  if (to_text(node.get_ship_def_id()) != def.ship_def_id) write_def(node, def);
}

// Frees a running hardshield effect, then shows the undock shield.
void show_undock_shield(KestShipVisual& node, float timer) {
  if (node.get_hardshield_active()) {
    node.set_hardshield_active(false);
    // Taking the effect off the visual leaves this code to free it; queue_free delays the deletion
    // until the end of the frame, so code still running in this frame can finish with it.
    if (godot::Node2D* effect = node.take_hardshield_node()) effect->queue_free();
  }
  node.activate_undock_shield(timer);
}

float wrap_angle(float angle) {
  constexpr float pi = std::numbers::pi_v<float>;
  while (angle > pi) angle -= 2.0f * pi;
  while (angle < -pi) angle += 2.0f * pi;
  return angle;
}

void place_node(KestShipVisual& node, const ShipNodeSync& sync, double dt) {
  const godot::Vector2 target(sync.x, sync.y);
  // The local ship takes the pose as given, since smoothing would make it lag behind its own
  // controls. It returns before the server position is stored, so that value is written for remote
  // ships only.
  if (node.get_is_local()) {
    node.set_position(target);
    node.set_rotation(sync.heading);
    return;
  }
  // The exponential makes smoothing independent of frame rate: at dt = 1/60, t = 1 - exp(-0.25),
  // about 0.221, and two frames of half that length cover the same share. The clamp turns a
  // negative dt into no movement.
  const float t = std::clamp(1.0f - std::exp(-15.0f * static_cast<float>(dt)), 0.0f, 1.0f);
  const godot::Vector2 position = node.get_position();
  const godot::Vector2 offset = target - position;
  const float distance = offset.length();
  // Gaps over 100 units jump straight to the target, so a teleport is not drawn as a slide. Gaps
  // under 0.01 also snap, because the easing alone only ever closes a part of what is left. A gap
  // of 50 at t = 0.221 moves about 11.
  node.set_position(distance > 100.0f || distance < 0.01f ? target : position + offset * t);
  const float diff = wrap_angle(sync.heading - node.get_rotation());
  node.set_rotation(std::fabs(diff) <= 0.001f ? sync.heading : node.get_rotation() + diff * t);
  node.set_server_position(target);
}

}  // namespace

KestShipVisual* ship_node(const ShipNodeRegistry& registry, std::uint64_t id) {
  return registry.get<KestShipVisual>(id);
}

void spawn_ship_node(ShipNodeRegistry& registry, std::uint64_t id, const ShipNodeSetup& setup) {
  // Filled by position, so the values must follow the field order of ShipNodeDef; swapping two
  // floats would still compile.
  const ShipNodeDef def{setup.ship_def_id, setup.turret_slots, setup.max_velocity, setup.max_structure,
                        setup.collider_radius};
  // A live visual is reused: it keeps its rotation, and its structure too unless the definition id
  // changes.
  if (KestShipVisual* node = ship_node(registry, id)) {
    node->set_player_name(text(setup.name));
    node->set_team(setup.team);
    change_def_if_different(*node, def);
    node->set_position(godot::Vector2(setup.x, setup.y));
    node->set_current_velocity(0.0f);
    node->set_is_docked(false);
    node->clear_destroyed_visual_state();
    if (setup.undock_shield_timer > 0.0f) show_undock_shield(*node, setup.undock_shield_timer);
    return;
  }
  auto* node = memnew(KestShipVisual);
  registry.place(node);
  node->setup(static_cast<std::int64_t>(id), text(setup.name), setup.team, text(setup.ship_def_id), setup.x, setup.y,
              setup.is_local, setup.max_velocity, setup.max_structure, setup.collider_radius,
              static_cast<std::int32_t>(setup.turret_slots));
  if (setup.is_local) {
    // With the relative flag off, 15 is an absolute z index, so the local ship's layer does not
    // depend on its parent's.
    node->set_z_as_relative(false);
    node->set_z_index(15);
  }
  if (setup.undock_shield_timer > 0.0f) show_undock_shield(*node, setup.undock_shield_timer);
  node->set_debug_server_pos(registry.show_server_pos);
  // Registered last, so a lookup by id finds the visual only after its setup is complete.
  registry.put(id, node);
}

void sync_ship_node(const ShipNodeRegistry& registry, std::uint64_t id, const ShipNodeSync& sync, double dt) {
  if (KestShipVisual* node = ship_node(registry, id)) sync_ship_node(*node, sync, dt);
}

void sync_ship_node(KestShipVisual& node, const ShipNodeSync& sync, double dt) {
  place_node(node, sync, dt);
  node.set_current_velocity(sync.speed);
  const auto has = [&](std::uint32_t bit) { return (sync.status_flags & bit) != 0; };
  const bool cloak = has(ship_status::cloak);
  const bool stealth = has(ship_status::stealth);
  node.set_cloak_active(cloak);
  node.set_stealth_active(stealth);
  node.set_detector_active(has(ship_status::detector));
  node.set_rapid_missile_active(has(ship_status::rapid_missile));
  // Cloak wins when both bits are set: flags of 3 give "C", 2 gives "S".
  node.set__remote_cloak_status(cloak ? "C" : stealth ? "S" : "");
  // The sync carries a fraction, scaled by the maximum stored with the definition: 0.5 of 200
  // shows 100. The definition must therefore be current before this runs.
  node.set_structure_hp(sync.structure_fraction * node.get_max_structure());
  if (sync.alive) {
    node.set_visible(sync.visible);
    if (godot::Node2D* scene = node.get_ship_scene()) scene->set_modulate(godot::Color(1, 1, 1, sync.alpha));
    // Clears the destroyed look only on the change from docked to alive, not on every frame. A
    // ship that is not alive just gets the docked flag and keeps its visibility.
    if (node.get_is_docked()) {
      node.set_is_docked(false);
      node.clear_destroyed_visual_state();
    }
  } else {
    node.set_is_docked(true);
  }
  // Sync can only end a hardshield, never start one; the start comes through the HardShield branch
  // of special_module_dispatch.
  if (!sync.hardshield_active && node.get_hardshield_active()) {
    node.set_hardshield_active(false);
    if (godot::Node2D* effect = node.take_hardshield_node()) effect->queue_free();
  }
}

void mark_ship_node_undocked(const ShipNodeRegistry& registry, std::uint64_t id, float x, float y, float heading,
                             float velocity) {
  KestShipVisual* node = ship_node(registry, id);
  if (node == nullptr) return;
  node->reset_at_position(x, y);
  node->set_current_velocity(velocity);
  node->set_rotation(heading);
  node->clear_destroyed_visual_state();
}

// Lasts only until a sync arrives with alive set, which clears the docked flag and takes
// visibility from the sync again.
void hide_docked_ship_node(const ShipNodeRegistry& registry, std::uint64_t id) {
  if (KestShipVisual* node = ship_node(registry, id)) {
    node->set_is_docked(true);
    node->set_visible(false);
  }
}

void flash_ship_shield(const ShipNodeRegistry& registry, std::uint64_t id) {
  if (KestShipVisual* node = ship_node(registry, id)) node->set_shield_flash_timer(0.3f);
}

void ship_node_destroyed(const ShipNodeRegistry& registry, std::uint64_t id, std::uint64_t killer_id,
                         std::int64_t bounty) {
  if (KestShipVisual* node = ship_node(registry, id)) node->on_destroyed(static_cast<std::int64_t>(killer_id), bounty);
}

void reset_ship_node(const ShipNodeRegistry& registry, std::uint64_t id, const ShipNodeDef& def, float x, float y) {
  KestShipVisual* node = ship_node(registry, id);
  if (node == nullptr) return;
  node->reset_at_position(x, y);
  node->set_visible(true);
  change_def_if_different(*node, def);
  node->clear_destroyed_visual_state();
}

// Writes without comparing ids, so even the same definition refills the structure and reloads the
// scene.
void set_ship_node_def(const ShipNodeRegistry& registry, std::uint64_t id, const ShipNodeDef& def) {
  if (KestShipVisual* node = ship_node(registry, id)) write_def(*node, def);
}

void set_ship_node_team(const ShipNodeRegistry& registry, std::uint64_t id, std::int64_t team) {
  if (KestShipVisual* node = ship_node(registry, id)) node->set_team(team);
}

void ship_node_turret_fired(const ShipNodeRegistry& registry, std::uint64_t id, float heading) {
  if (KestShipVisual* node = ship_node(registry, id)) node->on_turret_fired(heading);
}

void special_module_dispatch(const ShipNodeRegistry& registry, std::uint64_t id, std::string_view special_def_id,
                             std::string_view kind_name, float x, float y) {
  KestShipVisual* node = ship_node(registry, id);
  if (node == nullptr) return;
  // Kind names are matched exactly, and a name outside these branches does nothing. Only JumpDrive
  // uses x and y, and only HardShield uses the definition id.
  if (kind_name == "Cloak" || kind_name == "Stealth" || kind_name == "Detector" || kind_name == "RapidMissile") {
    node->on_toggle_special_activated(text(kind_name));
  } else if (kind_name == "JumpDrive") {
    node->on_jump_drive(x, y);
  } else if (kind_name == "HardShield") {
    node->on_hardshield(text(special_def_id));
  } else if (kind_name == "RechargeShield" || kind_name == "RechargeStructure") {
    node->on_reshield_or_restruct(text(kind_name));
  }
}

// Must run again whenever the local visual is replaced: apply_snapshot calls it after respawning,
// because the reference handed out earlier names a freed node.
void refresh_local_ship_refs(const ShipNodeRegistry& registry) {
  // A copy of the handles: the walk calls into nodes.
  const std::vector<KestShipVisual*> nodes = registry.live_nodes<KestShipVisual>();
  KestShipVisual* local = nullptr;
  for (KestShipVisual* node : nodes) {
    if (node->get_is_local()) {
      local = node;
      break;
    }
  }
  for (KestShipVisual* node : nodes) node->set__local_ship_ref(local);
}

}  // namespace kest::client::world
