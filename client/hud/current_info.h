// The flight HUD's panel of the local player's own figures: name, funds,
// team, bounty and score, as a two-column table.
#pragma once

#include <cstdint>
#include <string>

#include "client/entry/class_documentation.h"
#include "engine/gui/containers.h"

namespace kest::client::hud {

struct CurrentInfoState {
  std::string player_name = "Commander";
  int64_t funds = 0;
  int64_t team = 0;
  int64_t bounty = 0;
  int64_t score = 0;  // as the world keeps it; shown divided by 50
};

// The panel's BBCode text. The name comes from the account and is escaped.
std::string current_info_text(const CurrentInfoState& state);

class KestCurrentInfo : public godot::PanelContainer {
  GDCLASS(KestCurrentInfo, godot::PanelContainer)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void set_player_name(const godot::String& value);
  void set_funds(int64_t value);
  void set_team(int64_t value);
  void set_bounty(int64_t value);
  void set_score(int64_t value);
  void update_display();

  godot::String get_player_name() const { return godot::String(state_.player_name); }
  int64_t get_funds() const { return state_.funds; }
  int64_t get_team() const { return state_.team; }
  int64_t get_bounty() const { return state_.bounty; }
  int64_t get_score() const { return state_.score; }

  void _ready() override;

 protected:
  static void _bind_methods();

 private:
  CurrentInfoState state_;
};

}  // namespace kest::client::hud
