// A one-line text field with focus and an edit mode.
//
// Signals: "text_changed"(String) on every user edit (not on set_text),
// "text_submitted"(String) on Enter, followed by leaving edit mode, and
// "editing_toggled"(bool) on entering and leaving edit mode (also when the
// focus is lost). Headless, tests act as the user with type_text,
// press_enter and press_escape.
#pragma once

#include "engine/gui/control.h"

namespace godot {

class LineEdit : public Control {
  GDCLASS(LineEdit, Control)

 public:
  LineEdit();

  void set_text(const String& text);
  String get_text() const;
  // Enters edit mode, taking the focus first when needed (in the tree only).
  void edit();
  void unedit();
  bool is_editing() const;
  void select_all();
  void deselect();
  bool has_selection() const;
  // A secret field shows its text masked (headless: only the flag is kept).
  void set_secret(bool enabled);
  bool is_secret() const;

  // Headless user actions, each only while editing: typing appends at the
  // end (replacing a selection), Enter submits, Escape leaves edit mode.
  void type_text(const String& typed);
  void press_enter();
  void press_escape();

 protected:
  static void _bind_methods();
  void _focus_changed(bool has_focus) override;

 private:
  String text_;
  bool editing_ = false;
  bool selected_ = false;
  bool secret_ = false;
};

}  // namespace godot
