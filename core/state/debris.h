#pragma once

// The wreck a destroyed ship leaves behind.

#include <cstdint>
#include <string>

namespace kest::core {

struct Debris {
  std::uint64_t id = 0;
  std::uint8_t visual_id = 0;  // sprite variant 0-3
  std::string ship_def_id;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  std::uint64_t created_ms = 0;  // game time of the death

  bool operator==(const Debris&) const = default;
};

}  // namespace kest::core
