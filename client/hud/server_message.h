// A full-screen control showing one server message: title, body text in a
// message panel styled by severity, and a footer with version and copyright.
#pragma once

#include <cstdint>

#include "client/entry/class_documentation.h"
#include "engine/gui/control.h"

namespace kest::client::hud {

class KestServerMessage : public godot::Control {
  GDCLASS(KestServerMessage, godot::Control)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  // Title and text are shown literally (escaped); the severity styles the panel.
  void set_message(const godot::String& title, const godot::String& message, int32_t severity);
  void set_menu_data(const godot::String& version, const godot::String& copyright);

  void _ready() override {}

 protected:
  static void _bind_methods();
};

}  // namespace kest::client::hud
