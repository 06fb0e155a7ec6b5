// The nodes the docked tabs build in code: the tab's panel under the docked
// screen's container, and the unnamed labels, buttons and rows of its
// content, which is rebuilt from scratch by freeing the old children; and how
// every screen frees the root of what it built.
#pragma once

#include <string>
#include <utility>

#include "engine/object/object_handle.h"
#include "engine/scene/node.h"
#include "engine/variant/vector2.h"

namespace godot {
class Button;
class Control;
class HBoxContainer;
class Label;
class PanelContainer;
}  // namespace godot

namespace kest::client::ui {

// A PanelContainer named `name` at (160, 40) under `container`.
godot::PanelContainer* add_tab_panel(godot::Node& container, const char* name, godot::Vector2 minimum_size);
godot::Label* add_label(godot::Node& parent, const std::string& text, godot::Vector2 minimum_size = {});
// A toggle-mode button, polled by the tab.
godot::Button* add_button(godot::Node& parent, const std::string& text);
godot::HBoxContainer* add_row(godot::Node& parent);
// Queues every child of `parent` for deletion.
void free_children(godot::Node& parent);
// Empties the handle and queues the node it held, with its subtree, for deletion.
template <class T>
void free_held(godot::ObjectHandle<T>& handle) {
  if (T* node = std::exchange(handle, {}).get_or_null()) node->queue_free();
}

}  // namespace kest::client::ui
