#include "project/scenes/trade_scene.h"

#include <string>

#include "engine/resources/font.h"
#include "engine/resources/resource_loader.h"
#include "engine/resources/texture_2d.h"
#include "project/scenes/scene_registry.h"

namespace kest::project {

namespace {

void register_texture(const char* path, int size) {
  godot::ResourceLoader::get_singleton()->register_factory(
      path, [size] { return godot::Ref<godot::Resource>(godot::Texture2D::make_placeholder(size, size)); });
}

void register_font(const char* path) {
  godot::ResourceLoader::get_singleton()->register_factory(path, [] {
    godot::Ref<godot::Font> font;
    font.instantiate();
    return godot::Ref<godot::Resource>(font);
  });
}

}  // namespace

void register_trade_scene() {
  register_texture("res://resources/art/ui/square-panel.svg", 48);
  register_font("res://resources/fonts/TitilliumWeb-Regular.ttf");
  register_font("res://resources/fonts/TitilliumWeb-Bold.ttf");
  for (const char* icon : {"fuel_canister", "medical_kit", "ammo_crate", "repair_toolkit", "circuit_board",
                           "energy_cells", "raw_ore", "missile_rack", "shield_emitters", "plasma_capacitor"}) {
    register_texture((std::string("res://resources/art/ui_icons/") + icon + ".png").c_str(), 64);
  }
  register_scene(TRADE_SCENE_PATH, godot::SceneNodeDescription("KestTradeCoordinator", "TradePanels")
                                       .child(godot::SceneNodeDescription("KestVendorPanel", "VendorPanel").unique())
                                       .child(godot::SceneNodeDescription("KestCargoPanel", "CargoPanel").unique()));
}

}  // namespace kest::project
