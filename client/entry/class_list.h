// The engine classes an extension registers at the Scene level, in the order
// its registration list adds them (each after its base), with what the list
// must run before the classes go (threads to stop and join).
//
//   void register_library_classes(ClassList& list) {
//     list.add<KestWorld>();
//     list.on_shutdown(&net::stop_all_runtimes);
//   }
//
// A class documents itself with a static class_documentation(), registered
// only at the Editor level.
#pragma once

#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "client/entry/class_documentation.h"
#include "engine/object/class_db.h"

namespace kest::client {

struct ClassEntry {
  godot::StringName name;
  void (*register_with_engine)();
  ClassDocumentation (*documentation)();  // null: the class has none
};

class ClassList {
 public:
  template <class T>
  void add() {
    static_assert(std::is_base_of_v<godot::Object, T>, "ClassList::add takes an engine class");
    ClassDocumentation (*documentation)() = nullptr;
    if constexpr (requires { T::class_documentation(); }) documentation = &T::class_documentation;
    classes_.push_back(ClassEntry{T::get_class_static(), [] { godot::ClassDB::register_class<T>(); }, documentation});
  }
  void on_shutdown(void (*hook)()) { shutdown_hooks_.push_back(hook); }

  std::span<const ClassEntry> classes() const { return classes_; }
  std::span<void (*const)()> shutdown_hooks() const { return shutdown_hooks_; }

 private:
  std::vector<ClassEntry> classes_;
  std::vector<void (*)()> shutdown_hooks_;
};

// Fills a list: register_library_classes for the shipped library.
using ClassListFunction = void (*)(ClassList&);

}  // namespace kest::client
