// A floating cargo drop: its contents and an orange dot.
#pragma once

#include <cstdint>

#include "client/entry/class_documentation.h"
#include "engine/scene/node_2d.h"

namespace kest::client {

// Scene node that carries the id, definition and quantity of one cargo drop. setup assigns them
// together with the position, while the accessors expose each one as a script property.
class KestCargoDrop : public godot::Node2D {
  GDCLASS(KestCargoDrop, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void setup(int64_t p_fire_id, const godot::String& p_def_id, int64_t p_quantity, float x, float y);

  // These pairs back the properties bound in _bind_methods. A setter changes the stored value and
  // asks for no redraw, as the dot looks the same for any contents.
  int64_t get_fire_id() const { return fire_id_; }
  void set_fire_id(int64_t fire_id) { fire_id_ = fire_id; }
  godot::String get_def_id() const { return def_id_; }
  void set_def_id(const godot::String& def_id) { def_id_ = def_id; }
  int64_t get_quantity() const { return quantity_; }
  void set_quantity(int64_t quantity) { quantity_ = quantity; }

  void _ready() override {}
  void _draw() override;

 protected:
  static void _bind_methods();

 private:
  int64_t fire_id_ = 0;
  godot::String def_id_;
  int64_t quantity_ = 0;
};

}  // namespace kest::client
