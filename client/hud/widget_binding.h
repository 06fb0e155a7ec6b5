// Binding helpers shared by the HUD widgets.
#pragma once

#include "engine/object/class_db.h"

namespace kest::client::hud {

// The theme override through which a label's text colour is set.
inline const godot::StringName FONT_COLOR_OVERRIDE("theme_override_colors/font_color");

// A property whose setter is one of the widget's bound methods (bound
// beforehand in the widget's method order) and whose getter is bound here.
template <class G>
void bind_exported_property(const godot::PropertyInfo& info, const char* setter, const char* getter_name, G getter) {
  godot::ClassDB::bind_method(D_METHOD(getter_name), getter);
  godot::ClassDB::add_property(godot::ClassDB::current_class(), info, godot::StringName(setter),
                               godot::StringName(getter_name));
}

}  // namespace kest::client::hud

// The class documentation of a widget: its one-line description.
#define KEST_CLASS_DOC(m_class, m_text) \
  "<class name=\"" #m_class "\"><brief_description>" m_text "</brief_description></class>"
