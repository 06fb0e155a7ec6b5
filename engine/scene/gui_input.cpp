// The viewport's GUI input: mouse and key events to controls, hovering,
// drag and drop, and the headless helpers that push real mouse events.
#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/gui/control.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/viewport.h"

namespace godot {

namespace {

// Null when the id is unset, its object is gone or it is not a control. The viewport keeps ids,
// not pointers, between events because handlers may free controls, so each use resolves the id
// again.
Control* control_of(ObjectID id) { return Object::cast_to<Control>(ObjectDB::get_instance(id)); }

// Null under a plain Node or a canvas layer, which is where the upward walks below end.
CanvasItem* parent_item(const CanvasItem& item) { return Object::cast_to<CanvasItem>(item.get_parent()); }

bool contains(const std::vector<ObjectID>& ids, ObjectID id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A tree of canvas items drawn on one canvas layer (0: the viewport's own canvas).
struct CanvasRoot {
  Node* node;
  int layer;
};

// The topmost canvas items below `node` become roots on `layer`; the walk goes
// on inside them (`under_item`), as a visible CanvasLayer anywhere below, also
// under a canvas item, starts roots of its own.
void collect_canvas_roots(Node& node, int layer, bool under_item, std::vector<CanvasRoot>& out) {
  for (int i = 0; i < node.get_child_count(true); ++i) {
    Node* child = node.get_child(i, true);
    // A nested viewport is skipped with its whole subtree, so its controls are not found from this
    // one.
    if (Object::cast_to<Viewport>(child) != nullptr) continue;
    if (const auto* canvas = Object::cast_to<CanvasLayer>(child)) {
      // A hidden layer drops everything below it, including nested visible layers. The flag
      // restarts as false so that the first items on the layer become roots.
      if (canvas->is_visible()) collect_canvas_roots(*child, canvas->get_layer(), false, out);
      continue;
    }
    const bool item = Object::cast_to<CanvasItem>(child) != nullptr;
    // For item A holding item B holding layer 2 holding item C, the roots are A on 0 and C on 2. B
    // is left out because the search reaches it through A.
    if (item && !under_item) out.push_back({child, layer});
    collect_canvas_roots(*child, layer, under_item || item, out);
  }
}

}  // namespace

Transform2D Viewport::get_screen_transform_of(const CanvasItem& item) const {
  internal::ensure_main_thread();
  // An item with a canvas layer between it and this viewport is not moved by canvas_transform_;
  // other items are.
  for (const Node* up = item.get_parent(); up != nullptr && up != this; up = up->get_parent()) {
    if (Object::cast_to<CanvasLayer>(up) != nullptr) return item.get_global_transform();
  }
  return canvas_transform_ * item.get_global_transform();
}

Control* Viewport::gui_find_control(const Vector2& position) const {
  internal::ensure_main_thread();
  std::vector<CanvasRoot> roots;
  collect_canvas_roots(*const_cast<Viewport*>(this), 0, false, roots);
  // Stable, so roots on the same layer keep tree order. Layers 0, 2, 0 become 0, 0, 2 and are
  // searched from the back: layer 2, then the later root on 0, then the earlier.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const CanvasRoot& a, const CanvasRoot& b) { return a.layer < b.layer; });
  // Children are drawn over their parent and later siblings over earlier ones.
  const std::function<Control*(Node&)> find = [&](Node& node) -> Control* {
    // The preview follows the pointer and would otherwise hide the control to drop on.
    if (node.get_instance_id() == drag_preview_) return nullptr;
    const auto* item = Object::cast_to<CanvasItem>(&node);
    if (item != nullptr && !item->is_visible()) return nullptr;
    // Items below a nested layer are roots already; entering it here would test them out of layer
    // order.
    if (Object::cast_to<CanvasLayer>(&node) != nullptr || Object::cast_to<Viewport>(&node) != nullptr) return nullptr;
    // Children are tried before the node's own area is tested, so a child that sticks out of its
    // parent can still be hit.
    for (int i = node.get_child_count(true) - 1; i >= 0; --i) {
      if (Control* hit = find(*node.get_child(i, true))) return hit;
    }
    auto* control = Object::cast_to<Control>(&node);
    // Ignoring the mouse excludes only this control; its children had their chance above.
    if (control == nullptr || control->get_mouse_filter() == Control::MOUSE_FILTER_IGNORE) return nullptr;
    // The inverse takes viewport pixels to the control's own space: for an unscaled control at
    // (100, 50), the point (110, 55) becomes (10, 5).
    return control->_has_point(get_screen_transform_of(*control).affine_inverse().xform(position)) ? control : nullptr;
  };
  for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
    if (Control* hit = find(*root->node)) return hit;
  }
  return nullptr;
}

Control* Viewport::gui_pointer_target(const Vector2& position) const {
  // A set optional holding an empty id means no control at all, unlike an unset one, which starts
  // the search.
  if (forced_target_.has_value()) return control_of(*forced_target_);
  return gui_find_control(position);
}

void Viewport::gui_input_event(const Ref<InputEvent>& event) {
  if (const auto* button = Object::cast_to<InputEventMouseButton>(event.ptr())) {
    gui_mouse_button(*button, event);
  } else if (const auto* motion = Object::cast_to<InputEventMouseMotion>(event.ptr())) {
    gui_mouse_motion(*motion, event);
  } else if (Object::cast_to<InputEventKey>(event.ptr()) != nullptr) {
    gui_key(event);
  }
}

// Offers the event to the control, then to its canvas-item ancestors, until a handler marks it
// handled, the current control is freed or leaves the tree, or a mouse event meets
// MOUSE_FILTER_STOP.
void Viewport::gui_call_input(Control* control, const Ref<InputEvent>& event, bool is_mouse) {
  for (CanvasItem* item = control; item != nullptr;) {
    const ObjectID id = item->get_instance_id();
    if (auto* target = Object::cast_to<Control>(item)) {
      if (target->get_mouse_filter() != Control::MOUSE_FILTER_IGNORE) {
        // Each target gets a fresh transform of the original event, so local positions do not
        // build up on the way. Key events carry no position and go unchanged.
        target->call_gui_input(is_mouse ? event->xformed_by(get_screen_transform_of(*target).affine_inverse()) : event);
      }
      target = control_of(id);  // the handler may have freed it
      if (target == nullptr || !target->is_inside_tree() || input_handled_) return;
      // Only mouse events stop here. An unhandled key event climbs on and can still reach
      // _unhandled_input.
      if (is_mouse && target->get_mouse_filter() == Control::MOUSE_FILTER_STOP) {
        set_input_as_handled();
        return;
      }
    }
    item = parent_item(*item);
  }
}

void Viewport::gui_mouse_button(const InputEventMouseButton& event, const Ref<InputEvent>& ref) {
  const Vector2 position = event.get_position();
  mouse_position_ = position;
  const int64_t bit = mouse_button_to_mask(event.get_button_index());
  if (event.is_pressed()) {
    Control* focus = control_of(mouse_focus_);
    // The first button pressed picks the control, and further buttons go to the same one. If left
    // is held and right is pressed, the mask has both bits and the focus ends only when both are
    // released.
    if (focus == nullptr || mouse_focus_mask_ == 0) {
      // Hover goes first because its signal handlers may change the tree, and the target must be
      // searched in the result.
      gui_update_hover(position);
      focus = gui_pointer_target(position);
      mouse_focus_ = focus != nullptr ? focus->get_instance_id() : ObjectID();
      mouse_focus_mask_ = focus != nullptr ? bit : 0;
      // Drag distance is measured from here, and each new focus press allows one drag attempt.
      press_position_ = position;
      drag_attempted_ = false;
      if (focus == nullptr) return;
    } else {
      mouse_focus_mask_ |= bit;
    }
    // A left press also takes the keyboard focus.
    if (event.get_button_index() == MOUSE_BUTTON_LEFT && focus->get_focus_mode() != Control::FOCUS_NONE &&
        !focus->has_focus()) {
      focus->grab_focus();
    }
    // Resolved again in case taking the keyboard focus freed the control.
    if ((focus = control_of(mouse_focus_)) != nullptr) gui_call_input(focus, ref, true);
    return;
  }
  if (dragging_ && event.get_button_index() == MOUSE_BUTTON_LEFT) {
    Control* over = gui_pointer_target(position);
    // Stored before gui_end_drag, which leaves it alone, so the result can still be read after the
    // drag.
    drag_successful_ = over != nullptr && gui_drop(over, position, false);
    gui_end_drag();
  }
  // Read before the mask is cleared, so the release reaches the control that was pressed even when
  // the pointer is now elsewhere.
  Control* focus = control_of(mouse_focus_);
  mouse_focus_mask_ &= ~bit;
  if (mouse_focus_mask_ == 0) mouse_focus_ = ObjectID();
  if (focus != nullptr) gui_call_input(focus, ref, true);
  // Hover stands still while a control holds the mouse, so it catches up after the last release.
  if (mouse_focus_mask_ == 0) gui_update_hover(position);
}

void Viewport::gui_mouse_motion(const InputEventMouseMotion& event, const Ref<InputEvent>& ref) {
  const Vector2 position = event.get_position();
  mouse_position_ = position;
  // Runs before the hover update because a starting drag clears the mouse focus; this same motion
  // then already finds the control under the pointer and offers it the data.
  gui_try_drag(position);
  if (mouse_focus_mask_ == 0) gui_update_hover(position);
  Control* over = control_of(mouse_focus_);
  if (over == nullptr) over = gui_pointer_target(position);
  if (dragging_) {
    if (Control* preview = gui_get_drag_preview()) preview->set_position(position);
    drag_over_ = over != nullptr ? over->get_instance_id() : ObjectID();
    if (over != nullptr) gui_drop(over, position, true);
    // Asking whether the data can be dropped runs handlers that may free the control.
    over = control_of(drag_over_);
  }
  if (over != nullptr) gui_call_input(over, ref, true);
}

void Viewport::gui_key(const Ref<InputEvent>& event) {
  if (Control* focus = gui_get_focus_owner()) gui_call_input(focus, event, false);
}

void Viewport::gui_update_hover(const Vector2& position) {
  // Innermost first: the target and its ancestors up to the first MOUSE_FILTER_STOP, without
  // ignoring controls.
  std::vector<ObjectID> now;
  for (CanvasItem* item = gui_pointer_target(position); item != nullptr; item = parent_item(*item)) {
    const auto* control = Object::cast_to<Control>(item);
    if (control == nullptr) continue;
    if (control->get_mouse_filter() != Control::MOUSE_FILTER_IGNORE) now.push_back(control->get_instance_id());
    if (control->get_mouse_filter() == Control::MOUSE_FILTER_STOP) break;
  }
  // Replaced before any signal, so that a handler that moves the mouse again compares with the new
  // state. Going from button in panel to label in panel, button exits, label enters and panel
  // hears nothing.
  const std::vector<ObjectID> before = std::exchange(hovered_, now);
  for (ObjectID id : before) {
    if (Control* left = contains(now, id) ? nullptr : control_of(id)) left->emit_signal("mouse_exited");
  }
  // Walks backwards so that ancestors are entered before their descendants.
  for (auto id = now.rbegin(); id != now.rend(); ++id) {
    if (Control* entered = contains(before, *id) ? nullptr : control_of(*id)) entered->emit_signal("mouse_entered");
  }
}

void Viewport::gui_try_drag(const Vector2& position) {
  if (dragging_ || drag_attempted_ || (mouse_focus_mask_ & mouse_button_to_mask(MOUSE_BUTTON_LEFT)) == 0) return;
  Control* focus = control_of(mouse_focus_);
  // The distance must exceed the threshold; exactly reaching it starts nothing.
  if (focus == nullptr || (position - press_position_).length() <= DRAG_THRESHOLD) return;
  // Set before asking, so a refused drag is not asked for again on each further motion of this
  // press.
  drag_attempted_ = true;
  for (CanvasItem* item = focus; item != nullptr;) {
    const ObjectID id = item->get_instance_id();
    if (auto* source = Object::cast_to<Control>(item)) {
      // Raised during the call because gui_set_drag_preview refuses to work unless a drag is under
      // way.
      dragging_ = true;
      Variant data =
          source->call_get_drag_data(get_screen_transform_of(*source).affine_inverse().xform(press_position_));
      if (data.get_type() != Variant::NIL) {
        drag_data_ = std::move(data);
        drag_successful_ = false;
        // Gives up the capture, so later motions go to what lies under the pointer and not to the
        // source.
        mouse_focus_ = ObjectID();
        mouse_focus_mask_ = 0;
        return;
      }
      dragging_ = false;
      if (Control* preview = gui_get_drag_preview()) {
        ERR_PRINT("A drag preview was set but no drag data given: the preview is freed and no drag starts.");
        drag_preview_ = ObjectID();
        memdelete(preview);
      }
      source = control_of(id);
      // A source that gave no data passes the question to its parent unless it stops the mouse or
      // was freed.
      if (source == nullptr || source->get_mouse_filter() == Control::MOUSE_FILTER_STOP) return;
      item = source;
    }
    item = parent_item(*item);
  }
}

// Asks the control and then its ancestors, and ends at the first that accepts. With just_check
// nothing is dropped, which is how motion events use it.
bool Viewport::gui_drop(Control* control, const Vector2& position, bool just_check) {
  // A copy, so the argument stays valid if a handler ends the drag.
  const Variant data = drag_data_;
  for (CanvasItem* item = control; item != nullptr;) {
    const ObjectID id = item->get_instance_id();
    if (auto* target = Object::cast_to<Control>(item)) {
      if (target->get_mouse_filter() != Control::MOUSE_FILTER_IGNORE) {
        const Vector2 local = get_screen_transform_of(*target).affine_inverse().xform(position);
        if (target->call_can_drop_data(local, data)) {
          if (!just_check && (target = control_of(id)) != nullptr) target->call_drop_data(local, data);
          return true;
        }
      }
      target = control_of(id);
      if (target == nullptr || target->get_mouse_filter() == Control::MOUSE_FILTER_STOP) return false;
      item = target;
    }
    item = parent_item(*item);
  }
  return false;
}

void Viewport::gui_end_drag() {
  // All drag state is cleared before the preview is deleted, so code run by the deletion sees no
  // drag.
  dragging_ = false;
  drag_data_ = Variant();
  drag_over_ = ObjectID();
  Control* preview = gui_get_drag_preview();
  drag_preview_ = ObjectID();
  if (preview != nullptr) memdelete(preview);
}

bool Viewport::gui_is_dragging() const {
  internal::ensure_main_thread();
  return dragging_;
}

Variant Viewport::gui_get_drag_data() const {
  internal::ensure_main_thread();
  return drag_data_;
}

bool Viewport::gui_is_drag_successful() const {
  internal::ensure_main_thread();
  return drag_successful_;
}

Control* Viewport::gui_get_drag_preview() const {
  internal::ensure_main_thread();
  return control_of(drag_preview_);
}

void Viewport::gui_set_drag_preview(Control* preview) {
  internal::ensure_main_thread();
  ERR_FAIL_NULL(preview);
  ERR_FAIL_COND_MSG(!dragging_, "A drag preview can only be set while a drag starts (inside _get_drag_data).");
  ERR_FAIL_COND_MSG(preview->get_parent() != nullptr, "A drag preview must be a control outside any tree.");
  if (Control* old = gui_get_drag_preview()) memdelete(old);
  add_child(preview, false, INTERNAL_MODE_BACK);
  preview->set_position(mouse_position_);
  // From here the viewport owns the preview as an internal child, and frees it when the drag ends
  // or another preview replaces it.
  drag_preview_ = preview->get_instance_id();
}

void Viewport::gui_drop_controls_below(const Node* node) {
  internal::ensure_main_thread();
  const auto below = [node](ObjectID id) {
    const Node* control = control_of(id);
    return control != nullptr && (control == node || node->is_ancestor_of(control));
  };
  if (below(mouse_focus_)) {
    mouse_focus_ = ObjectID();
    // Cleared together with the id: a leftover bit would keep gui_mouse_motion from updating
    // hover.
    mouse_focus_mask_ = 0;
  }
  std::erase_if(hovered_, below);
  if (below(focus_owner_)) gui_set_focus_owner(nullptr);
}

void Viewport::push_mouse_button(const Vector2& position, MouseButton button, bool pressed) {
  Ref<InputEventMouseButton> event(memnew(InputEventMouseButton));
  event->set_button_index(button);
  event->set_pressed(pressed);
  event->set_position(position);
  event->set_global_position(position);
  const int64_t held = Input::get_singleton()->get_mouse_button_mask();
  // Input learns of this button only in push_input, so its mask is adjusted by hand: a press adds
  // the button's bit, a release removes it.
  event->set_button_mask(pressed ? held | mouse_button_to_mask(button) : held & ~mouse_button_to_mask(button));
  push_input(event);
}

void Viewport::push_with_target(Control* target, const std::function<void()>& push) {
  // A null target is stored as an empty id, so the pushed event finds no control rather than
  // whatever lies at its position.
  forced_target_ = target != nullptr ? target->get_instance_id() : ObjectID();
  push();
  forced_target_.reset();
}

void Viewport::gui_press_mouse(const Vector2& position, MouseButton button) {
  internal::ensure_main_thread();
  push_mouse_button(position, button, true);
}

void Viewport::gui_release_mouse(const Vector2& position, MouseButton button) {
  internal::ensure_main_thread();
  push_mouse_button(position, button, false);
}

void Viewport::gui_move_mouse(const Vector2& position) {
  internal::ensure_main_thread();
  Ref<InputEventMouseMotion> event(memnew(InputEventMouseMotion));
  event->set_position(position);
  event->set_global_position(position);
  // mouse_position_ still holds the previous event's position here; handling the event updates it.
  event->set_relative(position - mouse_position_);
  event->set_button_mask(Input::get_singleton()->get_mouse_button_mask());
  push_input(event);
}

namespace {

// The control's centre in viewport pixels, or `fallback` without a control.
Vector2 centre_of(const Viewport& viewport, const Control* control, const Vector2& fallback) {
  if (control == nullptr || !control->is_inside_tree()) return fallback;
  return viewport.get_screen_transform_of(*control).xform(control->get_size() * 0.5f);
}

}  // namespace

void Viewport::gui_press_mouse_on(Control* target, MouseButton button) {
  internal::ensure_main_thread();
  push_with_target(target, [&] { push_mouse_button(centre_of(*this, target, mouse_position_), button, true); });
}

void Viewport::gui_move_mouse_over(Control* target) {
  internal::ensure_main_thread();
  push_with_target(target, [&] { gui_move_mouse(centre_of(*this, target, mouse_position_)); });
}

void Viewport::gui_release_mouse_over(Control* target, MouseButton button) {
  internal::ensure_main_thread();
  push_with_target(target, [&] { push_mouse_button(centre_of(*this, target, mouse_position_), button, false); });
}

void Viewport::gui_click(Control* control, MouseButton button) {
  internal::ensure_main_thread();
  ERR_FAIL_NULL(control);
  const ObjectID id = control->get_instance_id();
  gui_press_mouse_on(control, button);
  // The press may have freed the control; the release is then sent with no target.
  gui_release_mouse_over(control_of(id), button);
}

void Viewport::gui_drag_and_drop(Control* from, Control* to) {
  internal::ensure_main_thread();
  ERR_FAIL_NULL(from);
  const ObjectID from_id = from->get_instance_id();
  const ObjectID to_id = to != nullptr ? to->get_instance_id() : ObjectID();
  // Taken before the press, whose handlers may move or free the control.
  const Vector2 start = centre_of(*this, from, mouse_position_);
  gui_press_mouse_on(from);  // the press handlers may free it
  // One unit beyond the threshold, so gui_try_drag asks for data on this motion. The next motion
  // offers the data to the other control, and the release drops it. With a null `to` the drag ends
  // unsuccessfully.
  push_with_target(control_of(from_id), [&] { gui_move_mouse(start + Vector2(DRAG_THRESHOLD + 1, 0)); });
  gui_move_mouse_over(control_of(to_id));
  gui_release_mouse_over(control_of(to_id));
}

}  // namespace godot
