// UTF-8 text, the engine's String value.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace godot {

// Declared only, because string_name.h includes this header and needs the full String.
class StringName;

// The bytes of a String as UTF-8, with a terminating zero.
class CharString {
 public:
  explicit CharString(std::string bytes) : bytes_(std::move(bytes)) {}
  // The pointer belongs to this CharString, so keep the object alive while using it; a temporary
  // lasts until the end of its full expression.
  const char* get_data() const { return bytes_.c_str(); }
  int64_t length() const { return static_cast<int64_t>(bytes_.size()); }

 private:
  std::string bytes_;
};

class String {
 public:
  String() = default;
  // Null gives empty text, since std::string cannot be built from a null pointer.
  String(const char* utf8) : text_(utf8 == nullptr ? "" : utf8) {}
  String(std::string utf8) : text_(std::move(utf8)) {}
  String(std::string_view utf8) : text_(utf8) {}
  String(const StringName& name);

  // Code points, counting each malformed byte as one.
  int64_t length() const;
  bool is_empty() const { return text_.empty(); }

  CharString utf8() const { return CharString(text_); }
  static String utf8(const char* bytes, int64_t length = -1);
  const std::string& str() const { return text_; }
  std::string_view view() const { return text_; }
  // Borrowed from this String: a change to the text or its destruction can leave the pointer
  // dangling.
  const char* c_str() const { return text_.c_str(); }

  bool begins_with(const String& prefix) const { return text_.starts_with(prefix.text_); }
  bool ends_with(const String& suffix) const { return text_.ends_with(suffix.text_); }
  // Matches bytes with no case folding; an empty part is found in every text.
  bool contains(const String& part) const { return text_.find(part.text_) != std::string::npos; }

  static String num_int64(int64_t value);
  static String num_uint64(uint64_t value);

  String& operator+=(const String& other) {
    text_ += other.text_;
    return *this;
  }
  // Unlike the constructor, this needs a non-null pointer.
  String& operator+=(const char* other) {
    text_ += other;
    return *this;
  }
  // Taking the left side by value lets a chain of additions reuse the buffer of the temporary.
  friend String operator+(String a, const String& b) {
    a += b;
    return a;
  }
  friend String operator+(String a, const char* b) {
    a += b;
    return a;
  }
  friend String operator+(const char* a, const String& b) { return String(a) + b; }

  friend bool operator==(const String& a, const String& b) { return a.text_ == b.text_; }
  friend bool operator==(const String& a, const char* b) { return a.text_ == b; }
  // Orders by unsigned byte value, which for valid UTF-8 is also code point order, not a
  // language's alphabetical order.
  friend std::strong_ordering operator<=>(const String& a, const String& b) { return a.text_ <=> b.text_; }

  // The standard gives std::string and std::string_view of equal text the same hash, and Variant
  // relies on that to match String with StringName keys.
  std::size_t hash() const { return std::hash<std::string>{}(text_); }

 private:
  std::string text_;
};

}  // namespace godot

template <>
struct std::hash<godot::String> {
  std::size_t operator()(const godot::String& s) const noexcept { return s.hash(); }
};
