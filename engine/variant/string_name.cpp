#include "engine/variant/string_name.h"

#include <mutex>
#include <string_view>
#include <unordered_set>

namespace godot {

namespace {

// Looked up by view, so finding a name already interned copies nothing.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// Entries are never removed: a name stays valid for the process's life.
struct InternTable {
  std::mutex mutex;
  std::unordered_set<std::string, TextHash, std::equal_to<>> names;
};

InternTable& intern_table() {
  static InternTable* table = new InternTable();
  return *table;
}

const std::string& empty_text() {
  static const std::string empty;
  return empty;
}

}  // namespace

StringName::StringName(std::string_view text) {
  if (text.empty()) return;
  InternTable& table = intern_table();
  std::lock_guard lock(table.mutex);
  const auto found = table.names.find(text);
  entry_ = found != table.names.end() ? &*found : &*table.names.emplace(text).first;
}

const std::string& StringName::str() const { return entry_ == nullptr ? empty_text() : *entry_; }

}  // namespace godot
