// MenuSignalHandler: the main menu's companion node. The main menu screen
// creates it, fills its fields and connects the menu widget's four signals to
// its four handlers, which store the player's choice in the "World" autoload
// and send the account request through the "AuthBridge" autoload. A missing
// autoload skips its step silently.
#pragma once

#include <cstdint>

#include "client/entry/class_documentation.h"
#include "client/instance_handle.h"
#include "engine/gui/control.h"
#include "engine/scene/node.h"
#include "engine/variant/string.h"

namespace kest::client::ui {

// Filled by the main menu screen from the UI controller's settings; not
// visible to scripts.
struct MenuHandlerFields {
  // The main menu widget the handler serves (a Control); none until set.
  InstanceHandle<godot::Control> menu;
  godot::String auth_host;
  int64_t auth_port = 0;
  godot::String game_host;
  int64_t game_port = 0;
  // The zone a guest login joins.
  int64_t zone_id = 200;
};

class MenuSignalHandler : public godot::Node {
  GDCLASS(MenuSignalHandler, godot::Node)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  MenuSignalHandler() = default;

  void _ready() override {}

  MenuHandlerFields& fields() { return fields_; }
  const MenuHandlerFields& fields() const { return fields_; }

  // Bound methods, the targets of the menu widget's signals.
  void _on_login_requested(const godot::String& username, const godot::String& password);
  void _on_signup_requested(const godot::String& username, const godot::String& password, const godot::String& email);
  void _on_zone_join_requested(int64_t zone_number);
  void _on_guest_login_requested();

 protected:
  static void _bind_methods();

 private:
  MenuHandlerFields fields_;
};

}  // namespace kest::client::ui
