// A reader for the INI-style files of a project folder (project.godot and
// *.gdextension): comments after ';' or '#', [section] headers, key=value
// lines, and values whose brackets stay open continuing on the next lines.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kest::host {

struct IniEntry {
  std::string key;
  std::string value;  // the raw value text, trimmed
  int line = 0;
};

struct IniSection {
  std::string name;  // "" for the entries before the first header
  std::vector<IniEntry> entries;

  const IniEntry* find(std::string_view key) const;
};

struct IniDocument {
  std::vector<IniSection> sections;

  const IniSection* section(std::string_view name) const;
};

// Errors read "line N: what is wrong".
std::expected<IniDocument, std::string> parse_ini(std::string_view text);

// Errors name the file: "<path>: line N: ...", "<path>: is a directory, not a
// file" or "<path>: cannot be read".
std::expected<IniDocument, std::string> read_ini_file(const std::filesystem::path& path);

// The text of a value written as a double-quoted string (escapes \" \\ \n \t).
std::expected<std::string, std::string> unquote(std::string_view value);

}  // namespace kest::host
