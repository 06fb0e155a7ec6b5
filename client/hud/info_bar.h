// The one-line connection and performance readout of the flight HUD:
// latency on the left, traffic rates in the centre, frame rate on the right.
#pragma once

#include "client/entry/class_documentation.h"
#include "engine/gui/containers.h"

namespace kest::client::hud {

// The network socket's published rates, in its order.
struct TrafficRates {
  float rx_kbps = 0;
  float tx_kbps = 0;
  float rx_pps = 0;
  float tx_pps = 0;
  float tx_fps = 0;
  float tx_batch_avg = 0;
};

struct InfoBarState {
  float latency = 0.013f;  // seconds
  float frame_rate = 120.0f;
  godot::Color text_color = godot::Color(1, 1, 1, 1);
  TrafficRates traffic;
};

std::string latency_text(const InfoBarState& state);
std::string traffic_text(const TrafficRates& traffic);
std::string frame_rate_text(const InfoBarState& state);

class KestInfoBar : public godot::MarginContainer {
  GDCLASS(KestInfoBar, godot::MarginContainer)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void set_latency(double value);
  void set_frame_rate(double value);
  void set_text_color(const godot::Color& value);
  void update_color();
  // Rewrites all three texts; "%Left" and "%Right" are required.
  void update_display();

  float get_latency() const { return state_.latency; }
  float get_frame_rate() const { return state_.frame_rate; }
  godot::Color get_text_color() const { return state_.text_color; }

  // The flight screen writes the fields directly and then calls update_display.
  InfoBarState& fields() { return state_; }

  void _ready() override;

 protected:
  static void _bind_methods();

 private:
  InfoBarState state_;
};

}  // namespace kest::client::hud
