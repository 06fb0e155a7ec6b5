// KestZoneSelection: one row of the main menu's zone list, with the zone's
// number, its player count, an online or offline indicator and a join
// button. It shows what it is given and reports a press of the join button.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/containers.h"

namespace kest::client::ui {

// `value` right-aligned in a field of three characters, padded with spaces
// (longer numbers in full).
std::string width_three(int32_t value);

class KestZoneSelection : public godot::HBoxContainer {
  GDCLASS(KestZoneSelection, godot::HBoxContainer)

 public:
  void _ready() override;

  void _on_join_pressed();
  void set_zone_number(int32_t zone_number);
  void set_num_players(int32_t num_players, int32_t max_players);
  void set_online(bool online);

 protected:
  static void _bind_methods();
};

}  // namespace kest::client::ui
