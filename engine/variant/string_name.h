// Interned names of methods, signals, properties, actions and nodes. Equal
// names share one entry, so comparing and hashing are pointer operations.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/variant/string.h"

namespace godot {

class StringName {
 public:
  StringName() = default;
  StringName(const char* text) : StringName(std::string_view(text == nullptr ? "" : text)) {}
  StringName(std::string_view text);
  StringName(const std::string& text) : StringName(std::string_view(text)) {}
  StringName(const String& text) : StringName(text.view()) {}

  bool is_empty() const { return entry_ == nullptr; }
  // The text; empty for the empty name.
  const std::string& str() const;
  std::string_view view() const { return str(); }

  friend bool operator==(const StringName& a, const StringName& b) { return a.entry_ == b.entry_; }
  friend bool operator<(const StringName& a, const StringName& b) { return a.str() < b.str(); }
  std::size_t hash() const { return std::hash<const void*>{}(entry_); }

 private:
  const std::string* entry_ = nullptr;
};

}  // namespace godot

template <>
struct std::hash<godot::StringName> {
  std::size_t operator()(const godot::StringName& s) const noexcept { return s.hash(); }
};
