/*
 * Builds each named button on top of the plain toggle-mode one, so that a press stays set until
 * the polling screen clears it, and leaves the grouping of digits to the HUD.
 */
#include "client/ui/ui_controller/screen_controls.h"

#include "client/hud/hud_text.h"
#include "engine/gui/button.h"

namespace kest::client::ui {

godot::Button* make_toggle_button(const godot::String& text) {
  auto* button = memnew(godot::Button);
  button->set_text(text);
  button->set_toggle_mode(true);
  return button;
}

godot::Button* make_button(const godot::String& text, const godot::String& name) {
  godot::Button* button = make_toggle_button(text);
  button->set_name(name);
  return button;
}

godot::String format_thousands(int64_t value) { return godot::String(hud::grouped_thousands(value)); }

}  // namespace kest::client::ui
