// A number field: a Range (step 1 by default) edited by the user.
#pragma once

#include "engine/gui/range.h"

namespace godot {

class SpinBox : public Range {
  GDCLASS(SpinBox, Range)

 protected:
  static void _bind_methods() {}
};

}  // namespace godot
