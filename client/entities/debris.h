// The wreck of a destroyed ship: the ship's SVG art, grey and faint, or a
// drawn grey circle when the art is missing.
#pragma once

#include <cstdint>

#include "client/entry/class_documentation.h"
#include "engine/scene/node_2d.h"

namespace kest::client {

class KestDebris : public godot::Node2D {
  GDCLASS(KestDebris, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void setup(int64_t id, int64_t visual, const godot::String& ship_def_id, float x, float y, float heading,
             bool fade_in);

  int64_t get_debris_id() const { return debris_id_; }
  void set_debris_id(int64_t debris_id) { debris_id_ = debris_id; }
  int64_t get_visual_id() const { return visual_id_; }
  void set_visual_id(int64_t visual_id) { visual_id_ = visual_id; }
  godot::String get_ship_def_id() const { return ship_def_id_; }
  void set_ship_def_id(const godot::String& ship_def_id) { ship_def_id_ = ship_def_id; }

  // Whether the last setup found no art and draws the circle.
  bool is_fallback() const { return fallback_; }

  void _ready() override {}
  void _draw() override;

 protected:
  static void _bind_methods();

 private:
  int64_t debris_id_ = 0;
  int64_t visual_id_ = 0;
  godot::String ship_def_id_;
  bool fallback_ = false;
};

}  // namespace kest::client
