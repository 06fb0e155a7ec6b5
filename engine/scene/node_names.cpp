// Node names: validation and the renaming of clashing siblings.
#include <charconv>
#include <string>

#include "engine/scene/node.h"

namespace godot {

namespace {

// Characters a node name may not hold; set_name replaces them with "_". As
// "@" is one of them, a set name never looks like a generated one.
constexpr std::string_view forbidden_characters = ".:@/\"%";

bool is_valid_name(std::string_view name) { return name.find_first_of(forbidden_characters) == std::string_view::npos; }

// Replaces byte by byte, so the length stays the same: "a/b.c" becomes "a_b_c". The forbidden
// characters are all ASCII, which leaves multi-byte UTF-8 sequences intact.
std::string validated(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (forbidden_characters.find(c) != std::string_view::npos) c = '_';
  }
  return out;
}

// Process-wide, so no two generated names are ever alike.
uint64_t next_unique_number() {
  // The first number handed out is 1, because a serial of 0 marks a name that was set.
  static uint64_t counter = 0;
  return ++counter;
}

std::string generated_text(std::string_view base, uint64_t serial) {
  std::string text = "@";
  text += base;
  text += '@';
  text += std::to_string(serial);
  return text;
}

}  // namespace

// A generated name is put together on each read: base "Button" with serial 12 gives "@Button@12".
StringName Node::current_name() const {
  return generated_serial_ == 0 ? name_ : StringName(generated_text(name_.view(), generated_serial_));
}

// The map is tried first. Only names that start with "@" go on to the slower scan, since set names
// cannot contain that character.
Node* Node::find_child_named(const StringName& name) const {
  if (name.is_empty()) return nullptr;
  if (child_names_) {
    if (const auto it = child_names_->find(name); it != child_names_->end()) return it->second;
  }
  return name.view().starts_with('@') ? find_generated_child(name.view()) : nullptr;
}

// Generated names are kept out of the name map; "@Base@n" is found by its
// number among the children.
Node* Node::find_generated_child(std::string_view name) const {
  // The last "@" separates base and serial: in "@Base@12" it is at 5, so the base is the 4
  // characters from 1 and the digits start at 6. A single leading "@" leaves no serial and finds
  // nothing.
  const std::size_t last_at = name.rfind('@');
  if (last_at == 0) return nullptr;
  uint64_t serial = 0;
  const char* digits_end = name.data() + name.size();
  const auto [end, error] = std::from_chars(name.data() + last_at + 1, digits_end, serial);
  // The digits must fill the rest of the name and fit 64 bits. 0 is refused because it would match
  // children with set names.
  if (error != std::errc() || end != digits_end || serial == 0) return nullptr;
  const std::string_view base = name.substr(1, last_at - 1);
  for (Node* child : children_) {
    if (child->generated_serial_ == serial && child->name_.view() == base) return child;
  }
  return nullptr;
}

void Node::set_name(const String& name) {
  internal::ensure_main_thread();
  const std::string_view text = name.view();
  const StringName wanted = is_valid_name(text) ? StringName(text) : StringName(validated(text));
  ERR_FAIL_COND_MSG(wanted.is_empty(), "A node name cannot be empty.");
  // A generated name is not skipped even if its base equals the wanted text: "@Button@5" set to
  // "Button" has to lose its serial.
  if (generated_serial_ == 0 && wanted == name_) return;
  rename_among_siblings(wanted);
}

void Node::set_name_interned(const StringName& name) {
  // Empty or invalid names take the slower path, where set_name reports or repairs them.
  if (name.is_empty() || !is_valid_name(name.view())) {
    set_name(String(name));
    return;
  }
  internal::ensure_main_thread();
  if (generated_serial_ == 0 && name == name_) return;
  rename_among_siblings(name);
}

void Node::rename_among_siblings(const StringName& wanted) {
  // The unique-name entry is filed under the current name, so it is removed before name_ changes
  // and added again at the end.
  unregister_unique();
  if (parent_ == nullptr) {
    name_ = wanted;
    generated_serial_ = 0;
  } else {
    auto& names = *parent_->child_names_;
    if (generated_serial_ == 0) {
      if (const auto it = names.find(name_); it != names.end() && it->second == this) names.erase(it);
    }
    name_ = wanted;
    // The serial is cleared before validation, which would otherwise return at once and leave a
    // clash unresolved.
    generated_serial_ = 0;
    parent_->validate_child_name(this, true);
    names[name_] = this;
  }
  register_unique();
}

// Changes only the child's name fields; adding the result to the name map is left to the caller.
void Node::validate_child_name(Node* child, bool force_readable) {
  // A generated name is unique among all nodes: it can be kept anywhere.
  if (child->generated_serial_ != 0) return;
  const StringName current = child->name_;
  const Node* holder = find_child_named(current);
  if (!current.is_empty() && (holder == nullptr || holder == child)) return;
  if (!force_readable) {
    child->name_ = current.is_empty() ? child->_get_class_name() : current;
    child->generated_serial_ = next_unique_number();
    return;
  }
  const std::string base = current.is_empty() ? child->get_class().str() : current.str();
  // An unnamed child takes the plain class name if that is free, and a numbered one otherwise.
  if (current.is_empty() && find_child_named(StringName(base)) == nullptr) {
    child->name_ = StringName(base);
    return;
  }
  // "Name" -> "Name2", "Name2" -> "Name3", ...
  std::size_t digits_start = base.size();
  while (digits_start > 0 && base[digits_start - 1] >= '0' && base[digits_start - 1] <= '9') --digits_start;
  const std::string stem = base.substr(0, digits_start);
  // Starting from 1 makes "Name" continue with "Name2", while "Enemy9" has stem "Enemy" and
  // continues with "Enemy10". Leading zeros are lost: "Item007" gives "Item8". If the digits
  // overflow 64 bits, from_chars leaves the 1 in place and counting restarts at 2.
  uint64_t number = 1;
  if (digits_start < base.size()) {
    std::from_chars(base.data() + digits_start, base.data() + base.size(), number);
  }
  StringName candidate;
  // Counts up until a name is free: with "A", "A2" and "A3" taken, another "A" becomes "A4".
  do {
    candidate = StringName(stem + std::to_string(++number));
  } while (find_child_named(candidate) != nullptr);
  child->name_ = candidate;
}

}  // namespace godot
