/*
 * Builds UTF-8 text from names, raw bytes and integers, and counts its code points. The results
 * own their bytes in a std::string.
 */
#include "engine/variant/string.h"

#include <charconv>
#include <cstring>

#include "engine/variant/string_name.h"

namespace godot {

String::String(const StringName& name) : text_(name.str()) {}

// Walks the whole text on each call. "é" is the bytes C3 A9: C3 counts, A9 is a continuation byte,
// so the answer is 1.
int64_t String::length() const {
  int64_t count = 0;
  for (const char c : text_) {
    // Every byte that is not a UTF-8 continuation byte starts a code point.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// A negative length means the bytes end at a zero; an explicit length keeps zeros inside the text.
String String::utf8(const char* bytes, int64_t length) {
  if (bytes == nullptr) return String();
  const std::size_t size = length < 0 ? std::strlen(bytes) : static_cast<std::size_t>(length);
  return String(std::string(bytes, size));
}

String String::num_int64(int64_t value) {
  // The longest int64_t takes 20 characters, sign included. to_chars writes no terminating zero,
  // so result.ptr marks the end.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return String(std::string(buffer, result.ptr));
}

String String::num_uint64(uint64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return String(std::string(buffer, result.ptr));
}

}  // namespace godot
