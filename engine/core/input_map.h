// The project's input actions and the events bound to each.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/input_event.h"

namespace godot {

class InputMap : public Object {
  GDCLASS(InputMap, Object)

 public:
  static InputMap* get_singleton();

  void add_action(const StringName& action);
  void erase_action(const StringName& action);
  bool has_action(const StringName& action) const;
  void action_add_event(const StringName& action, const Ref<InputEvent>& event);
  std::vector<StringName> get_actions() const;
  // The event names the action (an action event) or matches one of its events.
  bool event_is_action(const InputEvent& event, const StringName& action) const;

 protected:
  static void _bind_methods();

 private:
  std::unordered_map<StringName, std::vector<Ref<InputEvent>>> actions_;
};

}  // namespace godot
