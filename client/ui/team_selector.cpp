/*
 * Keeps one team value and redraws the labels from it. The button changes the value and calls
 * update_display, which sets the marker and the colours, while update_health touches only the
 * health texts. The labels are looked up by path each time, and a missing one is skipped without
 * affecting the others.
 */
#include "client/ui/team_selector.h"

#include "client/entry/register_class.h"
#include "client/hud/child_lookup.h"
#include "client/hud/hud_text.h"
#include "client/hud/widget_binding.h"
#include "engine/gui/button.h"
#include "engine/gui/label.h"

namespace kest::client::ui {

using godot::ClassDB;
using godot::Color;
using godot::Label;
using hud::find_child;

namespace {

const Color CHOSEN(0.0f, 1.0f, 0.0f, 1.0f);
const Color OTHER(1.0f, 0.0f, 0.0f, 1.0f);
const Color UNCHOSEN(1.0f, 1.0f, 1.0f, 1.0f);

void set_text(const godot::Node& selector, const char* path, const char* text) {
  if (auto* label = find_child<Label>(selector, path)) label->set_text(text);
}

void set_color(const godot::Node& selector, const char* path, const Color& color) {
  if (auto* label = find_child<Label>(selector, path)) label->set(hud::FONT_COLOR_OVERRIDE, color);
}

}  // namespace

void KestTeamSelector::_ready() {
  if (auto* button = find_child<godot::Button>(*this, "%ChangeTeam")) {
    button->connect("pressed", godot::Callable(this, "_change_team"), 0);
  }
  update_display();
}

void KestTeamSelector::_change_team() {
  // From NO_TEAM the first press gives Alpha; after that the presses alternate between Beta and
  // Alpha and never lead back to no team.
  team_ = team_ == ALPHA ? BETA : ALPHA;
  update_display();
}

void KestTeamSelector::update_display() {
  if (!is_inside_tree()) return;
  const bool alpha = team_ == ALPHA;
  const bool beta = team_ == BETA;
  set_text(*this, "%AlphaTeam", alpha ? "> Alpha" : "Alpha");
  set_text(*this, "%BetaTeam", beta ? "> Beta" : "Beta");
  // A team is red only while the other one is chosen. With team_ at 1, Alpha is green and Beta
  // red; with 0 both tests fail and both stay white.
  const Color alpha_color = alpha ? CHOSEN : beta ? OTHER : UNCHOSEN;
  const Color beta_color = beta ? CHOSEN : alpha ? OTHER : UNCHOSEN;
  set_color(*this, "%AlphaTeam", alpha_color);
  set_color(*this, "%AlphaHealth", alpha_color);
  set_color(*this, "%BetaTeam", beta_color);
  set_color(*this, "%BetaHealth", beta_color);
}

void KestTeamSelector::update_health(float alpha_health, float beta_health) {
  // The figures are not stored, so a call made outside the tree is lost and has to be repeated
  // once the panel is in it.
  if (!is_inside_tree()) return;
  if (auto* label = find_child<Label>(*this, "%AlphaHealth")) label->set_text(hud::whole_number_text(alpha_health));
  if (auto* label = find_child<Label>(*this, "%BetaHealth")) label->set_text(hud::whole_number_text(beta_health));
}

void KestTeamSelector::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_team"), &KestTeamSelector::get_team);
  ClassDB::bind_method(D_METHOD("update_health", "alpha_health", "beta_health"), &KestTeamSelector::update_health);
  ClassDB::bind_method(D_METHOD("_change_team"), &KestTeamSelector::_change_team);
  ClassDB::bind_method(D_METHOD("update_display"), &KestTeamSelector::update_display);
}

KEST_REGISTER_CLASS(KestTeamSelector, godot::PanelContainer,
                    KEST_CLASS_DOC(KestTeamSelector, "Team selector panel — toggles between Alpha/Beta teams."));

}  // namespace kest::client::ui
