// UndockedScene: the flight screen, shown while the local player is in
// space. Its entry instances the game's user-interface scene under the UI
// controller, shows the undocked half, finds the HUD widgets (four status
// bars, target panel, info bar, current player panel, online list) and builds
// the WEAPONS / TACTICAL panel in code in place of the top row's padding.
// Every frame it feeds the bars, the weapons panel and the target panel;
// twice a second the info bar, the player panel and the online list; and it
// runs the respawn countdown of a destroyed local ship.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "client/instance_handle.h"
#include "client/ui/ui_controller/ui_scene.h"
#include "client/ui/ui_controller/undocked_hud.h"
#include "engine/gui/control.h"
#include "engine/scene/canvas_layer.h"

namespace godot {
class ColorRect;
class Label;
class PanelContainer;
class StyleBoxFlat;
}  // namespace godot

namespace kest::client::hud {
class KestCurrentInfo;
class KestInfoBar;
class KestOnlinePlayers;
class KestStatusBar;
class KestTargetInfo;
}  // namespace kest::client::hud

namespace kest::client::ui {

// A label of the weapons panel: font size 9 in `color`.
godot::Label* make_hud_label(const godot::String& text, const godot::Color& color);
// A flat box of `color` with corners of radius 1 and content margins of 2.
godot::Ref<godot::StyleBoxFlat> make_panel_style(const godot::Color& color);

// The nodes of the WEAPONS / TACTICAL panel the update writes.
struct WeaponsPanel {
  std::vector<InstanceHandle<godot::ColorRect>> gun_dots;
  std::vector<InstanceHandle<godot::ColorRect>> turret_dots;
  std::array<InstanceHandle<godot::Label>, kMissileRows> missile_rows;
  std::array<InstanceHandle<godot::Label>, kSpecialRows> special_rows;
  std::string dots_ship_id;
  InstanceHandle<godot::Control> mount_area;
};

// Builds the panel; its top node ("WeaponsTactical") is returned in `top`.
WeaponsPanel build_weapons_panel(godot::PanelContainer*& top);

class UndockedScene : public UiScene {
 public:
  void enter(godot::Node* owner, KestWorld* world) override;
  void leave(godot::Node* owner) override;
  std::optional<UiPhase> update(float delta, KestWorld* world) override;

  const std::optional<WeaponsPanel>& weapons_panel() const { return weapons_; }

 private:
  void find_widgets(const godot::CanvasLayer& root);
  void slow_refresh(const world::WorldRecord& world);
  void update_bars(const world::WorldRecord& world, const core::Ship& ship);
  void update_weapons(const world::WorldRecord& world, const core::Ship& ship);
  void rebuild_dots(const world::WorldRecord& world, const std::string& ship_def_id);
  void update_target(const world::WorldRecord& world, const core::Ship* ship);

  InstanceHandle<godot::CanvasLayer> root_;
  // Shield, energy, structure, velocity.
  std::array<InstanceHandle<hud::KestStatusBar>, 4> status_bars_;
  InstanceHandle<hud::KestTargetInfo> target_panel_;
  InstanceHandle<hud::KestInfoBar> info_bar_;
  InstanceHandle<hud::KestCurrentInfo> current_info_;
  InstanceHandle<hud::KestOnlinePlayers> online_players_;
  std::string bar_ship_id_;
  std::optional<WeaponsPanel> weapons_;
  world::ShipDefStats bar_maxima_;
  float refresh_timer_ = 0.0f;
};

}  // namespace kest::client::ui
