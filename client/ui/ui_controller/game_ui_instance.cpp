/*
 * Instances the game's interface scene under an owner node and switches the visibility of single
 * Controls found by path below a given root.
 */
#include "client/ui/ui_controller/game_ui_instance.h"

#include "client/entities/scene_loading.h"
#include "client/hud/child_lookup.h"
#include "engine/gui/control.h"

namespace kest::client::ui {

godot::CanvasLayer* add_game_ui(godot::Node& owner) {
  const godot::String path(kGameUiPath);
  godot::Node* root = instantiate_scene(path);
  if (root == nullptr) return nullptr;
  auto* layer = godot::Object::cast_to<godot::CanvasLayer>(root);
  // The cast also fails for a loaded root of another class, which is reported with the scene's
  // path.
  if (layer == nullptr) broken_scene(root, path, "root", root, "CanvasLayer");
  owner.add_child(layer);
  return layer;
}

void set_game_ui_visible(const godot::Node& root, const char* path, bool visible) {
  if (auto* control = hud::find_child<godot::Control>(root, path)) control->set_visible(visible);
}

}  // namespace kest::client::ui
