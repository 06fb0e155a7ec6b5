/*
 * Keeps a font colour and size behind accessors that check for the main thread, and offers both to
 * the class registry as properties. The setters just assign: they emit no signal and tell no
 * label, and a size is stored as given.
 */
#include "engine/gui/label_settings.h"

#include "engine/object/class_db.h"

namespace godot {

void LabelSettings::set_font_color(const Color& color) {
  internal::ensure_main_thread();
  font_color_ = color;
}

Color LabelSettings::get_font_color() const {
  internal::ensure_main_thread();
  return font_color_;
}

void LabelSettings::set_font_size(int size) {
  internal::ensure_main_thread();
  font_size_ = size;
}

int LabelSettings::get_font_size() const {
  internal::ensure_main_thread();
  return font_size_;
}

// The parameter is unnamed because its value changes nothing here. The fields are copied one by
// one, so a field added to the class must be added here too, or copies silently get its default.
Ref<LabelSettings> LabelSettings::duplicate(bool) const {
  internal::ensure_main_thread();
  Ref<LabelSettings> copy(memnew(LabelSettings));
  copy->font_color_ = font_color_;
  copy->font_size_ = font_size_;
  return copy;
}

void LabelSettings::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set_font_color", "color"), &LabelSettings::set_font_color);
  ClassDB::bind_method(D_METHOD("get_font_color"), &LabelSettings::get_font_color);
  ClassDB::bind_method(D_METHOD("set_font_size", "size"), &LabelSettings::set_font_size);
  ClassDB::bind_method(D_METHOD("get_font_size"), &LabelSettings::get_font_size);
  ClassDB::bind_method(D_METHOD("duplicate", "subresources"), &LabelSettings::duplicate, DEFVAL(false));
  // Properties come after the methods they name, since ClassDB::add_property refuses an accessor
  // that is not bound yet.
  ADD_PROPERTY(PropertyInfo(Variant::COLOR, "font_color"), "set_font_color", "get_font_color");
  ADD_PROPERTY(PropertyInfo(Variant::INT, "font_size"), "set_font_size", "get_font_size");
}

}  // namespace godot
