// The 2D camera. Enabled by default; the first enabled camera to enter the
// tree becomes its viewport's current camera. After each process phase the
// current camera centres the viewport on its global position (the canvas
// transform's translation is half the visible size minus that position).
#pragma once

#include "engine/scene/node_2d.h"

namespace godot {

class Camera2D : public Node2D {
  GDCLASS(Camera2D, Node2D)

 public:
  Camera2D();

  // Disabling the current camera leaves the viewport without one.
  void set_enabled(bool enabled);
  bool is_enabled() const;
  // Inside the tree and enabled only.
  void make_current();
  bool is_current() const;

 protected:
  static void _bind_methods();
  void _notify_entered_tree() override;
  void _notify_exiting_tree() override;
  void _internal_process(double delta) override;

 private:
  bool enabled_ = true;
};

}  // namespace godot
