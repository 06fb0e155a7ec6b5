// A control's side of GUI input: the virtual callbacks the viewport's
// dispatch runs, drag previews and accepting an event.
#include "engine/gui/control.h"
#include "engine/scene/viewport.h"

namespace godot {

namespace {

// The function-local static builds the StringName on the first call and hands the same object to
// later ones, so repeated input events don't construct it again.
const StringName& name_gui_input() {
  static const StringName n("_gui_input");
  return n;
}

}  // namespace

Rect2 Control::get_global_rect() const { return Rect2(get_global_position(), get_size()); }

// The rectangle starts at the origin because the point is already in the control's own space: with
// a size of 40 by 20, the point (10, 5) is inside wherever the control stands.
bool Control::_has_point(const Vector2& point) const { return Rect2(Vector2(), get_size()).has_point(point); }

// A class without class info is treated like one that has no registered virtual, so both end in
// the fallback. The fallback takes no arguments and returns nothing; callers capture what it needs
// and let it write its own result.
bool Control::call_virtual(const StringName& name, std::span<const Variant* const> args, Variant& r_result,
                           const std::function<void()>& fallback) {
  const ClassInfo* info = _get_class_info();
  const VirtualCall* call = info == nullptr ? nullptr : info->find_virtual(name);
  const auto context = [&] { return get_class().str() + "::" + name.str(); };
  if (call == nullptr) {
    internal::guarded_call(fallback, context);
    return false;
  }
  // Only this branch assigns r_result. When the function returns false, the variable still holds
  // whatever the caller or its fallback put there.
  internal::guarded_call([&] { r_result = (*call)(*this, args); }, context);
  return true;
}

// Runs in a fixed order: signal listeners, then _gui_input, then the class's own handling.
// Accepting the event in a listener does not skip _gui_input, only the last step.
void Control::call_gui_input(const Ref<InputEvent>& event) {
  emit_signal("gui_input", event);
  const Variant argument(event);
  const Variant* arguments[] = {&argument};
  Variant ignored;
  call_virtual(name_gui_input(), arguments, ignored, [&] { _gui_input(event); });
  // Looked up after the callbacks, since they may have accepted the event or taken the control out
  // of the tree. Without a viewport there is no handled flag to consult, and the built-in handling
  // runs.
  const Viewport* viewport = is_inside_tree() ? get_viewport() : nullptr;
  if (viewport != nullptr && viewport->is_input_handled()) return;
  _internal_gui_input(event);
}

Variant Control::call_get_drag_data(const Vector2& at_position) {
  static const StringName name("_get_drag_data");
  const Variant position(at_position);
  const Variant* arguments[] = {&position};
  Variant data;
  // Both paths fill the same variable, which starts as Nil, so a callback that yields nothing
  // means no drag.
  call_virtual(name, arguments, data, [&] { data = _get_drag_data(at_position); });
  return data;
}

bool Control::call_can_drop_data(const Vector2& at_position, const Variant& data) {
  static const StringName name("_can_drop_data");
  const Variant position(at_position);
  const Variant* arguments[] = {&position, &data};
  Variant answer;
  bool can_drop = false;
  if (call_virtual(name, arguments, answer, [&] { can_drop = _can_drop_data(at_position, data); })) {
    // A registered virtual can return a value of another type, and only a real boolean true
    // permits the drop: an integer 1 is a refusal.
    return answer.get_type() == Variant::BOOL && bool(answer);
  }
  return can_drop;
}

void Control::call_drop_data(const Vector2& at_position, const Variant& data) {
  static const StringName name("_drop_data");
  const Variant position(at_position);
  const Variant* arguments[] = {&position, &data};
  Variant ignored;
  call_virtual(name, arguments, ignored, [&] { _drop_data(at_position, data); });
}

// Each failed check returns before the viewport receives the preview, so in those cases the caller
// still has to deal with the control it passed.
void Control::set_drag_preview(Control* control) {
  internal::ensure_main_thread();
  ERR_FAIL_NULL(control);
  ERR_FAIL_COND_MSG(!is_inside_tree(), "A drag preview can only be set by a control inside the tree.");
  Viewport* viewport = get_viewport();
  ERR_FAIL_NULL(viewport);
  viewport->gui_set_drag_preview(control);
}

// Outside the tree this does nothing and reports nothing, unlike set_drag_preview.
void Control::accept_event() {
  internal::ensure_main_thread();
  if (Viewport* viewport = is_inside_tree() ? get_viewport() : nullptr) viewport->set_input_as_handled();
}

}  // namespace godot
