// Read access to one file: res:// paths from the project's files, absolute
// paths from the real file system. Closed when the last Ref goes.
#pragma once

#include <string>

#include "engine/object/ref_counted.h"

namespace godot {

class FileAccess : public RefCounted {
  GDCLASS(FileAccess, RefCounted)

 public:
  enum ModeFlags { READ = 1 };

  // Null when the file cannot be opened for reading (or `mode` is not READ).
  static Ref<FileAccess> open(const String& path, int64_t mode);
  static bool file_exists(const String& path);

  // The whole file as UTF-8 text, carriage returns kept.
  String get_as_text() const { return String(contents_.c_str()); }
  int64_t get_length() const { return static_cast<int64_t>(contents_.size()); }
  String get_path() const { return path_; }

 protected:
  static void _bind_methods();

 private:
  String path_;
  std::string contents_;
};

}  // namespace godot
