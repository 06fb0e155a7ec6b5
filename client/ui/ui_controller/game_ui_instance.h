// The game's user-interface scene as the docked and flight screens use it:
// each screen instances its own copy under its owner and finds the nodes it
// drives by path below the copy's root. A missing scene is a supported case
// (the screen stays empty); a resource that is no scene, a scene that does
// not instantiate or a root that is no CanvasLayer is a broken contract.
#pragma once

#include "engine/scene/canvas_layer.h"

namespace kest::client::ui {

inline constexpr const char* kGameUiPath = "res://scenes/ui/game_ui.tscn";

// The instance's root, added as the last child of `owner`; null when the
// scene does not load.
godot::CanvasLayer* add_game_ui(godot::Node& owner);

// Shows or hides the Control at `path`; nothing when there is none.
void set_game_ui_visible(const godot::Node& root, const char* path, bool visible);

}  // namespace kest::client::ui
