// A line or block of plain text with alignment and optional shared settings.
#pragma once

#include "engine/gui/control.h"
#include "engine/gui/label_settings.h"

namespace godot {

// Label stores its alignment as a plain int, so these explicit numbers are what callers pass and
// read back; renumbering one changes what an integer already set elsewhere means.
enum VerticalAlignment {
  VERTICAL_ALIGNMENT_TOP = 0,
  VERTICAL_ALIGNMENT_CENTER = 1,
  VERTICAL_ALIGNMENT_BOTTOM = 2,
  VERTICAL_ALIGNMENT_FILL = 3,
};

class Label : public Control {
  GDCLASS(Label, Control)

 public:
  Label();

  void set_text(const String& text);
  String get_text() const;
  void set_horizontal_alignment(int alignment);
  int get_horizontal_alignment() const;
  void set_vertical_alignment(int alignment);
  int get_vertical_alignment() const;
  // Null clears them.
  void set_label_settings(const Ref<LabelSettings>& settings);
  Ref<LabelSettings> get_label_settings() const;

 protected:
  static void _bind_methods();

 private:
  String text_;
  // A counted reference, so several labels can hold the same object and then read the same colour
  // and size.
  Ref<LabelSettings> settings_;
  int horizontal_alignment_ = HORIZONTAL_ALIGNMENT_LEFT;
  int vertical_alignment_ = VERTICAL_ALIGNMENT_TOP;
};

}  // namespace godot
