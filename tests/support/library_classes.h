// Registers the library's engine classes with ClassDB the way its Scene
// level does, for tests and benchmarks that link the client's code directly.
// Classes already registered are left alone, so repeated calls are harmless.
#pragma once

#include <string>

#include "client/entry/class_records.h"
#include "engine/object/class_db.h"

namespace kest::testing {

// Empty on success, else why the records could not be ordered.
inline std::string register_library_classes() {
  const auto order = client::ClassRecords::library().registration_order();
  if (!order) return order.error();
  for (const client::ClassRecord* record : *order) {
    if (!godot::ClassDB::class_exists(godot::StringName(record->name))) record->register_with_engine();
  }
  return {};
}

}  // namespace kest::testing
