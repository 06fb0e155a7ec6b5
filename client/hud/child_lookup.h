// How widgets and screens find the nodes below them by path (a scene-unique
// "%Name" or a relative path) on every use.
//
// Tolerant: a missing node or one of another class is absent (the step is
// skipped). Required: the same stops the call with a fatal error naming the
// expected class and the path.
#pragma once

#include <string>

#include "client/engine_adapter.h"
#include "client/engine_text.h"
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
    engine_adapter::fatal(to_text(widget.get_class()) + ": expected a " + to_text(T::get_class_static()) + " at \"" +
                          path + "\"");
  }
  return *child;
}

}  // namespace kest::client::hud
