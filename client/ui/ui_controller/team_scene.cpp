/*
 * Polls two join buttons and passes a press on to the world, then compares the world's team with
 * the one last shown and redraws only on a difference. The world stays the source of the team, so
 * a change made elsewhere shows up too. No update asks for another phase.
 */
#include "client/ui/ui_controller/team_scene.h"

#include "client/ui/ui_controller/pressed_button.h"
#include "client/ui/ui_controller/tab_nodes.h"
#include "client/world/kest_world.h"
#include "engine/core/utility_functions.h"
#include "engine/gui/button.h"
#include "engine/gui/containers.h"
#include "engine/gui/label.h"

namespace kest::client::ui {

namespace {

constexpr std::int64_t kAlpha = 1;
constexpr std::int64_t kBeta = 2;
const godot::Vector2 kPanelSize{400.0f, 240.0f};
const godot::Vector2 kButtonSize{160.0f, 32.0f};

godot::Button* add_join_button(godot::Node& parent, const char* text) {
  godot::Button* button = add_button(parent, text);
  button->set_custom_minimum_size(kButtonSize);
  return button;
}

}  // namespace

const char* team_name(std::int64_t team) { return team == kAlpha ? "Alpha" : team == kBeta ? "Beta" : "None"; }

void TeamScene::enter(godot::Node* container, KestWorld*) {
  godot::print("[UI] Entered team sub-scene");
  godot::PanelContainer* panel = add_tab_panel(*container, "TeamPanel", kPanelSize);
  auto* box = memnew(godot::VBoxContainer);
  box->set_name("VBox");
  panel->add_child(box);
  add_label(*box, "Team");
  team_label_ = add_label(*box, "Current team: ?");
  alpha_button_ = add_join_button(*box, "Join Alpha");
  beta_button_ = add_join_button(*box, "Join Beta");
  panel_ = panel;
}

void TeamScene::leave(godot::Node*) {
  // The label and both buttons sit below the panel and are freed with it, so their handles only
  // need dropping.
  team_label_.reset();
  alpha_button_.reset();
  beta_button_.reset();
  free_held(panel_);
  godot::print("[UI] Leaving team sub-scene");
}

std::optional<UiPhase> TeamScene::update(float, KestWorld* world) {
  // Both buttons down in one frame: both are released and Beta is asked for.
  std::optional<std::int64_t> requested;
  if (take_press(alpha_button_)) requested = kAlpha;
  if (take_press(beta_button_)) requested = kBeta;
  if (requested) world->set_local_ship_team(*requested);

  const std::int64_t team = world->local_ship_team();
  // The first update finds shown_team_ empty and replaces the "?". The request above comes first,
  // so a change the world applies at once is shown in the same frame.
  if (shown_team_ == team) return std::nullopt;
  shown_team_ = team;
  if (godot::Label* label = team_label_.get_or_null()) {
    label->set_text(godot::String(std::string("Current team: ") + team_name(team)));
  }
  // Going from team 1 to 2 enables Alpha again and disables Beta; any other team leaves both
  // enabled.
  if (godot::Button* alpha = alpha_button_.get_or_null()) alpha->set_disabled(team == kAlpha);
  if (godot::Button* beta = beta_button_.get_or_null()) beta->set_disabled(team == kBeta);
  return std::nullopt;
}

}  // namespace kest::client::ui
