// Binds a property of an entity visual with its accessor pair "set_<name>"
// and "get_<name>": script-only (usage 0) unless exported.
#pragma once

#include <string>

#include "engine/object/class_db.h"

namespace kest::client {

template <class Setter, class Getter>
void bind_accessor_property(const char* name, Setter setter, Getter getter, godot::Variant::Type type,
                            uint32_t usage = godot::PROPERTY_USAGE_NONE, const char* node_class = nullptr) {
  godot::PropertyInfo info(type, name);
  info.usage = usage;
  if (node_class != nullptr) {
    info.hint = godot::PROPERTY_HINT_NODE_TYPE;
    info.hint_string = godot::String(node_class);
    info.class_name = godot::StringName(node_class);
  }
  const std::string setter_name = std::string("set_") + name;
  const std::string getter_name = std::string("get_") + name;
  godot::ClassDB::bind_property(info, setter_name.c_str(), setter, getter_name.c_str(), getter);
}

}  // namespace kest::client
