// The engine's global functions: printing, warnings and errors, random
// numbers from one global generator, and instance validity.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>

#include "engine/object/object.h"

namespace godot {

// The first argument of push_warning / push_error, carrying the caller's location.
struct LocatedVariant {
  template <class T>
  LocatedVariant(const T& value_, std::source_location where_ = std::source_location::current())
      : value(value_), where(where_) {}
  Variant value;
  std::source_location where;
};

class UtilityFunctions {
 public:
  // The text forms of the arguments, joined, as one plain line.
  template <class... Args>
  static void print(const Variant& first, const Args&... rest) {
    internal::log_line(LogKind::PRINT, join(first, rest...).view());
  }
  template <class... Args>
  static void push_warning(const LocatedVariant& first, const Args&... rest) {
    push(LogKind::WARNING, first, join(first.value, rest...));
  }
  template <class... Args>
  static void push_error(const LocatedVariant& first, const Args&... rest) {
    push(LogKind::ERROR, first, join(first.value, rest...));
  }
  template <class... Args>
  static String str(const Variant& first, const Args&... rest) {
    return join(first, rest...);
  }

  // In [0, 1).
  static double randf();
  static double randf_range(double from, double to);
  // Inclusive of both ends, in either order.
  static int64_t randi_range(int64_t from, int64_t to);
  static int64_t randi();
  static void seed(int64_t seed);
  static void randomize();

  static bool is_instance_valid(const Variant& value) { return godot::is_instance_valid(value); }

 private:
  template <class... Args>
  static String join(const Variant& first, const Args&... rest) {
    String text = first.stringify();
    ((text += Variant(rest).stringify()), ...);
    return text;
  }
  static void push(LogKind kind, const LocatedVariant& first, const String& text);
};

// Shorthands of the same functions.
template <class... Args>
void print(const Variant& first, const Args&... rest) {
  UtilityFunctions::print(first, rest...);
}

}  // namespace godot
