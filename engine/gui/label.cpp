/*
 * Holds a label's text, its two alignments and an optional settings resource, and publishes them
 * to ClassDB as properties. The accessors check for the main thread before touching a field.
 * Nothing is drawn or measured here: changing the text or the settings only queues a redraw.
 */
#include "engine/gui/label.h"

#include <string>

namespace godot {

// Control starts with MOUSE_FILTER_STOP; a label replaces that at construction, and a later
// set_mouse_filter call can still change it.
Label::Label() { set_mouse_filter(MOUSE_FILTER_IGNORE); }

void Label::set_text(const String& text) {
  internal::ensure_main_thread();
  // Assigning the text already shown ends here, so code that sets it every frame pays for a
  // comparison and not for a redraw.
  if (text == text_) return;
  text_ = text;
  queue_redraw();
}

String Label::get_text() const {
  internal::ensure_main_thread();
  return text_;
}

void Label::set_horizontal_alignment(int alignment) {
  internal::ensure_main_thread();
  // The parameter is a plain int, so any number can arrive. The check accepts the range from LEFT
  // to FILL, both included, and a value outside it leaves the previous alignment in place.
  ERR_FAIL_COND_MSG(alignment < HORIZONTAL_ALIGNMENT_LEFT || alignment > HORIZONTAL_ALIGNMENT_FILL,
                    "Unknown horizontal alignment " + std::to_string(alignment) + ".");
  horizontal_alignment_ = alignment;
}

int Label::get_horizontal_alignment() const {
  internal::ensure_main_thread();
  return horizontal_alignment_;
}

void Label::set_vertical_alignment(int alignment) {
  internal::ensure_main_thread();
  ERR_FAIL_COND_MSG(alignment < VERTICAL_ALIGNMENT_TOP || alignment > VERTICAL_ALIGNMENT_FILL,
                    "Unknown vertical alignment " + std::to_string(alignment) + ".");
  vertical_alignment_ = alignment;
}

int Label::get_vertical_alignment() const {
  internal::ensure_main_thread();
  return vertical_alignment_;
}

void Label::set_label_settings(const Ref<LabelSettings>& settings) {
  internal::ensure_main_thread();
  // Null is stored like any other value and leaves the label without settings. There is no
  // equality check, so assigning the same resource again also queues a redraw.
  settings_ = settings;
  queue_redraw();
}

Ref<LabelSettings> Label::get_label_settings() const {
  internal::ensure_main_thread();
  return settings_;
}

void Label::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set_text", "text"), &Label::set_text);
  ClassDB::bind_method(D_METHOD("get_text"), &Label::get_text);
  ClassDB::bind_method(D_METHOD("set_horizontal_alignment", "alignment"), &Label::set_horizontal_alignment);
  ClassDB::bind_method(D_METHOD("get_horizontal_alignment"), &Label::get_horizontal_alignment);
  ClassDB::bind_method(D_METHOD("set_vertical_alignment", "alignment"), &Label::set_vertical_alignment);
  ClassDB::bind_method(D_METHOD("get_vertical_alignment"), &Label::get_vertical_alignment);
  ClassDB::bind_method(D_METHOD("set_label_settings", "settings"), &Label::set_label_settings);
  ClassDB::bind_method(D_METHOD("get_label_settings"), &Label::get_label_settings);
  // The setter and getter are given by name, so these strings must match the methods bound above;
  // renaming one means changing both places.
  ADD_PROPERTY(PropertyInfo(Variant::STRING, "text"), "set_text", "get_text");
  ADD_PROPERTY(PropertyInfo(Variant::INT, "horizontal_alignment"), "set_horizontal_alignment",
               "get_horizontal_alignment");
  ADD_PROPERTY(PropertyInfo(Variant::INT, "vertical_alignment"), "set_vertical_alignment", "get_vertical_alignment");
  ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "label_settings", PROPERTY_HINT_RESOURCE_TYPE, "LabelSettings"),
               "set_label_settings", "get_label_settings");
}

}  // namespace godot
