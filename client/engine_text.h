// Engine text as the library's plain UTF-8 strings, through Godot's own
// `utf8()`.
#pragma once

#include <string>

#include "engine/variant/string.h"
#include "engine/variant/string_name.h"

namespace kest::client {

inline std::string to_text(const godot::String& value) {
  const godot::CharString bytes = value.utf8();
  return std::string(bytes.get_data(), static_cast<std::size_t>(bytes.length()));
}

inline std::string to_text(const godot::StringName& value) { return to_text(godot::String(value)); }

}  // namespace kest::client
