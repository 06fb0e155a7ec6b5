// Registers the library's engine classes with ClassDB from the library's own
// list, in its order, for tests and benchmarks that link the client's code
// directly. Classes already registered are left alone, so repeated calls are
// harmless.
#pragma once

#include <string>

#include "client/register_types.h"
#include "engine/object/class_db.h"

namespace kest::testing {

// Empty on success, else the class that could not be registered.
inline std::string register_library_classes() {
  client::ClassList list;
  client::register_library_classes(list);
  for (const client::ClassEntry& entry : list.classes()) {
    if (godot::ClassDB::class_exists(entry.name)) continue;
    entry.register_with_engine();
    if (!godot::ClassDB::class_exists(entry.name)) return "could not register " + entry.name.str();
  }
  return {};
}

}  // namespace kest::testing
