// How the library's engine classes bind their properties and document
// themselves: one form for every class, through Godot's own ClassDB calls.
//
//   bind_property(get_class_static(), PropertyInfo(Variant::FLOAT, "diagonal"), &T::set_diagonal, &T::get_diagonal);
//   ClassDocumentation T::class_documentation() { return {KEST_CLASS_DOC(T, "One line on what T is.")}; }
#pragma once

#include <string>

#include "client/engine_text.h"
#include "client/entry/class_documentation.h"
#include "engine/object/class_db.h"

namespace kest::client {

// Binds the accessor pair "set_<name>" and "get_<name>" of the property
// `info` (the setter's parameter named `setter_parameter`, by default after
// the property) and adds the property to `class_name`.
template <class Setter, class Getter>
void bind_property(const godot::StringName& class_name, const godot::PropertyInfo& info, Setter setter, Getter getter,
                   const char* setter_parameter = nullptr) {
  const std::string name = to_text(info.name);
  const std::string setter_name = "set_" + name;
  const std::string getter_name = "get_" + name;
  godot::ClassDB::bind_method(
      D_METHOD(setter_name.c_str(), setter_parameter != nullptr ? setter_parameter : name.c_str()), setter);
  godot::ClassDB::bind_method(D_METHOD(getter_name.c_str()), getter);
  godot::ClassDB::add_property(class_name, info, godot::StringName(setter_name.c_str()),
                               godot::StringName(getter_name.c_str()));
}

// A property that scripts reach and scenes do not store (usage 0); with
// `node_class`, one that holds a node of that class.
inline godot::PropertyInfo script_property(godot::Variant::Type type, const char* name,
                                           const char* node_class = nullptr) {
  godot::PropertyInfo info(type, name, godot::PROPERTY_HINT_NONE, godot::String(), godot::PROPERTY_USAGE_NONE);
  if (node_class != nullptr) {
    info.hint = godot::PROPERTY_HINT_NODE_TYPE;
    info.hint_string = godot::String(node_class);
    info.class_name = godot::StringName(node_class);
  }
  return info;
}

}  // namespace kest::client
