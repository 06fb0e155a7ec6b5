// A static object of the zone (starbase, planet, team base, asteroid, nav
// point): a dot coloured by its kind.
#pragma once

#include <cstdint>

#include "client/entry/class_documentation.h"
#include "engine/scene/node_2d.h"

namespace kest::client {

// Keeps what identifies the object and lets scripts read or change it; its place is held by the
// node's own position, not by a field here.
class KestZoneObject : public godot::Node2D {
  GDCLASS(KestZoneObject, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  // Fills all five fields, moves the node to (x, y) in its parent's space and queues a redraw, so
  // one call brings a new or reused object up to date.
  void setup(const godot::String& id, const godot::String& p_name, const godot::String& obj_type, float x, float y,
             int64_t p_level, const godot::String& dest);

  godot::String get_object_id() const { return object_id_; }
  void set_object_id(const godot::String& object_id) { object_id_ = object_id; }
  godot::String get_object_name() const { return object_name_; }
  void set_object_name(const godot::String& object_name) { object_name_ = object_name; }
  godot::String get_object_type() const { return object_type_; }
  // Stores the kind only; the dot takes its new colour at the next redraw.
  void set_object_type(const godot::String& object_type) { object_type_ = object_type; }
  int64_t get_level() const { return level_; }
  void set_level(int64_t level) { level_ = level; }
  godot::String get_destination() const { return destination_; }
  void set_destination(const godot::String& destination) { destination_ = destination; }

  void _ready() override {}
  void _draw() override;

 protected:
  static void _bind_methods();

 private:
  godot::String object_id_;
  godot::String object_name_;
  godot::String object_type_;
  // Zero until setup or set_level gives a value; neither checks a range.
  int64_t level_ = 0;
  godot::String destination_;
};

}  // namespace kest::client
