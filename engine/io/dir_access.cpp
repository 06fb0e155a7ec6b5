#include "engine/io/dir_access.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/project_files.h"
#include "engine/object/class_db.h"

namespace godot {

namespace {

std::vector<std::string> real_files_in(std::string_view path) {
  std::vector<std::string> names;
  std::error_code error;
  // With an error code, a directory that cannot be opened gives an empty range instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(path), error)) {
    if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order, so the names are sorted here.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool DirAccess::dir_exists_absolute(const String& path) {
  internal::ensure_main_thread();
  const std::string_view text = path.view();
  if (text.starts_with("res://")) return ProjectFiles::directory_exists(text);
  std::error_code error;
  // Relative paths are refused, so the answer does not depend on the working directory.
  return text.starts_with("/") && std::filesystem::is_directory(std::string(text), error);
}

Ref<DirAccess> DirAccess::open(const String& path) {
  // This call also makes the main-thread check for open().
  if (!dir_exists_absolute(path)) return Ref<DirAccess>();
  Ref<DirAccess> directory;
  directory.instantiate();
  directory->path_ = path;
  return directory;
}

PackedStringArray DirAccess::get_files() const {
  internal::ensure_main_thread();
  const std::string_view text = path_.view();
  const std::vector<std::string> names =
      text.starts_with("res://") ? ProjectFiles::files_in(text) : real_files_in(text);
  PackedStringArray files;
  for (const std::string& name : names) files.push_back(String(name.c_str()));
  return files;
}

void DirAccess::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_files"), &DirAccess::get_files);
  ClassDB::bind_method(D_METHOD("get_current_dir"), &DirAccess::get_current_dir);
}

}  // namespace godot
