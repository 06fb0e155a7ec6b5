/*
 * Creates, updates and removes the nodes of squad bases, meteors, cargo drops and debris, which it
 * reaches through registries in the WorldRecord. A spawn sets the node up, places it and only then
 * files it under its key; an update looks the node up by that key and does nothing when it is
 * absent. Debris does by hand what the other three leave to their registry: its parent is a node
 * the caller passes, and its map holds plain handles.
 */
#include "client/world/zone_content.h"

#include "client/entities/cargo_drop.h"
#include "client/entities/debris.h"
#include "client/entities/meteor.h"
#include "client/entities/squad_base.h"
#include "client/world/engine_values.h"

namespace kest::client::world {

namespace {
// Negative, so debris draws beneath sibling nodes left at Godot's default z-index of 0.
constexpr int kDebrisZIndex = -30;
}  // namespace

void spawn_squad_base(WorldRecord& world, const std::string& base_id, float x, float y) {
  // A base already present keeps its node and position; a repeated spawn does not move it, whereas
  // repeated debris replaces the older node.
  if (world.squad_base_nodes.get(base_id) != nullptr) return;
  auto* node = memnew(KestSquadBase);
  node->setup(godot::String(base_id), x, y);
  world.squad_base_nodes.place(node);
  world.squad_base_nodes.put(base_id, node);
}

void update_squad_base_info(WorldRecord& world, const std::string& base_id, const SquadBaseInfo& info) {
  godot::Node* node = world.squad_base_nodes.get(base_id);
  if (node == nullptr) return;
  // The method is found by name at run time, so the compiler does not check the name, order or
  // number of these arguments against the node's method.
  node->call("on_base_info", double{info.x}, double{info.y}, info.level, double{info.structure_hp},
             to_packed_strings(info.guns), info.shield_level, info.missile_ammo);
}

void squad_base_action_ok(WorldRecord& world, const std::string& base_id, const std::string& action, float new_value) {
  if (godot::Node* node = world.squad_base_nodes.get(base_id)) {
    node->call("on_base_action_ok", godot::String(action), double{new_value});
  }
}

void destroy_squad_base(WorldRecord& world, const std::string& base_id) { world.squad_base_nodes.free(base_id); }

void spawn_meteor(WorldRecord& world, const MeteorSpawn& meteor) {
  auto* node = memnew(KestMeteor);
  node->setup(godot::String(meteor.id), meteor.heading, godot::String(meteor.target_name), meteor.meteor_type,
              meteor.life, meteor.time_elapsed);
  world.meteor_nodes.place(node);
  world.meteor_nodes.put(meteor.id, node);
}

void update_meteor_life(WorldRecord& world, const std::string& meteor_id, float life) {
  if (godot::Node* node = world.meteor_nodes.get(meteor_id)) node->call("on_life_update", double{life});
}

// Takes the node out where a squad base is freed outright, because the node must still exist to
// receive on_destroyed with its killer.
void destroy_meteor(WorldRecord& world, const std::string& meteor_id, const std::string& killer) {
  // The entry goes first: the node frees itself on its destruction.
  if (godot::Node* node = world.meteor_nodes.take(meteor_id)) node->call("on_destroyed", godot::String(killer));
}

void spawn_cargo(WorldRecord& world, std::uint64_t fire_id, const std::string& def_id, std::int64_t quantity, float x,
                 float y) {
  auto* node = memnew(KestCargoDrop);
  // Godot integers are signed, so an id of 2^63 or more reaches the node as a negative number
  // while the registry key stays unsigned.
  node->setup(static_cast<std::int64_t>(fire_id), godot::String(def_id), quantity, x, y);
  world.cargo_nodes.place(node);
  world.cargo_nodes.put(fire_id, node);
}

void remove_cargo(WorldRecord& world, std::uint64_t fire_id) { world.cargo_nodes.free(fire_id); }

void spawn_debris(WorldRecord& world, godot::Node& world_node, const DebrisSpawn& debris) {
  auto* node = memnew(KestDebris);
  node->setup(static_cast<std::int64_t>(debris.id), debris.visual_id, godot::String(debris.ship_def_id), debris.x,
              debris.y, debris.heading, debris.owner_id >= 0);
  node->set_z_index(kDebrisZIndex);
  world_node.add_child(node);
  // Indexing creates the entry for a new id. For a repeated id the earlier node is queued for
  // freeing before its handle is overwritten; otherwise it would stay in the tree with no entry
  // leading to it.
  NodeHandle& slot = world.debris_nodes[debris.id];
  if (godot::Node* previous = slot.get_or_null()) previous->queue_free();
  slot = NodeHandle(node);
}

void remove_debris(WorldRecord& world, std::uint64_t id) {
  const auto found = world.debris_nodes.find(id);
  if (found == world.debris_nodes.end()) return;
  // The node may already be gone while its handle remains, so the entry is erased whether or not
  // there is a node to free.
  if (godot::Node* node = found->second.get_or_null()) node->queue_free();
  world.debris_nodes.erase(found);
}

}  // namespace kest::client::world
