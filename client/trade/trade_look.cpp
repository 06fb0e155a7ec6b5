/*
 * Writes the look of the trade panels into their controls as theme overrides, set by property
 * path. The fonts and the frame texture are fetched by path through the resource loader when they
 * are needed, and one that does not load is passed over, so a control is still usable without it.
 */
#include "client/trade/trade_look.h"

#include "client/hud/theme_overrides.h"
#include "engine/resources/font.h"

namespace kest::client::trade {

namespace {

constexpr const char* BOLD_FONT = "res://resources/fonts/TitilliumWeb-Bold.ttf";
constexpr const char* REGULAR_FONT = "res://resources/fonts/TitilliumWeb-Regular.ttf";
constexpr const char* PANEL_TEXTURE = "res://resources/art/ui/square-panel.svg";

// When the font does not load, the control keeps the font it had, from its theme or from an
// earlier override.
void apply_font(godot::Control& control, const char* path) {
  const godot::Ref<godot::Resource> font = godot::ResourceLoader::get_singleton()->load(path);
  if (font.is_valid()) control.set(FONT_OVERRIDE, font);
}

}  // namespace

void style_label(godot::Label& label, int font_size, const godot::Color& color, bool bold) {
  apply_font(label, bold ? BOLD_FONT : REGULAR_FONT);
  label.set(FONT_SIZE_OVERRIDE, font_size);
  label.set(hud::FONT_COLOR_OVERRIDE, color);
}

godot::Label* styled_label(const char* name, const godot::String& text, int font_size, const godot::Color& color,
                           bool bold) {
  // The label has no parent yet: the caller must add it to a node or free it.
  auto* label = memnew(godot::Label);
  label->set_name(name);
  label->set_text(text);
  style_label(*label, font_size, color, bold);
  return label;
}

void apply_bold_font(godot::Control& control) { apply_font(control, BOLD_FONT); }

// Builds a new style box per call, so changing one control's box leaves the others alone.
godot::Ref<godot::StyleBoxFlat> flat_style(const godot::Color& background, const godot::Color& border, int border_width,
                                           int corner_radius, float content_margin) {
  godot::Ref<godot::StyleBoxFlat> style;
  style.instantiate();
  style->set_bg_color(background);
  style->set_border_color(border);
  style->set_border_width_all(border_width);
  style->set_corner_radius_all(corner_radius);
  style->set_content_margin_all(content_margin);
  return style;
}

void apply_panel_frame(godot::Control& panel) {
  if (const godot::Ref<godot::Texture2D> texture = load_as<godot::Texture2D>(PANEL_TEXTURE); texture.is_valid()) {
    godot::Ref<godot::StyleBoxTexture> style;
    style.instantiate();
    style->set_texture(texture);
    style->set_texture_margin_all(6.0f);
    panel.set(PANEL_STYLE, style);
  }
  // Runs with or without the texture; a self modulate tints the panel's own drawing but not its
  // children.
  panel.set_self_modulate(godot::Color(0.67f, 0.67f, 0.67f, 1.0f));
}

}  // namespace kest::client::trade
