// The root viewport and window of the scene tree (headless: sizes, mouse
// position and canvas transform are set by tests or the camera).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/input.h"
#include "engine/scene/node.h"
#include "engine/variant/rect2.h"
#include "engine/variant/transform2d.h"

namespace godot {

class Camera2D;
class CanvasItem;
class Control;
class InputEvent;
class InputEventKey;
class InputEventMouseButton;
class InputEventMouseMotion;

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
  // Applies the event to Input's state and dispatches it now: first to the
  // GUI, then to _unhandled_input of every node under this viewport that
  // implements it, in reverse tree order, until one marks it handled. Tests
  // push events here; the frame pushes what Input.parse_input_event buffered.
  //
  // The GUI (engine/scene/gui_input.cpp): a mouse press goes to the control
  // under the pointer, which keeps the mouse until its buttons are released
  // (motion and releases go to it); a left press also gives it the focus
  // when its focus mode allows. A key event goes to the focus owner. Each
  // goes to the control's _gui_input, then up to its parent controls:
  // controls with MOUSE_FILTER_IGNORE are passed over, MOUSE_FILTER_STOP
  // ends a mouse event's way (marking it handled), and an accepted event
  // stops. Pointer motion updates the hovered controls ("mouse_entered",
  // "mouse_exited"). Left-button motion beyond the drag threshold from the
  // press starts a drag (see gui_is_dragging).
  void push_input(const Ref<InputEvent>& event);

  // Pixels the pointer moves with the left button held before a drag starts.
  static constexpr float DRAG_THRESHOLD = 10.0f;
  // From the moment a drag is asked of a control's _get_drag_data until it ends.
  bool gui_is_dragging() const;
  Variant gui_get_drag_data() const;
  // Whether the last drag ended in a drop.
  bool gui_is_drag_successful() const;
  // The preview of the drag in progress, or null.
  Control* gui_get_drag_preview() const;
  // Control::set_drag_preview: the viewport keeps `preview` as an internal
  // child until the drag ends, then frees it.
  void gui_set_drag_preview(Control* preview);
  // `node` is being hidden or leaves the tree: a control at or below it
  // loses the focus, the mouse (a held press) and its hovering, without
  // "mouse_exited".
  void gui_drop_controls_below(const Node* node);
  // The transform from a canvas item's space to viewport pixels (the canvas
  // transform applies outside canvas layers).
  Transform2D get_screen_transform_of(const CanvasItem& item) const;
  // The topmost visible control at the point (viewport pixels) that takes
  // mouse input, or null.
  Control* gui_find_control(const Vector2& position) const;

  // Headless: a mouse press, motion or release at `position`, pushed as a
  // real event through push_input. With `target`, that control stands for
  // the one under the pointer (null: no control there).
  void gui_press_mouse(const Vector2& position, MouseButton button = MOUSE_BUTTON_LEFT);
  void gui_move_mouse(const Vector2& position);
  void gui_release_mouse(const Vector2& position, MouseButton button = MOUSE_BUTTON_LEFT);
  void gui_press_mouse_on(Control* target, MouseButton button = MOUSE_BUTTON_LEFT);
  void gui_move_mouse_over(Control* target);
  void gui_release_mouse_over(Control* target, MouseButton button = MOUSE_BUTTON_LEFT);
  // Press and release on the control's centre.
  void gui_click(Control* control, MouseButton button = MOUSE_BUTTON_LEFT);
  // Left press on `from`, motion past the drag threshold and onto `to`, then
  // the release there (null `to`: over no control).
  void gui_drag_and_drop(Control* from, Control* to);

  // The current 2D camera (Camera2D keeps it), or null.
  Camera2D* get_camera_2d() const;
  void set_camera_2d(Camera2D* camera);

  // The control holding the GUI focus, or null.
  Control* gui_get_focus_owner() const;
  void gui_release_focus();
  // Moves the focus (Control::grab_focus / release_focus), emitting
  // "focus_exited" on the old owner and "focus_entered" on the new one.
  void gui_set_focus_owner(Control* control);

 protected:
  static void _bind_methods();

 private:
  void gui_input_event(const Ref<InputEvent>& event);
  void gui_mouse_button(const InputEventMouseButton& event, const Ref<InputEvent>& ref);
  void gui_mouse_motion(const InputEventMouseMotion& event, const Ref<InputEvent>& ref);
  void gui_key(const Ref<InputEvent>& event);
  // The control under the pointer, or the one a headless helper named.
  Control* gui_pointer_target(const Vector2& position) const;
  // `_gui_input` of the control, then of its parents as the filters allow.
  void gui_call_input(Control* control, const Ref<InputEvent>& event, bool is_mouse);
  void gui_update_hover(const Vector2& position);
  void gui_try_drag(const Vector2& position);
  // Asks (and, unless `just_check`, drops on) the control and its parents.
  bool gui_drop(Control* control, const Vector2& position, bool just_check);
  void gui_end_drag();
  void push_mouse_button(const Vector2& position, MouseButton button, bool pressed);
  void push_with_target(Control* target, const std::function<void()>& push);

  Transform2D canvas_transform_;
  Vector2 mouse_position_;
  Vector2 size_ = Vector2(1152, 648);
  bool input_handled_ = false;
  ObjectID focus_owner_;
  ObjectID camera_2d_;

  // GUI mouse state.
  ObjectID mouse_focus_;  // the control that took the held press
  int64_t mouse_focus_mask_ = 0;
  Vector2 press_position_;
  bool drag_attempted_ = false;
  bool dragging_ = false;
  bool drag_successful_ = false;
  Variant drag_data_;
  ObjectID drag_preview_;
  ObjectID drag_over_;
  std::vector<ObjectID> hovered_;  // innermost first
  // Set by the headless helpers for one event: the control under the pointer.
  std::optional<ObjectID> forced_target_;
};

class Window : public Viewport {
  GDCLASS(Window, Viewport)
};

}  // namespace godot
