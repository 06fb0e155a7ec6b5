/*
 * Reads a project folder into a ProjectManifest. It parses project.godot for the autoloads and the
 * optional main scene, then reads the extension files of the folder in sorted order, choosing for
 * each the library that suits the running platform. Strings are taken from the raw INI values
 * through unquote, and library paths are resolved on the way. The first failure ends the reading,
 * so a returned manifest is complete. Nothing is loaded or created here, and library files are not
 * checked for existence.
 */
#include "host/project_manifest.h"

#include <algorithm>
#include <cctype>

#include "host/excerpt.h"

namespace kest::host {
namespace {

constexpr std::string_view resource_prefix = "res://";

// Accepts letters, digits and underscores with no leading digit. The casts matter because the
// character functions are undefined for negative char values other than EOF.
bool is_class_name(std::string_view text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front()))) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The quoted string value of `key` in `section`, or an error naming the file.
std::expected<std::string, std::string> required_string(const IniDocument& document, const std::filesystem::path& file,
                                                        std::string_view section, std::string_view key) {
  // An absent section and an absent key lead to the same error, as both leave entry null.
  const IniSection* found = document.section(section);
  const IniEntry* entry = found != nullptr ? found->find(key) : nullptr;
  if (entry == nullptr) {
    return std::unexpected(file.string() + ": [" + std::string(section) + "] has no " + std::string(key));
  }
  auto text = unquote(entry->value);
  if (!text) {
    return std::unexpected(file.string() + ": line " + std::to_string(entry->line) + ": " + std::string(key) + ": " +
                           text.error());
  }
  if (text->empty()) {
    return std::unexpected(file.string() + ": line " + std::to_string(entry->line) + ": " + std::string(key) +
                           " is empty");
  }
  return text;
}

}  // namespace

std::vector<std::string> platform_library_keys() {
#if defined(__x86_64__)
  const std::string architecture = "x86_64";
#elif defined(__aarch64__)
  const std::string architecture = "arm64";
#else
  const std::string architecture = "unknown";
#endif
  return {"linux." + architecture, "linux"};
}

std::filesystem::path resolve_project_path(std::string_view path, const std::filesystem::path& project_folder,
                                           const std::filesystem::path& relative_base) {
  if (path.starts_with(resource_prefix)) return project_folder / path.substr(resource_prefix.size());
  const std::filesystem::path plain(path);
  return plain.is_absolute() ? plain : relative_base / plain;
}

std::expected<ExtensionManifest, std::string> read_extension_manifest(const std::filesystem::path& file,
                                                                      const std::filesystem::path& project_folder) {
  auto document = read_ini_file(file);
  if (!document) return std::unexpected(document.error());
  auto entry_symbol = required_string(*document, file, "configuration", "entry_symbol");
  if (!entry_symbol) return std::unexpected(entry_symbol.error());
  const auto keys = platform_library_keys();
  const IniSection* libraries = document->section("libraries");
  // The first key present wins: on x86_64 a file with both "linux.x86_64" and "linux" uses the
  // former. A present key with an unusable value is an error and does not fall through to the next
  // key.
  for (const std::string& key : keys) {
    if (libraries == nullptr || libraries->find(key) == nullptr) continue;
    auto library = required_string(*document, file, "libraries", key);
    if (!library) return std::unexpected(library.error());
    // A plain relative library path counts from the folder of the extension file, not from the
    // working directory.
    return ExtensionManifest{file, std::move(*entry_symbol),
                             resolve_project_path(*library, project_folder, file.parent_path())};
  }
  return std::unexpected(file.string() + ": [libraries] names no library for " + keys.front());
}

// A project without the section has no autoloads, which is not an error. Messages carry just the
// line, and read_project_manifest puts the file name in front.
std::expected<std::vector<Autoload>, std::string> read_autoloads(const IniDocument& project) {
  std::vector<Autoload> autoloads;
  const IniSection* section = project.section("autoload");
  if (section == nullptr) return autoloads;
  for (const IniEntry& entry : section->entries) {
    auto class_name = unquote(entry.value);
    if (!class_name) {
      return std::unexpected("line " + std::to_string(entry.line) + ": autoload \"" + excerpt(entry.key) +
                             "\": " + class_name.error());
    }
    if (!is_class_name(*class_name) || !is_class_name(entry.key)) {
      return std::unexpected("line " + std::to_string(entry.line) + ": autoload \"" + excerpt(entry.key) +
                             "\" must map a node name to a class name, found \"" + excerpt(*class_name) + "\"");
    }
    autoloads.push_back(Autoload{entry.key, std::move(*class_name)});
  }
  return autoloads;
}

std::expected<ProjectManifest, std::string> read_project_manifest(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return std::unexpected("project folder \"" + folder.string() + "\" does not exist");
  }
  const auto project_file = folder / "project.godot";
  if (!std::filesystem::exists(project_file, error)) {
    return std::unexpected("\"" + project_file.string() + "\" is missing: not a project folder");
  }
  auto project = read_ini_file(project_file);
  if (!project) return std::unexpected(project.error());

  ProjectManifest manifest;
  manifest.folder = folder;
  auto autoloads = read_autoloads(*project);
  if (!autoloads) return std::unexpected(project_file.string() + ": " + autoloads.error());
  manifest.autoloads = std::move(*autoloads);
  // The main scene may be left out, but once the key is there it must hold a non-empty quoted
  // string.
  if (const IniSection* application = project->section("application");
      application != nullptr && application->find("run/main_scene") != nullptr) {
    auto scene = required_string(*project, project_file, "application", "run/main_scene");
    if (!scene) return std::unexpected(scene.error());
    manifest.main_scene = std::move(*scene);
  }

  // Every entry named *.gdextension is read, so one that is not a readable
  // file is an error naming it rather than an extension left out in silence.
  std::vector<std::filesystem::path> extension_files;
  // If the folder cannot be opened, the iterator equals the end, the loop does nothing and the
  // check after it reports the error.
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    if (item.path().extension() == ".gdextension") extension_files.push_back(item.path());
  }
  if (error) return std::unexpected("project folder \"" + folder.string() + "\": " + error.message());
  // Directory iteration has no specified order; sorting makes the extensions load in the same
  // order on each run.
  std::sort(extension_files.begin(), extension_files.end());
  for (const auto& file : extension_files) {
    auto extension = read_extension_manifest(file, folder);
    if (!extension) return std::unexpected(extension.error());
    manifest.extensions.push_back(std::move(*extension));
  }
  return manifest;
}

}  // namespace kest::host
