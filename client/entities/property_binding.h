// Binds a property of an entity visual with its accessor pair "get_<name>"
// and "set_<name>": script-only (usage 0) unless exported.
#pragma once

#include <string>

#include "engine/object/class_db.h"

namespace kest::client {

template <class Setter, class Getter>
void bind_accessor_property(const char* name, Setter setter, Getter getter, godot::Variant::Type type,
                            uint32_t usage = godot::PROPERTY_USAGE_NONE, const char* setter_parameter = nullptr,
                            const char* class_hint = nullptr) {
  using godot::ClassDB;
  const std::string setter_name = std::string("set_") + name;
  const std::string getter_name = std::string("get_") + name;
  ClassDB::bind_method(godot::MethodDefinition(getter_name.c_str()), getter);
  ClassDB::bind_method(
      godot::MethodDefinition(setter_name.c_str(), setter_parameter != nullptr ? setter_parameter : name), setter);
  godot::PropertyInfo info(type, name);
  info.usage = usage;
  if (class_hint != nullptr) {
    info.hint = godot::PROPERTY_HINT_NODE_TYPE;
    info.hint_string = godot::String(class_hint);
    info.class_name = godot::StringName(class_hint);
  }
  ClassDB::add_property(ClassDB::current_class(), info, godot::StringName(setter_name.c_str()),
                        godot::StringName(getter_name.c_str()));
}

}  // namespace kest::client
