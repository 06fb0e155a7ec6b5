// Horizontal and vertical separator lines between controls.
#pragma once

#include "engine/gui/control.h"

namespace godot {

class Separator : public Control {
  GDCLASS(Separator, Control)

 protected:
  static void _bind_methods() {}
};

class HSeparator : public Separator {
  GDCLASS(HSeparator, Separator)

 protected:
  static void _bind_methods() {}
};

class VSeparator : public Separator {
  GDCLASS(VSeparator, Separator)

 protected:
  static void _bind_methods() {}
};

}  // namespace godot
