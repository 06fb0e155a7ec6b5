// How the docked screen and its tabs read their toggle-mode buttons: the
// first pressed one of a list is released and acted on; the others wait for
// a later frame.
#pragma once

#include <vector>

#include "client/instance_handle.h"
#include "engine/gui/button.h"

namespace kest::client::ui {

// Whether the button exists and is pressed; a pressed one is released.
inline bool take_press(const InstanceHandle<godot::Button>& handle) {
  godot::Button* button = handle.get_or_null();
  if (button == nullptr || !button->is_pressed()) return false;
  button->set_pressed(false);
  return true;
}

// The first entry whose button exists and is pressed, released; a freed
// button (its panel gone) is passed over. `Entry` holds its button as
// `button`, an InstanceHandle<godot::Button>.
template <class Entry>
const Entry* take_pressed(const std::vector<Entry>& buttons) {
  for (const Entry& entry : buttons) {
    if (take_press(entry.button)) return &entry;
  }
  return nullptr;
}

}  // namespace kest::client::ui
