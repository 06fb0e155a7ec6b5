// A font resource: opaque headless, used as the font of draw_string and
// theme overrides; FontFile is the class of loaded .ttf and .otf files.
#pragma once

#include "engine/resources/resource.h"

namespace godot {

class Font : public Resource {
  GDCLASS(Font, Resource)

 protected:
  static void _bind_methods() {}
};

class FontFile : public Font {
  GDCLASS(FontFile, Font)

 protected:
  static void _bind_methods() {}
};

}  // namespace godot
