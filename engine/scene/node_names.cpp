// Node names: validation and the renaming of clashing siblings.
#include <charconv>
#include <string>

#include "engine/scene/node.h"

namespace godot {

namespace {

// Characters a node name may not hold; set_name replaces them with "_".
constexpr std::string_view forbidden_characters = ".:@/\"%";

std::string validated(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (forbidden_characters.find(c) != std::string_view::npos) c = '_';
  }
  return out;
}

uint64_t next_unique_number() {
  static uint64_t counter = 0;
  return ++counter;
}

}  // namespace

Node* Node::find_child_named(const StringName& name) const {
  if (!child_names_ || name.is_empty()) return nullptr;
  const auto it = child_names_->find(name);
  return it == child_names_->end() ? nullptr : it->second;
}

void Node::set_name(const String& name) {
  internal::ensure_main_thread();
  const StringName wanted(validated(name.view()));
  ERR_FAIL_COND_MSG(wanted.is_empty(), "A node name cannot be empty.");
  if (wanted == name_) return;
  rename_among_siblings(wanted);
}

void Node::rename_among_siblings(const StringName& wanted) {
  unregister_unique();
  if (parent_ == nullptr) {
    name_ = wanted;
  } else {
    auto& names = *parent_->child_names_;
    if (const auto it = names.find(name_); it != names.end() && it->second == this) names.erase(it);
    name_ = wanted;
    parent_->validate_child_name(this, true);
    names[name_] = this;
  }
  register_unique();
}

void Node::validate_child_name(Node* child, bool force_readable) {
  const StringName current = child->name_;
  const Node* holder = find_child_named(current);
  if (!current.is_empty() && (holder == nullptr || holder == child)) return;
  const std::string base = current.is_empty() ? child->get_class().str() : current.str();
  if (!force_readable) {
    StringName generated;
    do {
      generated = StringName("@" + base + "@" + std::to_string(next_unique_number()));
    } while (find_child_named(generated) != nullptr);
    child->name_ = generated;
    return;
  }
  if (current.is_empty() && find_child_named(StringName(base)) == nullptr) {
    child->name_ = StringName(base);
    return;
  }
  // "Name" -> "Name2", "Name2" -> "Name3", ...
  std::size_t digits_start = base.size();
  while (digits_start > 0 && base[digits_start - 1] >= '0' && base[digits_start - 1] <= '9') --digits_start;
  const std::string stem = base.substr(0, digits_start);
  uint64_t number = 1;
  if (digits_start < base.size()) {
    std::from_chars(base.data() + digits_start, base.data() + base.size(), number);
  }
  StringName candidate;
  do {
    candidate = StringName(stem + std::to_string(++number));
  } while (find_child_named(candidate) != nullptr);
  child->name_ = candidate;
}

}  // namespace godot
