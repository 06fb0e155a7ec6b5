// A button with a text caption.
#pragma once

#include "engine/gui/base_button.h"

namespace godot {

class Button : public BaseButton {
  GDCLASS(Button, BaseButton)

 public:
  void set_text(const String& text);
  String get_text() const;

 protected:
  static void _bind_methods();

 private:
  String text_;
};

}  // namespace godot
