// The controls that screens and docked tabs build in code, and how they write
// money: buttons in toggle mode, which a screen polls every frame
// (BaseButton::is_pressed, then set_pressed(false) before it acts), and
// amounts grouped in thousands.
#pragma once

#include <cstdint>

#include "engine/variant/string.h"

namespace godot {
class Button;
}

namespace kest::client::ui {

// A new toggle-mode Button with that text, not added anywhere.
godot::Button* make_toggle_button(const godot::String& text);
// A new toggle-mode Button with that text and node name, not added anywhere.
godot::Button* make_button(const godot::String& text, const godot::String& name);
// `value` in decimal with a comma between groups of three digits and a
// leading "-" when negative (1234567 gives "1,234,567"); the HUD's grouping.
godot::String format_thousands(int64_t value);

}  // namespace kest::client::ui
