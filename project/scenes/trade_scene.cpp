/*
 * Registers the trade panels' scene along with the textures and fonts at the paths it uses.
 */
#include "project/scenes/trade_scene.h"

#include <string>

#include "engine/resources/resource_loader.h"
#include "project/scenes/scene_registry.h"

namespace kest::project {

void register_trade_scene() {
  godot::ResourceLoader* loader = godot::ResourceLoader::get_singleton();
  // These are full paths, unlike the icon names below.
  for (const char* path : {"res://resources/art/ui/square-panel.svg", "res://resources/fonts/TitilliumWeb-Regular.ttf",
                           "res://resources/fonts/TitilliumWeb-Bold.ttf"}) {
    loader->register_placeholder(path);
  }
  for (const char* icon : {"fuel_canister", "medical_kit", "ammo_crate", "repair_toolkit", "circuit_board",
                           "energy_cells", "raw_ore", "missile_rack", "shield_emitters", "plasma_capacitor"}) {
    loader->register_placeholder(std::string("res://resources/art/ui_icons/") + icon + ".png");
  }
  // Both panels are scene-unique, so the coordinator can reach them as "%VendorPanel" and
  // "%CargoPanel"; renaming one breaks that lookup.
  register_scene(TRADE_SCENE_PATH, godot::SceneNodeDescription("KestTradeCoordinator", "TradePanels")
                                       .child(godot::SceneNodeDescription("KestVendorPanel", "VendorPanel").unique())
                                       .child(godot::SceneNodeDescription("KestCargoPanel", "CargoPanel").unique()));
}

}  // namespace kest::project
