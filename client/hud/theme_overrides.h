// The theme override paths the HUD widgets set on their labels.
#pragma once

#include "engine/variant/string_name.h"

namespace kest::client::hud {

// The theme override through which a label's text colour is set.
inline const godot::StringName FONT_COLOR_OVERRIDE("theme_override_colors/font_color");

}  // namespace kest::client::hud
