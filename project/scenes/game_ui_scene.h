// The game's user-interface scene (res://scenes/ui/game_ui.tscn), which the
// docked and flight screens each instance: the docked and undocked halves,
// the HUD widgets as sub-scenes that own their unique-named parts, the main
// menu placeholder and the server message panel.
#pragma once

#include "engine/resources/packed_scene.h"

namespace kest::project {

godot::SceneNodeDescription game_ui_scene();
void register_game_ui_scene();

}  // namespace kest::project
