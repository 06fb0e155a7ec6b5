/*
 * Formats latency, traffic and frame rate into three labels from one state struct. Colour and text
 * are refreshed separately: set_text_color leads to update_color, the other setters to
 * update_display. Code that writes through fields() must call the matching update itself, and
 * update_display does not apply a changed colour. Outside the tree both updates do nothing, and
 * _ready runs them for the values stored by then.
 */
#include "client/hud/info_bar.h"

#include "client/class_binding.h"
#include "client/hud/child_lookup.h"
#include "client/hud/hud_text.h"
#include "client/hud/theme_overrides.h"
#include "engine/gui/label.h"

namespace kest::client::hud {

using godot::ClassDB;
using godot::Label;
using godot::PropertyInfo;
using godot::Variant;

// Seconds become milliseconds with one decimal: the default 0.013 reads "Ping: 13.0 ms Current".
std::string latency_text(const InfoBarState& state) {
  const float milliseconds = state.latency * 1000.0f;
  return "Ping: " + fixed_point_text(milliseconds, 1) + " ms Current";
}

// Packets and flushes are written as whole numbers, kilobits and the batch average with one
// decimal. The arguments do not follow the order of the struct's fields: each direction shows its
// packets before its kilobits.
std::string traffic_text(const TrafficRates& traffic) {
  return "Rx: " + fixed_point_text(traffic.rx_pps, 0) + " pkt/s " + fixed_point_text(traffic.rx_kbps, 1) +
         " kbps | Tx: " + fixed_point_text(traffic.tx_pps, 0) + " pkt/s " + fixed_point_text(traffic.tx_kbps, 1) +
         " kbps | Flush: " + fixed_point_text(traffic.tx_fps, 0) + "/s (" + fixed_point_text(traffic.tx_batch_avg, 1) +
         " msg/flush)";
}

// Rounds instead of truncating, with ties to even: 59.5 and 60.5 both read "FPS: 60".
std::string frame_rate_text(const InfoBarState& state) { return "FPS: " + fixed_point_text(state.frame_rate, 0); }

// Narrowed to float, so the property may read back slightly different from the double that was
// set.
void KestInfoBar::set_latency(double value) {
  state_.latency = static_cast<float>(value);
  update_display();
}

void KestInfoBar::set_frame_rate(double value) {
  state_.frame_rate = static_cast<float>(value);
  update_display();
}

void KestInfoBar::set_text_color(const godot::Color& value) {
  state_.text_color = value;
  update_color();
}

void KestInfoBar::update_color() {
  if (!is_inside_tree()) return;
  // The outer labels are required: a missing one stops with a fatal error. The centre label is
  // optional, and without it the traffic rates are not shown.
  require_child<Label>(*this, "%Left").set(FONT_COLOR_OVERRIDE, state_.text_color);
  require_child<Label>(*this, "%Right").set(FONT_COLOR_OVERRIDE, state_.text_color);
  if (auto* center = find_child<Label>(*this, "%Center")) center->set(FONT_COLOR_OVERRIDE, state_.text_color);
}

// The tree test comes first because a panel still outside the tree would otherwise run into the
// required lookups.
void KestInfoBar::update_display() {
  if (!is_inside_tree()) return;
  require_child<Label>(*this, "%Left").set_text(godot::String(latency_text(state_)));
  if (auto* center = find_child<Label>(*this, "%Center")) center->set_text(godot::String(traffic_text(state_.traffic)));
  require_child<Label>(*this, "%Right").set_text(godot::String(frame_rate_text(state_)));
}

// Neither update covers the other's work, so both are needed for the first display.
void KestInfoBar::_ready() {
  update_color();
  update_display();
}

void KestInfoBar::_bind_methods() {
  ClassDB::bind_method(D_METHOD("update_color"), &KestInfoBar::update_color);
  ClassDB::bind_method(D_METHOD("update_display"), &KestInfoBar::update_display);
  bind_property(get_class_static(), PropertyInfo(Variant::FLOAT, "latency"), &KestInfoBar::set_latency,
                &KestInfoBar::get_latency, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::FLOAT, "frame_rate"), &KestInfoBar::set_frame_rate,
                &KestInfoBar::get_frame_rate, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::COLOR, "text_color"), &KestInfoBar::set_text_color,
                &KestInfoBar::get_text_color, "value");
}

ClassDocumentation KestInfoBar::class_documentation() {
  return {KEST_CLASS_DOC(KestInfoBar, "Latency / FPS info bar at screen edge."), {}};
}

}  // namespace kest::client::hud
