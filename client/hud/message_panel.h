// A panel container whose frame follows the kind of message it holds:
// plain message, notice, warning or error.
#pragma once

#include <cstdint>

#include "client/entry/class_documentation.h"
#include "engine/gui/containers.h"

namespace kest::client::hud {

// The style resource of a message type: 0, 1 and 2 their own, anything else the error style.
const char* message_style_path(int32_t message_type);

class KestMessagePanel : public godot::PanelContainer {
  GDCLASS(KestMessagePanel, godot::PanelContainer)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void set_message_type(int32_t value);
  int32_t get_message_type() const { return message_type_; }
  // A style that does not load leaves the current one; one that is not a
  // StyleBoxTexture is a broken contract (fatal error).
  void apply_style();

  void _ready() override;

 protected:
  static void _bind_methods();

 private:
  int32_t message_type_ = 0;
};

}  // namespace kest::client::hud
