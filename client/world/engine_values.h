// Conversions between engine values and the world's plain values, one place
// per direction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/engine_text.h"
#include "engine/variant/packed_arrays.h"
#include "engine/variant/string.h"

namespace kest::client::world {

using kest::client::to_text;

// Ids and indices from scripts are compared bit for bit as unsigned.
inline std::uint64_t as_unsigned(std::int64_t value) { return static_cast<std::uint64_t>(value); }

inline std::vector<std::string> to_texts(const godot::PackedStringArray& values) {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(values.size()));
  for (const godot::String& value : values) texts.push_back(to_text(value));
  return texts;
}

inline godot::PackedStringArray to_packed_strings(const std::vector<std::string>& texts) {
  godot::PackedStringArray values;
  for (const std::string& text : texts) values.push_back(godot::String(text));
  return values;
}

inline godot::PackedInt64Array to_packed_ints(std::vector<std::int64_t> values) {
  return godot::PackedInt64Array(std::move(values));
}

}  // namespace kest::client::world
