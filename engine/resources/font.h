// A font resource: opaque headless, used as the font of draw_string and theme overrides.
#pragma once

#include "engine/object/ref_counted.h"

namespace godot {

class Font : public RefCounted {
  GDCLASS(Font, RefCounted)

 protected:
  static void _bind_methods() {}
};

}  // namespace godot
