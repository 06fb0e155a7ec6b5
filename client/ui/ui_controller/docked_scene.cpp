/*
 * Builds the docked screen's controls in code on top of the game UI scene and runs them by
 * polling. An update first checks that the player is still docked, then handles the error banner,
 * Undock and the tab buttons, and last updates the hosted tab. Nodes are reached through handles
 * checked for null at each use, so without the game UI the polling goes on with no controls.
 */
#include "client/ui/ui_controller/docked_scene.h"

#include "client/hud/theme_overrides.h"
#include "client/ui/ui_controller/game_ui_instance.h"
#include "client/ui/ui_controller/tab_nodes.h"
#include "client/world/kest_world.h"
#include "engine/core/utility_functions.h"
#include "engine/gui/button.h"
#include "engine/gui/containers.h"
#include "engine/gui/label.h"

namespace kest::client::ui {

namespace {

struct TabButtonSpec {
  const char* name;
  const char* text;
};
// Entry i belongs to the DockedTab whose value is i. chosen_tab and sync_tab_buttons cast the
// index straight to the enum, so this order and the enum's must stay the same.
constexpr std::array<TabButtonSpec, 4> kTabButtons = {{
    {"ShipsTab", "Ships"},
    {"EquipmentTab", "Equipment"},
    {"CargoTab", "Cargo"},
    {"TeamTab", "Team"},
}};

const godot::Vector2 kTabColumnPosition{10.0f, 40.0f};
const godot::Vector2 kTabColumnSize{140.0f, 0.0f};
const godot::Vector2 kTabButtonSize{140.0f, 32.0f};
const godot::Vector2 kBannerPosition{160.0f, 10.0f};
const godot::Vector2 kBannerSize{600.0f, 24.0f};
const godot::Color kBannerColor{1.0f, 0.5f, 0.2f, 1.0f};

godot::Button* add_column_button(godot::Node& column, const char* name, const char* text, bool toggle) {
  auto* button = memnew(godot::Button);
  button->set_name(name);
  button->set_text(text);
  // A toggle button stays down after the click, which lets a tab button mark the current tab;
  // Undock passes false and is down just while held.
  button->set_toggle_mode(toggle);
  button->set_custom_minimum_size(kTabButtonSize);
  column.add_child(button);
  return button;
}

}  // namespace

void DockedScene::enter(godot::Node* owner, KestWorld* world) {
  godot::print("[UI] Entered docked phase");
  if (godot::CanvasLayer* root = add_game_ui(*owner)) build(*root);
  if (const std::int64_t station = world->docked_station_id(); station >= 0) world->request_trade_prices(station);
  // current_tab_ already is Ships on a new scene; switch_tab gets past its early return because
  // there is no sub-scene yet.
  switch_tab(DockedTab::Ships, world);
}

void DockedScene::build(godot::CanvasLayer& root) {
  set_game_ui_visible(root, "Docked", true);
  // "Docked" was shown as a whole just above, so its two children in this list have to be hidden
  // by their own paths.
  for (const char* hidden : {"Undocked", "MainMenu", "ServerMessage", "Docked/Controls", "Docked/MarginContainer"}) {
    set_game_ui_visible(root, hidden, false);
  }
  auto* container = memnew(godot::Node2D);
  container->set_name("SubSceneContainer");
  root.add_child(container);
  container_ = container;

  auto* column = memnew(godot::VBoxContainer);
  column->set_name("HangarTabs");
  column->set_position(kTabColumnPosition);
  column->set_custom_minimum_size(kTabColumnSize);
  for (std::size_t i = 0; i < kTabButtons.size(); ++i) {
    tab_buttons_[i] = add_column_button(*column, kTabButtons[i].name, kTabButtons[i].text, true);
  }
  undock_button_ = add_column_button(*column, "UndockBtn", "Undock", false);
  root.add_child(column);

  auto* banner = memnew(godot::Label);
  banner->set_name("StatusBanner");
  banner->set_position(kBannerPosition);
  banner->set_custom_minimum_size(kBannerSize);
  banner->add_theme_color_override(hud::FONT_COLOR, kBannerColor);
  banner->set_visible(false);
  root.add_child(banner);
  banner_ = banner;
  root_ = &root;
}

void DockedScene::leave(godot::Node*) {
  // The tab has to leave while its container still exists, since the container is a child of the
  // root released below. Moving the pointer out also leaves sub_scene_ null, so a later enter
  // creates a tab again.
  if (std::unique_ptr<UiScene> tab = std::move(sub_scene_)) {
    if (godot::Node2D* container = container_.get_or_null()) tab->leave(container);
  }
  container_.reset();
  free_held(root_);
  godot::print("[UI] Leaving docked phase");
}

std::optional<UiPhase> DockedScene::update(float delta, KestWorld* world) {
  if (world->docked_station_id() < 0) return UiPhase::Undocked;
  show_server_error(delta, *world);
  if (godot::Button* undock = undock_button_.get_or_null()) {
    const bool pressed = undock->is_pressed();
    if (pressed && !undock_latch_) {
      world->undock();
      // The flight screen is named in the same update, without waiting for the docked station id
      // to turn negative.
      return UiPhase::Undocked;
    }
    undock_latch_ = pressed;
  }
  if (const auto tab = chosen_tab()) {
    switch_tab(*tab, world);
  } else {
    // Clicking the current tab's button toggles it off, which chosen_tab does not count as a
    // choice; this presses it again.
    sync_tab_buttons();
  }
  // A tab is entered only under the container, so without the game UI scene
  // it is never entered and must not be updated either.
  if (sub_scene_ && container_.get_or_null() != nullptr) sub_scene_->update(delta, world);
  return std::nullopt;
}

void DockedScene::show_server_error(float delta, KestWorld& world) {
  const godot::String error = world.take_last_server_error();
  godot::Label* banner = banner_.get_or_null();
  if (!error.is_empty()) {
    if (banner != nullptr) {
      banner->set_text("Server: " + error);
      banner->set_visible(true);
    }
    // A further error restarts the full time. With a delta of 0.5 the banner is hidden on the
    // twelfth update without an error, when the timer reaches 0.
    banner_timer_ = kBannerSeconds;
  } else if (banner_timer_ > 0.0f) {
    banner_timer_ -= delta;
    if (banner_timer_ <= 0.0f && banner != nullptr) banner->set_visible(false);
  }
}

// After a click on Cargo while Ships is current, both buttons are down; skipping the current tab
// leaves Cargo as the answer. If several other buttons are down, the one with the highest index
// wins.
std::optional<DockedTab> DockedScene::chosen_tab() const {
  std::optional<DockedTab> chosen;
  for (std::size_t i = 0; i < tab_buttons_.size(); ++i) {
    const auto tab = static_cast<DockedTab>(i);
    const godot::Button* button = tab_buttons_[i].get_or_null();
    if (button != nullptr && button->is_pressed() && tab != current_tab_) chosen = tab;
  }
  return chosen;
}

void DockedScene::switch_tab(DockedTab tab, KestWorld* world) {
  if (tab == current_tab_ && sub_scene_) return;
  current_tab_ = tab;
  godot::Node2D* container = container_.get_or_null();
  if (std::unique_ptr<UiScene> old = std::move(sub_scene_)) {
    if (container != nullptr) old->leave(container);
  }
  sub_scene_ = make_tab_(tab);
  if (container != nullptr) sub_scene_->enter(container, world);
  // Releases the old tab's button. Left down, it would look like a new choice to chosen_tab on the
  // next update and switch the tab back.
  sync_tab_buttons();
}

void DockedScene::sync_tab_buttons() {
  for (std::size_t i = 0; i < tab_buttons_.size(); ++i) {
    if (godot::Button* button = tab_buttons_[i].get_or_null()) {
      button->set_pressed(static_cast<DockedTab>(i) == current_tab_);
    }
  }
}

}  // namespace kest::client::ui
