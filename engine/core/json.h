// JSON text to Variants: objects become Dictionaries (keys in text order),
// arrays Arrays, every number a float, and true, false and null bool and nil.
#pragma once

#include <cstdint>

#include "engine/object/ref_counted.h"

namespace godot {

class JSON : public RefCounted {
  GDCLASS(JSON, RefCounted)

 public:
  // The value of the text, or nil on a parse error (reported with its line).
  static Variant parse_string(const String& json_string);

  // OK, or ERR_PARSE_ERROR with the line and message kept for inspection.
  Error parse(const String& json_text, bool keep_text = false);
  Variant get_data() const;
  // 1-based; 0 when the last parse succeeded.
  int get_error_line() const;
  String get_error_message() const;

  // Nesting deeper than this is refused as a parse error.
  static constexpr int MAX_DEPTH = 1024;

 protected:
  static void _bind_methods();

 private:
  Variant data_;
  int error_line_ = 0;
  String error_message_;
};

}  // namespace godot
