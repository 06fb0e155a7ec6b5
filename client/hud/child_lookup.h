// How widgets find their child nodes by scene-unique name on every use.
//
// Tolerant: a missing node or one of another class is absent (the step is
// skipped). Required: the same stops the call with a fatal error naming the
// expected class and the path.
#pragma once

#include <string>

#include "engine/core/error_macros.h"
#include "engine/scene/node.h"

namespace kest::client::hud {

template <class T>
T* find_child(const godot::Node& widget, const char* path) {
  return godot::Object::cast_to<T>(widget.get_node_or_null(godot::NodePath(path)));
}

template <class T>
T& require_child(const godot::Node& widget, const char* path) {
  T* child = find_child<T>(widget, path);
  if (child == nullptr) {
    godot::fatal(widget.get_class().str() + ": expected a " + T::get_class_static().str() + " at \"" + path + "\"");
  }
  return *child;
}

}  // namespace kest::client::hud
