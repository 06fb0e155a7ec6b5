// Listing of one directory: res:// paths from the project's files, absolute
// paths from the real file system.
#pragma once

#include "engine/object/ref_counted.h"
#include "engine/variant/packed_arrays.h"

namespace godot {

class DirAccess : public RefCounted {
  GDCLASS(DirAccess, RefCounted)

 public:
  // Null when the directory does not exist.
  static Ref<DirAccess> open(const String& path);
  static bool dir_exists_absolute(const String& path);

  // File names only (no directories), sorted by name.
  PackedStringArray get_files() const;
  String get_current_dir() const { return path_; }

 protected:
  static void _bind_methods();

 private:
  String path_;
};

}  // namespace godot
