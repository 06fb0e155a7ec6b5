// The labelled gauge of the flight HUD: a caption, a number and a bar filled
// to the value's share of a maximum in one of three colour styles, switching
// to a white bar when the value is over its maximum.
#pragma once

#include <string>

#include "client/entry/class_documentation.h"
#include "engine/gui/containers.h"

namespace kest::client::hud {

struct StatusBarState {
  std::string field_name = "Field";
  float max_value = 100.0f;
  float current_value = 100.0f;
  int32_t bar_style = 0;
  bool is_na = false;
  godot::Color label_color = godot::Color(1, 1, 1, 1);
};

// What a refresh shows.
struct StatusBarView {
  double fill_percent = 0;  // the same for all four bars
  bool over_maximum = false;
  bool style_panel_shown[3] = {false, false, false};  // Color, Red, Blue
  std::string value_text;
};

StatusBarView status_bar_view(const StatusBarState& state);

class KestStatusBar : public godot::MarginContainer {
  GDCLASS(KestStatusBar, godot::MarginContainer)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void set_field_name(const godot::String& value);
  void set_max_value(double value);
  void set_current_value(double value);
  void set_bar_style(int32_t value);
  void set_is_na(bool value);
  void set_label_color(const godot::Color& value);
  void set_values(double current, double max_val, bool na);
  void update_display();
  void update_color();

  godot::String get_field_name() const { return godot::String(state_.field_name); }
  float get_max_value() const { return state_.max_value; }
  float get_current_value() const { return state_.current_value; }
  int32_t get_bar_style() const { return state_.bar_style; }
  bool get_is_na() const { return state_.is_na; }
  godot::Color get_label_color() const { return state_.label_color; }

  void _ready() override;

 protected:
  static void _bind_methods();

 private:
  StatusBarState state_;
};

}  // namespace kest::client::hud
