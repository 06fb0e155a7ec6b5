/*
 * Builds preconfigured nodes with memnew and returns them without a parent, so each belongs to the
 * caller until it is added to another node.
 */
#include "client/trade/panel_parts.h"

#include "client/trade/trade_look.h"

namespace kest::client::trade {

// Constants that are not listed keep the value the theme gives them.
void set_theme_constants(godot::Control& control, std::initializer_list<std::pair<const char*, int>> constants) {
  for (const auto& [name, value] : constants) control.set(godot::String("theme_override_constants/") + name, value);
}

godot::VBoxContainer* make_root_column() {
  auto* column = memnew(godot::VBoxContainer);
  column->set_name("RootVBox");
  column->set_anchors_preset(godot::Control::PRESET_FULL_RECT);
  return column;
}

godot::MarginContainer* make_inset_margin(const char* name) {
  auto* margin = memnew(godot::MarginContainer);
  margin->set_name(name);
  // The bottom is left out on purpose of the list's contract, so it stays with the theme's own
  // margin.
  set_theme_constants(*margin, {{"margin_left", 8}, {"margin_top", 6}, {"margin_right", 8}});
  return margin;
}

godot::Label* make_title(const godot::String& text) {
  return styled_label("Title", text, 12, godot::Color(0.0f, 0.667f, 1.0f, 1.0f), /*bold=*/true);
}

godot::HSeparator* make_separator(const char* name) {
  auto* separator = memnew(godot::HSeparator);
  if (name != nullptr) separator->set_name(name);
  // Modulate multiplies the colours the theme draws, so this dims and tints the line without
  // replacing its style.
  separator->set_modulate(godot::Color(0.3f, 0.4f, 0.5f, 0.6f));
  return separator;
}

godot::ScrollContainer* make_scroll() {
  auto* scroll = memnew(godot::ScrollContainer);
  scroll->set_name("Scroll");
  scroll->set_v_size_flags(godot::Control::SIZE_EXPAND_FILL);
  // With sideways scrolling off, the content's minimum width becomes part of the scroll area's own
  // minimum width.
  scroll->set_horizontal_scroll_mode(godot::ScrollContainer::SCROLL_MODE_DISABLED);
  return scroll;
}

}  // namespace kest::client::trade
