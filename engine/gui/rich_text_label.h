// Text with BBCode markup. Headless the markup is kept as written, not
// rendered: the `text` property, the content shown (text plus whatever was
// appended) and that content without its tags are each readable.
//
// As in the engine, append_text adds to the content without changing `text`,
// clear() empties the content without changing `text`, and setting `text` to
// the value it already holds leaves the content as it is.
#pragma once

#include "engine/gui/control.h"

namespace godot {

class RichTextLabel : public Control {
  GDCLASS(RichTextLabel, Control)

 public:
  void set_text(const String& text);
  String get_text() const;
  void append_text(const String& bbcode);
  void clear();
  void set_use_bbcode(bool enable);
  bool is_using_bbcode() const;

  // The content without markup: tags dropped, "[lb]" and "[rb]" as brackets.
  String get_parsed_text() const;
  // Headless: the content shown, with its markup.
  String get_displayed_bbcode() const;

 protected:
  static void _bind_methods();

 private:
  String text_;
  std::string content_;
  bool use_bbcode_ = false;
};

}  // namespace godot
