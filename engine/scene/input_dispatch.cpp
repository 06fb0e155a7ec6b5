// Input events from Input's buffer or a test into the tree's _unhandled_input.
#include <vector>

#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/input_map.h"
#include "engine/scene/viewport.h"

namespace godot {

namespace {

// Lists parents before children and siblings in order. For a root with A (holding B) and C this
// gives root, A, B, C, which push_input walks backwards: C, B, A, root.
void collect_depth_first(Node* node, std::vector<ObjectID>& out) {
  out.push_back(node->get_instance_id());
  for (int i = 0; i < node->get_child_count(true); ++i) collect_depth_first(node->get_child(i, true), out);
}

}  // namespace

void Input::parse_input_event(const Ref<InputEvent>& event) {
  internal::ensure_main_thread();
  ERR_FAIL_COND_MSG(event.is_null(), "A null input event cannot be parsed.");
  // Only input events enter here, so the cast back in take_buffered_events finds the type it
  // expects.
  buffered_events_.push_back(Ref<RefCounted>(event.ptr()));
}

std::vector<Ref<InputEvent>> Input::take_buffered_events() {
  internal::ensure_main_thread();
  std::vector<Ref<InputEvent>> events;
  for (const Ref<RefCounted>& event : buffered_events_)
    events.push_back(Ref<InputEvent>(Object::cast_to<InputEvent>(event.ptr())));
  buffered_events_.clear();
  return events;
}

void Input::apply_event(const InputEvent& event) {
  internal::ensure_main_thread();
  // A key repeat changes no pressed state or action, though push_input still passes it to the GUI
  // and the nodes.
  if (event.is_echo()) return;
  if (const auto* key = Object::cast_to<InputEventKey>(&event)) {
    set_key_pressed(static_cast<Key>(key->get_keycode()), key->is_pressed());
  } else if (const auto* button = Object::cast_to<InputEventMouseButton>(&event)) {
    set_mouse_button_pressed(static_cast<MouseButton>(button->get_button_index()), button->is_pressed());
  }
  const InputMap* map = InputMap::get_singleton();
  std::vector<StringName> actions = map->get_actions();
  // An action event names its action, so only that one is tested instead of the whole map.
  if (const auto* named = Object::cast_to<InputEventAction>(&event)) actions = {named->get_action()};
  for (const StringName& action : actions) {
    if (!map->event_is_action(event, action)) continue;
    if (event.is_pressed()) {
      // An action already held, perhaps through another key, is not pressed a second time.
      if (!is_action_pressed(action)) action_press(action);
    } else {
      action_release(action);
    }
  }
}

bool Node::implements_unhandled_input() const {
  return implements(StringName("_unhandled_input"), internal::OVERRIDES_UNHANDLED_INPUT);
}

void Node::run_unhandled_input(const Ref<InputEvent>& event) {
  static const StringName name("_unhandled_input");
  const auto context = [&] { return get_class().str() + "::" + name.str(); };
  const ClassInfo* info = _get_class_info();
  // A handler registered with the class is called in place of the C++ virtual, so only one of them
  // runs.
  if (const VirtualCall* call = info == nullptr ? nullptr : info->find_virtual(name)) {
    const Variant argument(event);
    const Variant* arguments[] = {&argument};
    internal::guarded_call([&] { (*call)(*this, arguments); }, context);
    return;
  }
  internal::guarded_call([&] { _unhandled_input(event); }, context);
}

void Viewport::push_input(const Ref<InputEvent>& event) {
  internal::ensure_main_thread();
  ERR_FAIL_COND_MSG(event.is_null(), "A null input event cannot be pushed.");
  begin_input_event();
  const Ref<InputEvent> held = event;  // the handlers may drop the caller's reference
  // Input is updated first so that handlers asking it for key or action state see this event
  // included.
  Input::get_singleton()->apply_event(*held);
  gui_input_event(held);
  // The GUI has first claim; a handled event never reaches _unhandled_input.
  if (input_handled_) return;
  // Ids are collected up front because handlers may change the tree. Nodes added meanwhile miss
  // this event.
  std::vector<ObjectID> order;
  collect_depth_first(this, order);
  for (auto at = order.rbegin(); at != order.rend() && !input_handled_; ++at) {
    Node* node = Object::cast_to<Node>(ObjectDB::get_instance(*at));
    // An earlier handler may have freed this node or taken it out of the tree.
    if (node == nullptr || !node->is_inside_tree() || !node->is_node_ready()) continue;
    if (node->implements_unhandled_input()) node->run_unhandled_input(held);
  }
}

}  // namespace godot
