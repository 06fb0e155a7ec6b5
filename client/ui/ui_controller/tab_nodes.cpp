/*
 * Makes a node, sets it up and adds it to its parent in one call, so the tree owns the node and
 * the returned pointer serves only for further setup or for filling a handle.
 */
#include "client/ui/ui_controller/tab_nodes.h"

#include "client/ui/ui_controller/screen_controls.h"
#include "engine/gui/button.h"
#include "engine/gui/containers.h"
#include "engine/gui/label.h"

namespace kest::client::ui {

namespace {

const godot::Vector2 kTabPanelPosition{160.0f, 40.0f};

}  // namespace

godot::PanelContainer* add_tab_panel(godot::Node& container, const char* name, godot::Vector2 minimum_size) {
  auto* panel = memnew(godot::PanelContainer);
  panel->set_name(name);
  panel->set_position(kTabPanelPosition);
  panel->set_custom_minimum_size(minimum_size);
  container.add_child(panel);
  return panel;
}

godot::Label* add_label(godot::Node& parent, const std::string& text, godot::Vector2 minimum_size) {
  auto* label = memnew(godot::Label);
  label->set_text(godot::String(text));
  label->set_custom_minimum_size(minimum_size);
  parent.add_child(label);
  return label;
}

godot::Button* add_button(godot::Node& parent, const std::string& text) {
  godot::Button* button = make_toggle_button(godot::String(text));
  parent.add_child(button);
  return button;
}

godot::HBoxContainer* add_row(godot::Node& parent) {
  auto* row = memnew(godot::HBoxContainer);
  parent.add_child(row);
  return row;
}

void free_children(godot::Node& parent) {
  // Deletion is deferred, so the child count does not change during the loop and no index is
  // skipped. Until it happens, the old children stand beside those added in the same frame.
  for (int64_t i = 0; i < parent.get_child_count(); ++i) parent.get_child(i)->queue_free();
}

}  // namespace kest::client::ui
