// A control filled with one colour.
#pragma once

#include "engine/gui/control.h"

namespace godot {

class ColorRect : public Control {
  GDCLASS(ColorRect, Control)

 public:
  void set_color(const Color& color);
  Color get_color() const;

 protected:
  static void _bind_methods();

 private:
  Color color_ = Color(1, 1, 1, 1);
};

}  // namespace godot
