// Registers the GUI classes with ClassDB (called with the engine's own classes).
#pragma once

namespace godot::internal {
void register_gui_classes();
}  // namespace godot::internal
