/*
 * Looks up the world node, gathers what the map needs into a MapWorld and runs the callback once
 * before returning, with null if the lookup fails at any step.
 */
#include "client/hud/sector_map_world.h"

#include <vector>

#include "client/world/kest_world.h"
#include "client/world/ship_queries.h"
#include "engine/scene/scene_tree.h"

namespace kest::client::hud {

void with_map_world(const godot::Node& from, const std::function<void(const MapWorld*)>& body) {
  const godot::SceneTree* tree = from.get_tree();
  godot::Window* root = tree != nullptr ? tree->get_root() : nullptr;
  const KestWorld* world = root != nullptr && root->has_node(godot::NodePath("World"))
                               ? root->get_node<KestWorld>(godot::NodePath("World"))
                               : nullptr;
  if (world == nullptr) {
    body(nullptr);
    return;
  }
  // The view holds a span over this vector and a reference to the game state, so body must not
  // keep it.
  const std::vector<int64_t> flying = world::flying_ship_ids(world->record());
  const MapWorld view{world->record().game_state, world->map_size(), world->record().client_state.local_player_id,
                      flying};
  body(&view);
}

}  // namespace kest::client::hud
