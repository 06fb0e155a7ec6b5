#include "client/ui/ui_controller/screen_controls.h"

#include "client/hud/hud_text.h"

namespace kest::client::ui {

godot::String format_thousands(int64_t value) { return godot::String(hud::grouped_thousands(value)); }

}  // namespace kest::client::ui
