/*
 * Keeps two texts: the property as it was set, and the content shown, which set_text replaces and
 * append_text and clear() then change on their own. Each of these three asks for a redraw when it
 * changes the content. Markup stays in the content and is stripped on request by get_parsed_text.
 */
#include "engine/gui/rich_text_label.h"

namespace godot {

void RichTextLabel::set_text(const String& text) {
  internal::ensure_main_thread();
  if (text == text_) return;
  text_ = text;
  content_ = text.str();
  queue_redraw();
}

String RichTextLabel::get_text() const {
  internal::ensure_main_thread();
  return text_;
}

void RichTextLabel::append_text(const String& bbcode) {
  internal::ensure_main_thread();
  content_ += bbcode.str();
  queue_redraw();
}

void RichTextLabel::clear() {
  internal::ensure_main_thread();
  content_.clear();
  queue_redraw();
}

void RichTextLabel::set_use_bbcode(bool enable) {
  internal::ensure_main_thread();
  use_bbcode_ = enable;
}

bool RichTextLabel::is_using_bbcode() const {
  internal::ensure_main_thread();
  return use_bbcode_;
}

String RichTextLabel::get_parsed_text() const {
  internal::ensure_main_thread();
  // Without BBCode, brackets are ordinary characters, so the content is returned whole.
  if (!use_bbcode_) return String(content_);
  std::string parsed;
  parsed.reserve(content_.size());
  // Each pass consumes one plain character or one whole tag, so "a[b]c[lb]" becomes "ac[".
  for (std::size_t at = 0; at < content_.size();) {
    if (content_[at] != '[') {
      parsed += content_[at++];
      continue;
    }
    const std::size_t close = content_.find(']', at);
    if (close == std::string::npos) {  // an unclosed bracket is text
      parsed += content_.substr(at);
      break;
    }
    // The view leaves out both brackets: for "[lb]" at 0, close is 3 and the length 2. It points
    // into content_, which must not change during the loop.
    const std::string_view tag(content_.data() + at + 1, close - at - 1);
    if (tag == "lb") parsed += '[';
    if (tag == "rb") parsed += ']';
    // Tags other than lb and rb add nothing and are skipped here, known or not.
    at = close + 1;
  }
  return String(parsed);
}

String RichTextLabel::get_displayed_bbcode() const {
  internal::ensure_main_thread();
  return String(content_);
}

void RichTextLabel::_bind_methods() {
  ClassDB::bind_method(D_METHOD("append_text", "bbcode"), &RichTextLabel::append_text);
  ClassDB::bind_method(D_METHOD("clear"), &RichTextLabel::clear);
  ClassDB::bind_method(D_METHOD("get_parsed_text"), &RichTextLabel::get_parsed_text);
  BIND_PROPERTY(PropertyInfo(Variant::STRING, "text"), set_text, get_text);
  BIND_PROPERTY(PropertyInfo(Variant::BOOL, "bbcode_enabled"), set_use_bbcode, is_using_bbcode);
}

}  // namespace godot
