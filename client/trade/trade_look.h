// The look the trade panels share: their resources loaded by res:// path,
// the label styling of the cargo and vendor panels, flat style boxes and the
// textured panel frame.
#pragma once

#include "engine/gui/control.h"
#include "engine/gui/label.h"
#include "engine/resources/resource_loader.h"
#include "engine/resources/style_box.h"

namespace kest::client::trade {

// The resource at `path` (no type hint, cache reuse) when it is a T, else
// null. A missing file is reported by the loader itself.
template <class T>
godot::Ref<T> load_as(const godot::String& path) {
  const godot::Ref<godot::Resource> loaded = godot::ResourceLoader::get_singleton()->load(path);
  return godot::Ref<T>(godot::Object::cast_to<T>(loaded.ptr()));
}

// The game's bold or regular font (when it loads), the font size and the
// font colour, each as a theme override of `label`.
void style_label(godot::Label& label, int font_size, const godot::Color& color, bool bold);
// A new label named `name` showing `text`, styled as style_label does.
godot::Label* styled_label(const char* name, const godot::String& text, int font_size, const godot::Color& color,
                           bool bold);
// Sets the bold font as the control's font override when it loads.
void apply_bold_font(godot::Control& control);

// Border `border_width` and corner radius `corner_radius` on every side and
// corner, content margin `content_margin` all round.
godot::Ref<godot::StyleBoxFlat> flat_style(const godot::Color& background, const godot::Color& border, int border_width,
                                           int corner_radius, float content_margin);

// The cargo and vendor panels' frame: the square panel texture, when it
// loads, as the panel style (texture margin 6), then the grey self modulate.
void apply_panel_frame(godot::Control& panel);

// Theme overrides by property path (the font colour is hud::FONT_COLOR_OVERRIDE).
inline const godot::StringName PANEL_STYLE("theme_override_styles/panel");
inline const godot::StringName FONT_OVERRIDE("theme_override_fonts/font");
inline const godot::StringName FONT_SIZE_OVERRIDE("theme_override_font_sizes/font_size");

}  // namespace kest::client::trade
