// The KestShipVisual node of every ship, kept in the ship registry under the
// ship's id: creating and refreshing it, moving it each frame (remote ships
// smoothed toward their delayed server pose), mirroring the ship's status,
// and forwarding the world's ship events to its handlers. Every operation but
// spawn_ship_node does nothing when the id has no live node.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/world/node_registry.h"
#include "engine/variant/color.h"

namespace kest::client {
class KestShipVisual;
}

namespace kest::client::world {

// Colour of the undock shield effect.
inline const godot::Color kUndockShieldColor{0.3f, 0.5f, 1.0f, 1.0f};

struct ShipNodeSetup {
  std::string name;
  std::string ship_def_id;
  std::uint8_t team = 0;
  float x = 0.0f;
  float y = 0.0f;
  float undock_shield_timer = 0.0f;
  float max_velocity = 0.0f;
  float max_structure = 0.0f;
  float collider_radius = 0.0f;
  std::uint32_t turret_slots = 0;
  bool is_local = false;
};

// The bits of ShipNodeSync::status_flags.
namespace ship_status {
inline constexpr std::uint32_t cloak = 1u;
inline constexpr std::uint32_t stealth = 2u;
inline constexpr std::uint32_t detector = 4u;
inline constexpr std::uint32_t rapid_missile = 8u;
}  // namespace ship_status

struct ShipNodeSync {
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float speed = 0.0f;
  std::uint32_t status_flags = 0;  // ship_status bits
  float structure_fraction = 0.0f;
  float alpha = 1.0f;
  bool alive = true;
  bool visible = true;
  bool hardshield_active = false;
};

// The node's definition-dependent values, as a def change writes them.
struct ShipNodeDef {
  std::string ship_def_id;
  std::uint32_t turret_slots = 0;
  float max_velocity = 0.0f;
  float max_structure = 0.0f;
  float collider_radius = 0.0f;
};

KestShipVisual* ship_node(const ShipNodeRegistry& registry, std::uint64_t id);

void spawn_ship_node(ShipNodeRegistry& registry, std::uint64_t id, const ShipNodeSetup& setup);
// `dt` is the node's frame time in seconds (its process delta).
void sync_ship_node(const ShipNodeRegistry& registry, std::uint64_t id, const ShipNodeSync& sync, double dt);
void sync_ship_node(KestShipVisual& node, const ShipNodeSync& sync, double dt);
void mark_ship_node_undocked(const ShipNodeRegistry& registry, std::uint64_t id, float x, float y, float heading,
                             float velocity);
void hide_docked_ship_node(const ShipNodeRegistry& registry, std::uint64_t id);
void flash_ship_shield(const ShipNodeRegistry& registry, std::uint64_t id);
void ship_node_destroyed(const ShipNodeRegistry& registry, std::uint64_t id, std::uint64_t killer_id,
                         std::int64_t bounty);
void reset_ship_node(const ShipNodeRegistry& registry, std::uint64_t id, const ShipNodeDef& def, float x, float y);
void set_ship_node_def(const ShipNodeRegistry& registry, std::uint64_t id, const ShipNodeDef& def);
void set_ship_node_team(const ShipNodeRegistry& registry, std::uint64_t id, std::int64_t team);
void ship_node_turret_fired(const ShipNodeRegistry& registry, std::uint64_t id, float heading);
void special_module_dispatch(const ShipNodeRegistry& registry, std::uint64_t id, std::string_view special_def_id,
                             std::string_view kind_name, float x, float y);

// Stores the local player's ship visual (the first with is_local, in map
// order) in every ship visual's local-ship reference, or clears them all.
void refresh_local_ship_refs(const ShipNodeRegistry& registry);

}  // namespace kest::client::world
