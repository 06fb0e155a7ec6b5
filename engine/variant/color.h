// An RGBA colour of 32-bit float components, 0..1.
#pragma once

#include <optional>

#include "engine/variant/string.h"

namespace godot {

struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color(const Color& c, float alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}

  // Hexadecimal "RRGGBB" or "RRGGBBAA" (also "RGB", "RGBA"), with an optional
  // leading "#"; alpha is 1 when absent.
  static std::optional<Color> parse_html(const String& text);
  // The parsed colour, or opaque black with an error line for bad text.
  static Color html(const String& text);
  static bool html_is_valid(const String& text) { return parse_html(text).has_value(); }
  // The parsed colour, or `fallback` for bad text.
  static Color from_string(const String& text, const Color& fallback);
  // "rrggbbaa" (or "rrggbb" without alpha), lower case.
  String to_html(bool with_alpha = true) const;

  Color lerp(const Color& to, float weight) const {
    return Color(r + (to.r - r) * weight, g + (to.g - g) * weight, b + (to.b - b) * weight, a + (to.a - a) * weight);
  }
  constexpr Color operator*(const Color& o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace godot
