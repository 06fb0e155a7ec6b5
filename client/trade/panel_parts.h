// The node pieces the cargo and vendor panels both build: the full-rect
// column, the margin boxes, the title, the separator and the scroll area. Each is made,
// named and configured; the caller gives it children and adds it.
#pragma once

#include <initializer_list>
#include <utility>

#include "engine/gui/containers.h"
#include "engine/gui/label.h"
#include "engine/gui/separator.h"

namespace kest::client::trade {

// Sets each "theme_override_constants/<name>" of `control`.
void set_theme_constants(godot::Control& control, std::initializer_list<std::pair<const char*, int>> constants);

// "RootVBox", anchored full rect.
godot::VBoxContainer* make_root_column();
// A margin box named `name` with margin_left 8, margin_top 6 and
// margin_right 8.
godot::MarginContainer* make_inset_margin(const char* name);
// "Title" showing `text`: bold, size 12, in the panels' title blue.
godot::Label* make_title(const godot::String& text);
// An HSeparator (named when `name` is not null), tinted.
godot::HSeparator* make_separator(const char* name);
// "Scroll": expands vertically, never scrolls sideways.
godot::ScrollContainer* make_scroll();

}  // namespace kest::client::trade
