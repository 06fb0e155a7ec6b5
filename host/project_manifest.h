// What a project folder tells the host: its autoloads in order, its main
// scene, and the extension libraries to load with their entry symbols.
//
//   project.godot          [autoload] Name="ClassName" ...   [application] run/main_scene="res://..."
//   <name>.gdextension     [configuration] entry_symbol="..."  [libraries] linux.x86_64="res://bin/lib.so"
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ini.h"

namespace kest::host {

struct Autoload {
  std::string name;        // the node's name under the root
  std::string class_name;  // the registered class it is created from
};

struct ExtensionManifest {
  std::filesystem::path file;  // the .gdextension file
  std::string entry_symbol;
  std::filesystem::path library;  // resolved against the project folder
};

struct ProjectManifest {
  std::filesystem::path folder;
  std::vector<Autoload> autoloads;  // manifest order
  std::optional<std::string> main_scene;
  std::vector<ExtensionManifest> extensions;  // every *.gdextension of the folder, by file name
};

// The feature keys of the running platform, most specific first
// ("linux.x86_64", "linux").
std::vector<std::string> platform_library_keys();

// A path of the manifests: "res://x" is x inside the project folder, an
// absolute path stays, any other path is relative to `relative_base`.
std::filesystem::path resolve_project_path(std::string_view path, const std::filesystem::path& project_folder,
                                           const std::filesystem::path& relative_base);

std::expected<ExtensionManifest, std::string> read_extension_manifest(const std::filesystem::path& file,
                                                                      const std::filesystem::path& project_folder);

std::expected<std::vector<Autoload>, std::string> read_autoloads(const IniDocument& project);

std::expected<ProjectManifest, std::string> read_project_manifest(const std::filesystem::path& folder);

}  // namespace kest::host
