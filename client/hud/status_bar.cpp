/*
 * Shows one value against a maximum as text and fill. The setters store into state_ and call
 * update_display, or update_color for the label colour; status_bar_view works out what to show
 * without touching any node, and update_display copies the result to the children. Outside the
 * tree both updates do nothing, so _ready runs them for values set earlier.
 */
#include "client/hud/status_bar.h"

#include "client/class_binding.h"
#include "client/hud/child_lookup.h"
#include "client/hud/hud_text.h"
#include "client/hud/theme_overrides.h"
#include "engine/gui/label.h"
#include "engine/gui/range.h"

namespace kest::client::hud {

using godot::ClassDB;
using godot::Color;
using godot::PropertyInfo;
using godot::Variant;

namespace {

// Indexed by bar_style, so the order here decides which number selects which panel.
constexpr const char* STYLE_PANELS[3] = {"%Panel_Color", "%Panel_Red", "%Panel_Blue"};
// All four receive the same fill at each update; only the panels are switched.
constexpr const char* BARS[4] = {"%Progress_Color", "%Progress_Red", "%Progress_Blue", "%Progress_White"};

}  // namespace

StatusBarView status_bar_view(const StatusBarState& state) {
  StatusBarView view;
  // With a zero or negative maximum, or when the value is N/A, the fill keeps the view's initial
  // setting and the division is not reached.
  if (state.max_value > 0 && !state.is_na) {
    // A value equal to the maximum is a normal full bar. 250 of 200 is over and held at 100, while
    // 50 of 200 gives 25.
    if (state.current_value > state.max_value) {
      view.over_maximum = true;
      view.fill_percent = 100;
    } else {
      view.fill_percent = state.current_value / state.max_value * 100.0f;
    }
  }
  for (int style = 0; style < 3; ++style) {
    // Going over the maximum hides all three so the white panel can stand in; a bar_style outside
    // 0 to 2 also matches none.
    view.style_panel_shown[style] = state.bar_style == style && !view.over_maximum;
  }
  // The text uses the uncapped value, so it can exceed the maximum although the fill stops at 100.
  view.value_text = state.is_na ? "N/A" : whole_number_text(state.current_value);
  return view;
}

void KestStatusBar::set_field_name(const godot::String& value) {
  state_.field_name = to_text(value);
  update_display();
}

void KestStatusBar::set_max_value(double value) {
  // A float holds every whole number exactly only up to 16777216; 16777217 is rounded.
  state_.max_value = static_cast<float>(value);
  update_display();
}

void KestStatusBar::set_current_value(double value) {
  state_.current_value = static_cast<float>(value);
  update_display();
}

void KestStatusBar::set_bar_style(int32_t value) {
  state_.bar_style = value;
  update_display();
}

void KestStatusBar::set_is_na(bool value) {
  state_.is_na = value;
  update_display();
}

void KestStatusBar::set_label_color(const Color& value) {
  state_.label_color = value;
  update_color();
}

// Repaints once for all three. Going from 50 of 100 to 150 of 200 through the single setters,
// current first, would pass through 150 of 100 and switch to the white panel.
void KestStatusBar::set_values(double current, double max_val, bool na) {
  state_.current_value = static_cast<float>(current);
  state_.max_value = static_cast<float>(max_val);
  state_.is_na = na;
  update_display();
}

void KestStatusBar::update_display() {
  if (!is_inside_tree()) return;
  // Here and below, a child that is not found is skipped, so a scene may leave some out.
  if (auto* field = find_child<godot::Label>(*this, "%Field")) field->set_text(godot::String(state_.field_name));
  const StatusBarView view = status_bar_view(state_);
  for (int style = 0; style < 3; ++style) {
    if (auto* panel = find_child<godot::Panel>(*this, STYLE_PANELS[style])) {
      panel->set_visible(view.style_panel_shown[style]);
    }
  }
  if (auto* white = find_child<godot::Panel>(*this, "%Panel_White")) white->set_visible(view.over_maximum);
  for (const char* path : BARS) {
    if (auto* bar = find_child<godot::ProgressBar>(*this, path)) bar->set_value(view.fill_percent);
  }
  if (auto* value = find_child<godot::Label>(*this, "%Value")) value->set_text(godot::String(view.value_text));
}

void KestStatusBar::update_color() {
  if (!is_inside_tree()) return;
  for (const char* path : {"%Field", "%Value"}) {
    if (auto* label = find_child<godot::Label>(*this, path)) label->set(FONT_COLOR_OVERRIDE, state_.label_color);
  }
}

void KestStatusBar::_ready() {
  update_display();
  update_color();
}

void KestStatusBar::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set_values", "current", "max_val", "na"), &KestStatusBar::set_values);
  ClassDB::bind_method(D_METHOD("update_display"), &KestStatusBar::update_display);
  ClassDB::bind_method(D_METHOD("update_color"), &KestStatusBar::update_color);
  bind_property(get_class_static(), PropertyInfo(Variant::STRING, "field_name"), &KestStatusBar::set_field_name,
                &KestStatusBar::get_field_name, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::FLOAT, "max_value"), &KestStatusBar::set_max_value,
                &KestStatusBar::get_max_value, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::FLOAT, "current_value"), &KestStatusBar::set_current_value,
                &KestStatusBar::get_current_value, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::INT, "bar_style"), &KestStatusBar::set_bar_style,
                &KestStatusBar::get_bar_style, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::BOOL, "is_na"), &KestStatusBar::set_is_na,
                &KestStatusBar::get_is_na, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::COLOR, "label_color"), &KestStatusBar::set_label_color,
                &KestStatusBar::get_label_color, "value");
}

ClassDocumentation KestStatusBar::class_documentation() {
  return {KEST_CLASS_DOC(KestStatusBar, "Status bar — displays a labeled value with a colored progress bar."), {}};
}

}  // namespace kest::client::hud
