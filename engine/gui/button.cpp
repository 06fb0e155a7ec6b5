/*
 * Stores a button's caption behind the "text" property; assigning an equal string returns early
 * and requests no redraw.
 */
#include "engine/gui/button.h"

namespace godot {

void Button::set_text(const String& text) {
  internal::ensure_main_thread();
  if (text == text_) return;
  text_ = text;
  queue_redraw();
}

String Button::get_text() const {
  internal::ensure_main_thread();
  return text_;
}

void Button::_bind_methods() { BIND_PROPERTY(PropertyInfo(Variant::STRING, "text"), set_text, get_text); }

}  // namespace godot
