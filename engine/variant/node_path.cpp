/*
 * Parses path text once into node names, property sub-names and an absolute flag, and rebuilds
 * text from them on demand. Comparison and hashing work on these parts, so spellings that split
 * alike are equal: "a//b/" and "a/b" are the same path.
 */
#include "engine/variant/node_path.h"

#include <string_view>

namespace godot {

namespace {

void split_into(std::string_view text, char separator, std::vector<StringName>& out) {
  while (!text.empty()) {
    const std::size_t end = text.find(separator);
    const std::string_view part = text.substr(0, end);
    // Empty parts from doubled, leading or trailing separators are dropped.
    if (!part.empty()) out.emplace_back(part);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

NodePath::NodePath(const String& path) {
  std::string_view text = path.view();
  if (text.starts_with('/')) {
    absolute_ = true;
    text.remove_prefix(1);
  }
  // The first colon ends the node part, so a "/" after it stays in a sub-name.
  // "/root/Main:position:x" gives an absolute path with names root, Main and sub-names position,
  // x; ":position" has no names.
  const std::size_t colon = text.find(':');
  split_into(text.substr(0, colon), '/', names_);
  if (colon != std::string_view::npos) split_into(text.substr(colon + 1), ':', subnames_);
}

StringName NodePath::get_name(int64_t index) const {
  if (index < 0 || index >= get_name_count()) return StringName();
  return names_[static_cast<std::size_t>(index)];
}

StringName NodePath::get_subname(int64_t index) const {
  if (index < 0 || index >= get_subname_count()) return StringName();
  return subnames_[static_cast<std::size_t>(index)];
}

String NodePath::get_concatenated_subnames() const {
  std::string text;
  for (std::size_t i = 0; i < subnames_.size(); ++i) {
    if (i > 0) text += ':';
    text += subnames_[i].str();
  }
  return String(std::move(text));
}

// The absolute flag is kept, so "/a:b" gives "/a".
NodePath NodePath::get_as_node_path() const {
  NodePath path;
  path.absolute_ = absolute_;
  path.names_ = names_;
  return path;
}

NodePath::operator String() const {
  std::string text = absolute_ ? "/" : "";
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (i > 0) text += '/';
    text += names_[i].str();
  }
  for (const StringName& sub : subnames_) {
    text += ':';
    text += sub.str();
  }
  return String(std::move(text));
}

// Covers the same three parts as operator==, so equal paths hash alike; a field added to one must
// be added to the other.
std::size_t NodePath::hash() const {
  std::size_t h = absolute_ ? 1 : 0;
  for (const StringName& name : names_) h = h * 31 + std::hash<std::string>{}(name.str());
  for (const StringName& sub : subnames_) h = h * 37 + std::hash<std::string>{}(sub.str());
  return h;
}

}  // namespace godot
