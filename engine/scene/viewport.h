// The root viewport and window of the scene tree (headless: sizes, mouse
// position and canvas transform are set by tests or the camera).
#pragma once

#include "engine/scene/node.h"
#include "engine/variant/rect2.h"
#include "engine/variant/transform2d.h"

namespace godot {

class Control;

class Viewport : public Node {
  GDCLASS(Viewport, Node)

 public:
  Transform2D get_canvas_transform() const;
  void set_canvas_transform(const Transform2D& transform);
  // In viewport pixels.
  Vector2 get_mouse_position() const;
  void warp_mouse(const Vector2& position);
  // Position (0, 0) and the viewport's size (default 1152 x 648).
  Rect2 get_visible_rect() const;
  void set_visible_rect_size(const Vector2& size);

  // Stops the remaining dispatch of the current input event.
  void set_input_as_handled();
  bool is_input_handled() const;
  // Called by the dispatch when a new event starts.
  void begin_input_event();

  // The control holding the GUI focus, or null.
  Control* gui_get_focus_owner() const;
  void gui_release_focus();
  // Moves the focus (Control::grab_focus / release_focus), emitting
  // "focus_exited" on the old owner and "focus_entered" on the new one.
  void gui_set_focus_owner(Control* control);

 protected:
  static void _bind_methods();

 private:
  Transform2D canvas_transform_;
  Vector2 mouse_position_;
  Vector2 size_ = Vector2(1152, 648);
  bool input_handled_ = false;
  ObjectID focus_owner_;
};

class Window : public Viewport {
  GDCLASS(Window, Viewport)
};

}  // namespace godot
