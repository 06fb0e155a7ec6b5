// The label text colour as the client's widgets and screens override it:
// by theme item name through add_theme_color_override, or by property path
// through set().
#pragma once

#include "engine/variant/string_name.h"

namespace kest::client::hud {

// The theme colour a label draws its text in.
inline const godot::StringName FONT_COLOR("font_color");
// The same colour's override as a property path.
inline const godot::StringName FONT_COLOR_OVERRIDE("theme_override_colors/font_color");

}  // namespace kest::client::hud
