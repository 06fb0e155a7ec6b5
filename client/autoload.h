// The game project's autoloads: the children of the scene root that
// project.godot names ("NetworkSocket", "AuthBridge", "GameBridge",
// "ClockSync", "World", "UI"). Screens, widgets and the network nodes find one
// another by name through here; the world instead holds handles to the nodes
// it drives (world/bridge_seams.h).
#pragma once

#include "engine/scene/node.h"

namespace kest::client {

// The root's child named `name`; null when `from` is in no tree or the root
// has no such child.
godot::Node* autoload(const godot::Node& from, const char* name);

// The same as a `T`; null also when the node there is of another class.
template <class T>
T* autoload_as(const godot::Node& from, const char* name) {
  return godot::Object::cast_to<T>(autoload(from, name));
}

}  // namespace kest::client
