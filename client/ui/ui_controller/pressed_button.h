// How the docked screen and its tabs read their toggle-mode buttons: the
// first pressed one of a list is released and acted on; the others wait for
// a later frame.
#pragma once

#include <vector>

#include "engine/gui/button.h"
#include "engine/object/object_handle.h"

namespace kest::client::ui {

// Whether the button exists and is pressed; a pressed one is released.
inline bool take_press(const godot::ObjectHandle<godot::Button>& handle) {
  godot::Button* button = handle.get_or_null();
  if (button == nullptr || !button->is_pressed()) return false;
  button->set_pressed(false);
  return true;
}

// `Entry` holds its button as `button`, an ObjectHandle<godot::Button>.
template <class Entry>
const Entry* take_pressed(const std::vector<Entry>& buttons) {
  for (const Entry& entry : buttons) {
    godot::Button* button = entry.button.get();
    if (!button->is_pressed()) continue;
    button->set_pressed(false);
    return &entry;
  }
  return nullptr;
}

}  // namespace kest::client::ui
