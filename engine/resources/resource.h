// A resource: a reference-counted object with the path it was loaded from.
#pragma once

#include "engine/object/ref_counted.h"

namespace godot {

class Resource : public RefCounted {
  GDCLASS(Resource, RefCounted)

 public:
  // Set by the loader.
  void set_path(const String& path) { path_ = path; }
  String get_path() const { return path_; }

  // A new resource of the same class with the same stored property values.
  // Resources held in those properties are shared unless `subresources`.
  Ref<Resource> duplicate(bool subresources = false) const;

 protected:
  static void _bind_methods();

 private:
  String path_;
};

}  // namespace godot
