/*
 * Brings the library up and down as the engine moves through its initialization levels. A request
 * for the Scene level runs the Core, Servers and Scene steps in a row; other levels run just their
 * own step. The Scene step checks the float precision, then fills the class list and registers its
 * classes; the Editor step reads that same list, so it must come later. use_class_list has to be
 * called before the Scene step, or no class is registered.
 */
#include "client/entry/library_levels.h"

#include <string>
#include <vector>

#include "client/engine_text.h"
#include "client/entry/class_list.h"
#include "client/entry/engine_requirements.h"
#include "client/entry/fatal_error_reporting.h"
#include "client/entry/interface_table.h"
#include "engine/object/class_db.h"

namespace kest::client {
namespace {

// The list the entry chose, filled at the Scene level.
ClassListFunction& chosen_class_list() {
  static ClassListFunction fill = nullptr;
  return fill;
}

ClassList& class_list() {
  static ClassList list;
  return list;
}

// The classes registered at the Scene level, in registration order.
std::vector<godot::StringName>& registered_classes() {
  static std::vector<godot::StringName> classes;
  return classes;
}

// The last registered goes first, so a derived class is removed before its base.
void unregister_classes() {
  auto& classes = registered_classes();
  for (auto it = classes.rbegin(); it != classes.rend(); ++it) godot::ClassDB::unregister_class(*it);
  classes.clear();
}

bool register_classes() {
  // A fresh list keeps a second start from adding to the classes and hooks of the first.
  class_list() = ClassList{};
  if (chosen_class_list() != nullptr) chosen_class_list()(class_list());
  for (const ClassEntry& entry : class_list().classes()) {
    entry.register_with_engine();
    // register_with_engine returns nothing, so success is read back from ClassDB. If the third
    // class fails, the first two are removed again, the second before the first.
    if (!godot::ClassDB::class_exists(entry.name)) {
      report_engine_error("Kest client could not register class " + to_text(entry.name));
      unregister_classes();
      return false;
    }
    registered_classes().push_back(entry.name);
  }
  return true;
}

void register_documentation() {
  const InterfaceTable& table = interface_table();
  for (const ClassEntry& entry : class_list().classes()) {
    if (entry.documentation == nullptr) continue;
    const ClassDocumentation documentation = entry.documentation();
    const std::string name = to_text(entry.name);
    table.register_class_documentation(name.c_str(), documentation.text);
    for (const MethodDocumentation& method : documentation.methods) {
      table.register_method_documentation(name.c_str(), method.method, method.text);
    }
  }
}

void run_shutdown_hooks() {
  for (auto hook : class_list().shutdown_hooks()) hook();
}

bool initialize_step(KestInitializationLevel level) {
  if (auto loaded = load_level_functions(level); !loaded) {
    report_engine_error("Kest client cannot initialize: " + loaded.error());
    return false;
  }
  if (level == KEST_INITIALIZATION_SCENE) {
    // An engine answering nothing is refused like one of an unknown precision.
    const char* precision = interface_table().get_floating_point_precision();
    const auto refusal = refuse_floating_point_precision(precision == nullptr ? "" : precision);
    if (refusal) {
      report_engine_error(*refusal);
      // initialize_library_level undoes just the steps before a failed one, so this step has to
      // clear its own functions.
      unload_level_functions(level);
      return false;
    }
    if (!register_classes()) {
      unload_level_functions(level);
      return false;
    }
  }
  if (level == KEST_INITIALIZATION_EDITOR) register_documentation();
  return true;
}

void deinitialize_step(KestInitializationLevel level) {
  if (level == KEST_INITIALIZATION_SCENE) {
    // Hooks run first because a thread they stop may still be using the classes.
    run_shutdown_hooks();
    unregister_classes();
  }
  if (level == KEST_INITIALIZATION_CORE) remove_fatal_error_reporting();
  unload_level_functions(level);
}

constexpr KestInitializationLevel scene_steps[] = {KEST_INITIALIZATION_CORE, KEST_INITIALIZATION_SERVERS,
                                                   KEST_INITIALIZATION_SCENE};

}  // namespace

void use_class_list(ClassListFunction fill) { chosen_class_list() = fill; }

KestBool initialize_library_level(void*, KestInitializationLevel level) {
  if (level != KEST_INITIALIZATION_SCENE) return initialize_step(level);
  // done counts the finished steps. If Scene fails at done = 2, Servers and then Core are undone,
  // but not Scene itself.
  for (std::size_t done = 0; done < std::size(scene_steps); ++done) {
    if (!initialize_step(scene_steps[done])) {
      while (done > 0) deinitialize_step(scene_steps[--done]);
      return false;
    }
  }
  return true;
}

void deinitialize_library_level(void*, KestInitializationLevel level) {
  if (level != KEST_INITIALIZATION_SCENE) {
    deinitialize_step(level);
    return;
  }
  // Reverse of the start order: Scene, Servers, then Core, which empties the interface table.
  for (auto it = std::rbegin(scene_steps); it != std::rend(scene_steps); ++it) deinitialize_step(*it);
}

}  // namespace kest::client
