/*
 * Keeps the text, the edit mode and an all-or-nothing selection of a one-line field. Edit mode
 * starts in edit(), which needs the focus, and ends in unedit(), to which Enter, Escape and a lost
 * focus all lead. Typing and Enter do nothing outside edit mode. The signals text_changed and
 * editing_toggled go out after the state has changed, so a handler reads the new values.
 */
#include "engine/gui/line_edit.h"

namespace godot {

LineEdit::LineEdit() { set_focus_mode(FOCUS_ALL); }

void LineEdit::set_text(const String& text) {
  internal::ensure_main_thread();
  text_ = text;
  // The selection covered the old text, so it goes; the edit mode stays as it was.
  selected_ = false;
}

String LineEdit::get_text() const {
  internal::ensure_main_thread();
  return text_;
}

void LineEdit::edit() {
  internal::ensure_main_thread();
  if (editing_) return;
  if (!has_focus()) {
    grab_focus();
    if (!has_focus()) return;  // could not take the focus (reported)
  }
  editing_ = true;
  emit_signal("editing_toggled", true);
}

void LineEdit::unedit() {
  internal::ensure_main_thread();
  // This guard lets several paths call unedit() freely: editing_toggled(false) goes out once for
  // each time edit mode was entered.
  if (!editing_) return;
  editing_ = false;
  emit_signal("editing_toggled", false);
}

bool LineEdit::is_editing() const {
  internal::ensure_main_thread();
  return editing_;
}

void LineEdit::select_all() {
  internal::ensure_main_thread();
  // Empty text cannot be selected, so has_selection() stays false for it.
  selected_ = !text_.is_empty();
}

void LineEdit::deselect() {
  internal::ensure_main_thread();
  selected_ = false;
}

bool LineEdit::has_selection() const {
  internal::ensure_main_thread();
  return selected_;
}

void LineEdit::type_text(const String& typed) {
  internal::ensure_main_thread();
  if (!editing_) return;
  // With "abc" in the field, typing "x" gives "x" when selected and "abcx" when not.
  text_ = selected_ ? typed : text_ + typed;
  selected_ = false;
  emit_signal("text_changed", text_);
}

void LineEdit::press_enter() {
  internal::ensure_main_thread();
  if (!editing_) return;
  // Submitted while still editing, so a handler sees is_editing() as true. If the handler itself
  // calls unedit(), the call below does nothing.
  emit_signal("text_submitted", text_);
  unedit();
}

void LineEdit::set_secret(bool enabled) {
  internal::ensure_main_thread();
  secret_ = enabled;
}

bool LineEdit::is_secret() const {
  internal::ensure_main_thread();
  return secret_;
}

void LineEdit::press_escape() {
  internal::ensure_main_thread();
  unedit();
}

void LineEdit::_focus_changed(bool has_focus) {
  if (!has_focus) unedit();
}

void LineEdit::_bind_methods() {
  ClassDB::bind_method(D_METHOD("edit"), &LineEdit::edit);
  ClassDB::bind_method(D_METHOD("unedit"), &LineEdit::unedit);
  ClassDB::bind_method(D_METHOD("is_editing"), &LineEdit::is_editing);
  ClassDB::bind_method(D_METHOD("select_all"), &LineEdit::select_all);
  ClassDB::bind_method(D_METHOD("deselect"), &LineEdit::deselect);
  BIND_PROPERTY(PropertyInfo(Variant::STRING, "text"), set_text, get_text);
  BIND_PROPERTY(PropertyInfo(Variant::BOOL, "secret"), set_secret, is_secret);
  ADD_SIGNAL(MethodInfo("text_changed", PropertyInfo(Variant::STRING, "new_text")));
  ADD_SIGNAL(MethodInfo("text_submitted", PropertyInfo(Variant::STRING, "new_text")));
  ADD_SIGNAL(MethodInfo("editing_toggled", PropertyInfo(Variant::BOOL, "toggled_on")));
}

}  // namespace godot
