// A path to a node and optionally to a property inside it: names separated by
// "/", a leading "/" for an absolute path, a leading "%Name" segment for a
// scene-unique node and ":" before property sub-names ("Sprite:modulate:a").
#pragma once

#include <cstdint>
#include <vector>

#include "engine/variant/string.h"
#include "engine/variant/string_name.h"

namespace godot {

class NodePath {
 public:
  NodePath() = default;
  NodePath(const String& path);
  NodePath(const char* path) : NodePath(String(path)) {}
  NodePath(const StringName& path) : NodePath(String(path)) {}

  bool is_empty() const { return names_.empty() && subnames_.empty() && !absolute_; }
  bool is_absolute() const { return absolute_; }
  int64_t get_name_count() const { return static_cast<int64_t>(names_.size()); }
  // Empty when out of range.
  StringName get_name(int64_t index) const;
  int64_t get_subname_count() const { return static_cast<int64_t>(subnames_.size()); }
  StringName get_subname(int64_t index) const;
  // The sub-names joined with ":" ("modulate:a").
  String get_concatenated_subnames() const;
  // The node part, without sub-names.
  NodePath get_as_node_path() const;

  const std::vector<StringName>& names() const { return names_; }
  const std::vector<StringName>& subnames() const { return subnames_; }

  operator String() const;
  friend bool operator==(const NodePath& a, const NodePath& b) {
    return a.absolute_ == b.absolute_ && a.names_ == b.names_ && a.subnames_ == b.subnames_;
  }
  std::size_t hash() const;

 private:
  std::vector<StringName> names_;
  std::vector<StringName> subnames_;
  bool absolute_ = false;
};

}  // namespace godot
