/*
 * Creates the one ThemeDB on first use and hands out its fallback font, which exists from
 * construction on.
 */
#include "engine/resources/theme_db.h"

#include "engine/object/class_db.h"

namespace godot {

ThemeDB::ThemeDB() : fallback_font_(memnew(Font)) {}

ThemeDB* ThemeDB::get_singleton() {
  // Allocated once and never deleted, so the pointer stays valid until the process ends.
  static ThemeDB* theme_db = new ThemeDB();
  return theme_db;
}

Ref<Font> ThemeDB::get_fallback_font() const {
  internal::ensure_main_thread();
  return fallback_font_;
}

void ThemeDB::set_fallback_font(const Ref<Font>& font) {
  internal::ensure_main_thread();
  fallback_font_ = font;
}

void ThemeDB::_bind_methods() { ClassDB::bind_method(D_METHOD("get_fallback_font"), &ThemeDB::get_fallback_font); }

}  // namespace godot
