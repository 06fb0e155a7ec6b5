#include "engine/variant/string_name.h"

#include <mutex>
#include <unordered_set>

namespace godot {

namespace {

// Entries are never removed: a name stays valid for the process's life.
struct InternTable {
  std::mutex mutex;
  std::unordered_set<std::string> names;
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
  entry_ = &*table.names.emplace(text).first;
}

const std::string& StringName::str() const { return entry_ == nullptr ? empty_text() : *entry_; }

}  // namespace godot
