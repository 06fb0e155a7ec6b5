// The corner-bracket overlay that every ship and station visual owns: four
// brackets drawn around its own origin, an idle and a targeted look chosen
// by the owner through the properties, a scale pulse for scripts.
#pragma once

#include "client/entry/class_documentation.h"
#include "engine/scene/node_2d.h"
#include "engine/variant/color.h"
#include "engine/variant/rect2.h"

namespace kest::client {

class KestTargetReticule : public godot::Node2D {
  GDCLASS(KestTargetReticule, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  // Accessors only read or write the field; none redraws.
  void set_diagonal(float diagonal) { diagonal_ = diagonal; }
  float get_diagonal() const { return diagonal_; }
  void set_reticule_color(const godot::Color& color) { reticule_color_ = color; }
  godot::Color get_reticule_color() const { return reticule_color_; }
  void set_line_width(float width) { line_width_ = width; }
  float get_line_width() const { return line_width_; }
  void set_corner_ratio(float ratio) { corner_ratio_ = ratio; }
  float get_corner_ratio() const { return corner_ratio_; }

  // Side of the square from the larger side of the rectangle, times 1.2.
  void set_from_bounds(const godot::Rect2& bounds);
  // Colour, visible, redraw.
  void show_with_color(const godot::Color& color);
  // Scale to 1.2 and back in `duration`, twice.
  void pulse(float duration);

  void _ready() override;
  void _draw() override;

 protected:
  static void _bind_methods();

 private:
  float diagonal_ = 0.0f;
  godot::Color reticule_color_ = godot::Color(1.0f, 0.0f, 0.0f, 1.0f);
  float line_width_ = 0.0f;
  float corner_ratio_ = 0.0f;
};

// The reticule a ship or station visual owns: sized from the owner's
// collider radius, in the thin idle shape, not yet added.
KestTargetReticule* make_owned_reticule(float collider_radius);
// The targeted look: thick, long arms, `color`, shown and redrawn.
void show_targeted_look(KestTargetReticule& reticule, const godot::Color& color);
// The idle shape (thin, short arms) in `color`, redrawn; visibility is the owner's.
void show_idle_look(KestTargetReticule& reticule, const godot::Color& color);

}  // namespace kest::client
