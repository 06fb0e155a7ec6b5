// A destructible meteor: the server's state of it and a brown dot.
#pragma once

#include <cstdint>

#include "client/entry/class_documentation.h"
#include "engine/scene/node_2d.h"

namespace kest::client {

// Holds a meteor's id, heading, target, type, life and elapsed time as plain values that scripts
// read and write through accessors. Setup writes them together, on_life_update replaces the life
// alone, and on_destroyed ends the node. The picture depends on none of these values, so the
// setters need no repaint.
class KestMeteor : public godot::Node2D {
  GDCLASS(KestMeteor, godot::Node2D)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void setup(const godot::String& p_id, float p_heading, const godot::String& p_target, int64_t p_type, float p_life,
             float p_elapsed);
  // Reaching zero does not remove the node; that happens through on_destroyed.
  void on_life_update(float p_life) { life_ = p_life; }
  // Frees the node at the end of the frame.
  void on_destroyed(const godot::String& killer);

  godot::String get_meteor_id() const { return meteor_id_; }
  void set_meteor_id(const godot::String& meteor_id) { meteor_id_ = meteor_id; }
  float get_heading() const { return heading_; }
  void set_heading(float heading) { heading_ = heading; }
  godot::String get_target_name() const { return target_name_; }
  void set_target_name(const godot::String& target_name) { target_name_ = target_name; }
  int64_t get_meteor_type() const { return meteor_type_; }
  void set_meteor_type(int64_t meteor_type) { meteor_type_ = meteor_type; }
  float get_life() const { return life_; }
  void set_life(float life) { life_ = life; }
  float get_time_elapsed() const { return time_elapsed_; }
  void set_time_elapsed(float time_elapsed) { time_elapsed_ = time_elapsed; }

  void _ready() override {}
  void _draw() override;

 protected:
  static void _bind_methods();

 private:
  godot::String meteor_id_;
  float heading_ = 0.0f;
  godot::String target_name_;
  int64_t meteor_type_ = 0;
  float life_ = 0.0f;
  // Nothing in this class advances it: it keeps the value last given by setup or the setter.
  float time_elapsed_ = 0.0f;
};

}  // namespace kest::client
