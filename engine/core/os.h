// The OS singleton: environment and processor count.
#pragma once

#include <cstdint>

#include "engine/object/object.h"

namespace godot {

class OS : public Object {
  GDCLASS(OS, Object)

 public:
  static OS* get_singleton();

  // Empty when unset.
  String get_environment(const String& name) const;
  bool has_environment(const String& name) const;
  void set_environment(const String& name, const String& value);
  void unset_environment(const String& name);
  int get_processor_count() const;

 protected:
  static void _bind_methods();
};

}  // namespace godot
