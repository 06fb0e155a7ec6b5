// The theme database: the engine's fallback font. Headless it holds a
// placeholder font; tests may replace it, or clear it to test code that must
// cope without one.
#pragma once

#include "engine/resources/font.h"

namespace godot {

class ThemeDB : public Object {
  GDCLASS(ThemeDB, Object)

 public:
  static ThemeDB* get_singleton();

  // Null only when a test cleared it.
  Ref<Font> get_fallback_font() const;
  void set_fallback_font(const Ref<Font>& font);

 protected:
  static void _bind_methods();

 private:
  ThemeDB();
  Ref<Font> fallback_font_;
};

}  // namespace godot
