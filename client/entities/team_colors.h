// The colours of the team codes as the visuals show them: 1, 2 and 3 are the
// teams, 255 no team, anything else the fallback yellow.
#pragma once

#include <cstdint>

#include "engine/variant/color.h"

namespace kest::client {

inline godot::Color team_color(int64_t team) {
  switch (team) {
    case 1: return godot::Color(0.2f, 0.6f, 1.0f, 1.0f);
    case 2: return godot::Color(1.0f, 0.3f, 0.2f, 1.0f);
    case 3: return godot::Color(0.7f, 0.2f, 0.8f, 1.0f);
    case 255: return godot::Color(0.5f, 0.5f, 0.5f, 1.0f);
    default: return godot::Color(1.0f, 1.0f, 0.0f, 1.0f);
  }
}

}  // namespace kest::client
