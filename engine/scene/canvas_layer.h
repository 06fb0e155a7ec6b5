// A layer of 2D drawing above or below the default canvas. A Node, not a
// canvas item: its controls lay out against the viewport, and hiding it
// hides everything drawn in it.
#pragma once

#include "engine/scene/node.h"

namespace godot {

class CanvasLayer : public Node {
  GDCLASS(CanvasLayer, Node)

 public:
  void set_layer(int layer);
  int get_layer() const;
  void set_visible(bool visible);
  bool is_visible() const;
  void show() { set_visible(true); }
  void hide() { set_visible(false); }

 protected:
  static void _bind_methods();

 private:
  int layer_ = 1;
  bool visible_ = true;
};

}  // namespace godot
