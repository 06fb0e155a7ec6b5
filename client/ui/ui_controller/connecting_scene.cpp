/*
 * Polls the world on each update until the local player id is 0 or more, then picks the next
 * screen from the docked station id.
 */
#include "client/ui/ui_controller/connecting_scene.h"

#include "client/world/kest_world.h"
#include "engine/core/utility_functions.h"

namespace kest::client::ui {

UiPhase phase_of_local_player(int64_t docked_station_id) {
  return docked_station_id >= 0 ? UiPhase::Docked : UiPhase::Undocked;
}

void ConnectingScene::enter(godot::Node*, KestWorld*) { godot::print("[UI] Entered connecting phase"); }

void ConnectingScene::leave(godot::Node*) { godot::print("[UI] Leaving connecting phase"); }

std::optional<UiPhase> ConnectingScene::update(float, KestWorld* world) {
  if (moved_on_ || world->get_local_player_id() < 0) return std::nullopt;
  // Nothing here resets this flag, so one scene object names a screen once.
  moved_on_ = true;
  return phase_of_local_player(world->docked_station_id());
}

}  // namespace kest::client::ui
