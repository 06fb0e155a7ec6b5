// DockedScene: the screen shown while the local player is docked. It shows
// the docked half of the game's user-interface scene with a column of four
// tab buttons (Ships, Equipment, Cargo, Team) and Undock beside it, hosts one
// tab at a time under its "SubSceneContainer", shows the world's latest
// server error in a banner for six seconds, asks for the station's trade
// prices on entry, and hands over to the flight screen on Undock or when the
// world no longer reports the player docked.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "client/instance_handle.h"
#include "client/ui/ui_controller/ui_scene.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/node_2d.h"

namespace godot {
class Button;
class Label;
}  // namespace godot

namespace kest::client::ui {

enum class DockedTab : std::uint8_t { Ships = 0, Equipment = 1, Cargo = 2, Team = 3 };

inline constexpr float kBannerSeconds = 6.0f;

// A tab's screen in its initial state, not yet entered.
using DockedTabFactory = std::function<std::unique_ptr<UiScene>(DockedTab)>;
// Ships: the hangar; Equipment, Cargo and Team: their tabs.
std::unique_ptr<UiScene> make_docked_tab(DockedTab tab);

class DockedScene : public UiScene {
 public:
  explicit DockedScene(DockedTabFactory make_tab = make_docked_tab) : make_tab_(std::move(make_tab)) {}

  void enter(godot::Node* owner, KestWorld* world) override;
  void leave(godot::Node* owner) override;
  std::optional<UiPhase> update(float delta, KestWorld* world) override;

  // Replaces the current tab by a new one of `tab`; nothing when it is
  // already the current tab. The tab is entered, and later updated, only
  // under the container, which the game UI scene's absence leaves out.
  void switch_tab(DockedTab tab, KestWorld* world);
  // Presses the current tab's button and releases the others.
  void sync_tab_buttons();

  DockedTab current_tab() const { return current_tab_; }
  const UiScene* sub_scene() const { return sub_scene_.get(); }

 private:
  void build(godot::CanvasLayer& root);
  void show_server_error(float delta, KestWorld& world);
  std::optional<DockedTab> chosen_tab() const;

  DockedTabFactory make_tab_;
  InstanceHandle<godot::CanvasLayer> root_;
  InstanceHandle<godot::Node2D> container_;
  InstanceHandle<godot::Button> undock_button_;
  // Ships, Equipment, Cargo, Team.
  std::array<InstanceHandle<godot::Button>, 4> tab_buttons_;
  InstanceHandle<godot::Label> banner_;
  std::unique_ptr<UiScene> sub_scene_;
  float banner_timer_ = 0.0f;
  bool undock_latch_ = false;
  DockedTab current_tab_ = DockedTab::Ships;
};

}  // namespace kest::client::ui
