// The root of the hardshield effect scene: spins each Node2D child at its own
// speed, drawn once per child from a normal distribution and kept on the
// child as the metadata "rot_speed".
#pragma once

#include "client/entry/class_documentation.h"
#include "engine/scene/node_2d.h"
#include "engine/variant/color.h"

namespace kest::client {

class KestHardshieldFx : public godot::Node2D {
  GDCLASS(KestHardshieldFx, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void set_mean_speed(float speed) { mean_speed_ = speed; }
  float get_mean_speed() const { return mean_speed_; }
  void set_std_dev(float std_dev) { std_dev_ = std_dev; }
  float get_std_dev() const { return std_dev_; }
  void set_shield_color(const godot::Color& color) { shield_color_ = color; }
  godot::Color get_shield_color() const { return shield_color_; }
  void set_hue_spread(float spread) { hue_spread_ = spread; }
  float get_hue_spread() const { return hue_spread_; }
  void set_radius(float radius) { radius_ = radius; }
  float get_radius() const { return radius_; }

  void _ready() override {}
  void _process(double delta) override;

 protected:
  static void _bind_methods();

 private:
  float mean_speed_ = 1.0f;
  float std_dev_ = 0.5f;
  godot::Color shield_color_ = godot::Color(1.0f, 0.94f, 0.42f, 1.0f);
  float hue_spread_ = 1.0f;
  float radius_ = 10.0f;
};

}  // namespace kest::client
