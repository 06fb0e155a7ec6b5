/*
 * Loads a whole file into memory when it is opened, so text and length come from that copy and
 * later changes to the source do not show.
 */
#include "engine/io/file_access.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/io/project_files.h"
#include "engine/object/class_db.h"

namespace godot {

namespace {

std::optional<std::string> read_file(std::string_view path) {
  if (path.starts_with("res://")) return ProjectFiles::read(path);
  if (!path.starts_with("/")) return std::nullopt;
  // Binary mode turns off newline translation, so get_length() counts the bytes as stored.
  std::ifstream stream{std::string(path), std::ios::binary};
  if (!stream) return std::nullopt;
  std::ostringstream contents;
  contents << stream.rdbuf();
  if (stream.bad()) return std::nullopt;
  return std::move(contents).str();
}

}  // namespace

Ref<FileAccess> FileAccess::open(const String& path, int64_t mode) {
  internal::ensure_main_thread();
  if (mode != READ) return Ref<FileAccess>();
  std::optional<std::string> contents = read_file(path.view());
  // This tests for a missing result, not for empty contents: an empty file opens with length 0.
  if (!contents) return Ref<FileAccess>();
  Ref<FileAccess> file;
  file.instantiate();
  file->path_ = path;
  file->contents_ = std::move(*contents);
  return file;
}

// Reads the whole file to answer, so it agrees with open() in READ mode but costs as much.
bool FileAccess::file_exists(const String& path) { return read_file(path.view()).has_value(); }

void FileAccess::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_as_text"), &FileAccess::get_as_text);
  ClassDB::bind_method(D_METHOD("get_length"), &FileAccess::get_length);
  ClassDB::bind_method(D_METHOD("get_path"), &FileAccess::get_path);
}

}  // namespace godot
