// The registration records of the library's engine classes, collected while
// the library loads (static objects in each class's own .cpp) and registered
// with the engine when the Scene level initializes.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <vector>

namespace kest::client {

// One engine class: its name, its base class, and the function that registers
// it with ClassDB (create and recreate callbacks, virtual lookup, bound
// methods, properties and signals).
struct ClassRecord {
  const char* name;
  const char* base;
  void (*register_with_engine)();
};

// Documentation text of a class (method_name null) or of one of its methods.
struct DocumentationRecord {
  const char* class_name;
  const char* method_name;
  const char* text;
};

class ClassRecords {
 public:
  // The records of this library, filled during static initialization.
  static ClassRecords& library();

  void add(const ClassRecord& record) { classes_.push_back(record); }
  void add(const DocumentationRecord& record) { documentation_.push_back(record); }

  std::span<const ClassRecord> classes() const { return classes_; }
  std::span<const DocumentationRecord> documentation() const { return documentation_; }

  // Every class after its base (when the base is one of ours), otherwise by
  // name. An error names a class recorded twice or one whose bases loop.
  std::expected<std::vector<const ClassRecord*>, std::string> registration_order() const;

 private:
  std::vector<ClassRecord> classes_;
  std::vector<DocumentationRecord> documentation_;
};

// "Node" for "godot::Node": class names as the engine knows them.
constexpr const char* unqualified_name(const char* name) {
  const char* last = name;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c == ':') last = c + 1;
  }
  return last;
}

// Adds its record to the library's records when constructed (at load).
struct ClassRecorder {
  ClassRecorder(const ClassRecord& record, const char* documentation);
};
struct DocumentationRecorder {
  explicit DocumentationRecorder(const DocumentationRecord& record);
};

}  // namespace kest::client
