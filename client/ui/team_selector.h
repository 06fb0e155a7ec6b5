// KestTeamSelector: a panel for choosing team Alpha or Beta. Its button
// toggles the choice; two name labels show the teams with the chosen one
// marked, and two health labels show a figure per team. Scripts read the
// choice with get_team and push the figures with update_health.
#pragma once

#include <cstdint>

#include "engine/gui/containers.h"

namespace kest::client::ui {

class KestTeamSelector : public godot::PanelContainer {
  GDCLASS(KestTeamSelector, godot::PanelContainer)

 public:
  static constexpr int32_t NO_TEAM = 0;
  static constexpr int32_t ALPHA = 1;
  static constexpr int32_t BETA = 2;

  void _ready() override;

  int32_t get_team() const { return team_; }
  void update_health(float alpha_health, float beta_health);
  void _change_team();
  void update_display();

 protected:
  static void _bind_methods();

 private:
  int32_t team_ = NO_TEAM;
};

}  // namespace kest::client::ui
