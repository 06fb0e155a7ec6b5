// The files of the game project under res://: registered by the project
// (and by tests) with their contents, since no project folder is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace godot {

class ProjectFiles {
 public:
  // Replaces an earlier file of that path; its directories exist from then on.
  static void add_file(std::string_view res_path, std::string contents);
  static void remove_file(std::string_view res_path);
  // An empty directory that exists.
  static void add_directory(std::string_view res_path);
  static void remove_directory(std::string_view res_path);

  static std::optional<std::string> read(std::string_view res_path);
  static bool directory_exists(std::string_view res_path);
  // Names of the files directly inside, sorted.
  static std::vector<std::string> files_in(std::string_view res_path);
};

}  // namespace godot
