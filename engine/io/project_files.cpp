/*
 * Keeps the project's files in memory as a map from full path to contents, beside a set of
 * directories registered by hand. A directory also counts as existing when a stored file lies
 * beneath it, so it needs no entry of its own. Directory queries drop trailing slashes and then
 * compare path strings. All methods share one store and must run on the main thread.
 */
#include "engine/io/project_files.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/main_thread.h"

namespace godot {

namespace {

struct Store {
  // std::less<> allows lookups by string_view without building a string first.
  std::map<std::string, std::string, std::less<>> files;
  std::set<std::string, std::less<>> directories;
};

Store& store() {
  // Created on first use, so files can be registered while other statics are still being
  // initialised.
  static Store files;
  return files;
}

// "res://a/b" for "res://a/b/" and "res://a/b".
std::string_view without_trailing_slash(std::string_view path) {
  while (path.size() > 6 && path.back() == '/') path.remove_suffix(1);
  return path;
}

std::string_view parent_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

}  // namespace

void ProjectFiles::add_file(std::string_view res_path, std::string contents) {
  internal::ensure_main_thread();
  store().files.insert_or_assign(std::string(res_path), std::move(contents));
}

void ProjectFiles::remove_file(std::string_view res_path) {
  internal::ensure_main_thread();
  if (auto found = store().files.find(res_path); found != store().files.end()) store().files.erase(found);
}

void ProjectFiles::add_directory(std::string_view res_path) {
  internal::ensure_main_thread();
  store().directories.insert(std::string(without_trailing_slash(res_path)));
}

void ProjectFiles::remove_directory(std::string_view res_path) {
  internal::ensure_main_thread();
  const std::string_view directory = without_trailing_slash(res_path);
  // A directory may exist through its files alone, so a missing entry is no error.
  if (auto found = store().directories.find(directory); found != store().directories.end()) {
    store().directories.erase(found);
  }
  std::erase_if(store().files, [&](const auto& file) { return parent_of(file.first) == directory; });
}

std::optional<std::string> ProjectFiles::read(std::string_view res_path) {
  internal::ensure_main_thread();
  const auto found = store().files.find(res_path);
  if (found == store().files.end()) return std::nullopt;
  // Returns a copy, which stays valid when the file is replaced or removed.
  return found->second;
}

bool ProjectFiles::directory_exists(std::string_view res_path) {
  internal::ensure_main_thread();
  const std::string_view directory = without_trailing_slash(res_path);
  if (store().directories.contains(directory)) return true;
  return std::any_of(store().files.begin(), store().files.end(), [&](const auto& file) {
    const std::string_view path = file.first;
    return path.size() > directory.size() && path.starts_with(directory) && path[directory.size()] == '/';
  });
}

std::vector<std::string> ProjectFiles::files_in(std::string_view res_path) {
  internal::ensure_main_thread();
  const std::string_view directory = without_trailing_slash(res_path);
  std::vector<std::string> names;
  for (const auto& [path, contents] : store().files) {
    if (parent_of(path) == directory) names.emplace_back(path.substr(directory.size() + 1));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace godot
