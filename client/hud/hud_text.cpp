/*
 * Plain functions without shared state that turn numbers and foreign text into strings for the
 * HUD's labels. Numbers go through to_chars or snprintf into stack buffers. Trimming decodes UTF-8
 * itself, so that white space beyond ASCII is found and no character is cut in half. table_row
 * escapes nothing, so callers pass foreign text through escape_bbcode first.
 */
#include "client/hud/hud_text.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "core/util/exact_math.h"

namespace kest::client::hud {

namespace {

// The code point starting at `at` and its length in bytes; malformed bytes
// count as one byte that is no white space.
std::pair<char32_t, std::size_t> decode_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // The lead byte's high bits give the length: 0xC2 shifted right by 5 is 0x6, so two bytes. A
  // continuation byte in this place matches no pattern and gives 0.
  const std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
  // A sequence cut off by the end of the text is malformed too. Reporting one byte keeps the
  // callers' loops moving forward.
  if (length == 0 || at + length > text.size()) return {0xFFFD, 1};
  // The mask drops the length bits of the lead byte. For 0xC2 0xA0 it is 0x1F and leaves 2; the
  // loop then gives 2 * 64 + 0x20 = 0xA0, the no-break space.
  char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
    code = (code << 6) | (next & 0x3F);
  }
  return {code, length};
}

bool is_white_space(char32_t code) {
  return (code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85 || code == 0xA0 || code == 0x1680 ||
         (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 || code == 0x202F || code == 0x205F ||
         code == 0x3000;
}

}  // namespace

std::string integer_text(int64_t value) {
  // The longest value, the most negative one, takes 20 characters.
  std::array<char, 24> buffer{};
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), written.ptr);
}

std::string whole_number_text(float value) { return integer_text(core::saturating_cast<int32_t>(value)); }

std::string fixed_point_text(float value, int decimals) {
  // "%.*f" prints the double's exact value rounded to nearest, ties to even.
  std::array<char, 64> buffer{};
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, static_cast<double>(value));
  if (length >= 0 && static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
  // Only a text too long for the stack buffer gets here. The extra byte takes snprintf's
  // terminator and is removed again below.
  std::string large(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(large.data(), large.size(), "%.*f", decimals, static_cast<double>(value));
  large.pop_back();
  return large;
}

std::string grouped_thousands(int64_t value) {
  // The magnitude as unsigned, so the most negative value has one.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::array<char, 24> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
  const std::string_view plain(digits.data(), written.ptr);
  std::string grouped = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in 1234567 before
    // the 2 (six left) and before the 5 (three left). The test on i keeps 123456 from starting
    // with a comma.
    if (i > 0 && (plain.size() - i) % 3 == 0) grouped += ',';
    grouped += plain[i];
  }
  return grouped;
}

// One pass over the input, so the brackets of an inserted "[lb]" are not escaped again.
std::string escape_bbcode(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '[') {
      escaped += "[lb]";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto [code, length] = decode_at(text, begin);
    if (!is_white_space(code)) break;
    begin += length;
  }
  // Scans forward, since the decoder needs lead bytes, and moves `end` only past characters that
  // are not white space. Inner spaces are kept, and a text of nothing but white space gives an
  // empty view.
  std::size_t end = begin;
  for (std::size_t at = begin; at < text.size();) {
    const auto [code, length] = decode_at(text, at);
    at += length;
    if (!is_white_space(code)) end = at;
  }
  return text.substr(begin, end - begin);
}

std::string table_row(const char* color, const char* label, const std::string& value) {
  return std::string("[cell][color=") + color + "]" + label + "[/color][/cell][cell][color=" + color + "]" + value +
         "[/color][/cell]";
}

}  // namespace kest::client::hud
