/*
 * Converts colours to and from hexadecimal text. parse_html does the reading and reports bad text
 * as an empty optional; html and from_string build on it and differ in what they return then.
 * to_html writes two digits per component, so a colour that went through text is rounded to steps
 * of 1/255.
 */
#include "engine/variant/color.h"

#include <string>

#include "engine/core/logging.h"

namespace godot {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of `digits` hexadecimal digits at `at`, scaled to 0..1; -1 when malformed.
float channel(std::string_view text, std::size_t at, std::size_t digits) {
  // The caller must make sure that `digits` characters exist from `at` on; parse_html does so by
  // fixing the length first. One digit is doubled as in "f" for "ff": 8 gives 8 * 17 = 136, the
  // same as "88".
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const int d = hex_digit(text[at + i]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return digits == 1 ? static_cast<float>(value * 17) / 255.0f : static_cast<float>(value) / 255.0f;
}

}  // namespace

std::optional<Color> Color::parse_html(const String& text) {
  std::string_view hex = text.view();
  if (hex.starts_with('#')) hex.remove_prefix(1);
  std::size_t digits = 0;
  bool alpha = false;
  // The length alone decides the form, counted after the "#" is removed; other lengths, including
  // empty text, are rejected.
  switch (hex.size()) {
    case 3: digits = 1; break;
    case 4:
      digits = 1;
      alpha = true;
      break;
    case 6: digits = 2; break;
    case 8:
      digits = 2;
      alpha = true;
      break;
    default: return std::nullopt;
  }
  Color color;
  float* components[] = {&color.r, &color.g, &color.b, &color.a};
  // Without alpha digits the loop stops before `a`, which keeps its default of 1.
  const std::size_t count = alpha ? 4 : 3;
  for (std::size_t i = 0; i < count; ++i) {
    const float value = channel(hex, i * digits, digits);
    if (value < 0) return std::nullopt;
    *components[i] = value;
  }
  return color;
}

Color Color::html(const String& text) {
  if (auto color = parse_html(text)) return *color;
  internal::log_line(LogKind::ERROR, "Invalid color code: " + text.str(), __FUNCTION__, __FILE__, __LINE__);
  return Color();
}

Color Color::from_string(const String& text, const Color& fallback) { return parse_html(text).value_or(fallback); }

String Color::to_html(bool with_alpha) const {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  const float components[] = {r, g, b, a};
  for (int i = 0; i < (with_alpha ? 4 : 3); ++i) {
    // Clamping keeps the value within 0..255, so both digit lookups stay inside the table. Adding
    // 0.5 rounds to nearest: 0.5 gives 128, written as "80".
    const float clamped = components[i] < 0 ? 0 : (components[i] > 1 ? 1 : components[i]);
    const int value = static_cast<int>(clamped * 255.0f + 0.5f);
    text += digits[value >> 4];
    text += digits[value & 15];
  }
  return String(std::move(text));
}

}  // namespace godot
