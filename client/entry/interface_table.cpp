/*
 * Looks up engine functions by name and keeps them in one shared table. record_interface must come
 * first, since it stores the lookup that later level loads use; a level then fills its own slots
 * and clears them on unload. Error lines go through the engine's print function while the table
 * holds it, and to standard error before that and after Core is unloaded.
 */
#include "client/entry/interface_table.h"

#include <iostream>
#include <utility>

namespace kest::client {
namespace {

// A name paired with the table field that receives the function; the field's type decides the cast
// in resolve.
template <class Function>
using Slot = std::pair<const char*, Function*>;

// Resolves every slot; on the first missing name, clears what it resolved.
template <class... Functions>
std::expected<void, std::string> resolve(Slot<Functions>... slots) {
  const KestInterfaceGetProcAddress lookup = interface_table().get_proc_address;
  std::string missing;
  const auto one = [&](auto slot) {
    // After a first miss the rest are not looked up, so the name kept for the error stays the
    // first one.
    if (!missing.empty()) return;
    using Function = std::remove_pointer_t<decltype(slot.second)>;
    *slot.second = reinterpret_cast<Function>(lookup(slot.first));
    if (*slot.second == nullptr) missing = slot.first;
  };
  (one(slots), ...);
  // On a miss every slot of this call goes back to null, so the group is either fully resolved or
  // not at all.
  if (missing.empty()) return {};
  ((*slots.second = nullptr), ...);
  return std::unexpected("the engine has no interface function \"" + missing + "\"");
}

}  // namespace

InterfaceTable& interface_table() {
  static InterfaceTable table;
  return table;
}

std::expected<void, std::string> record_interface(KestInterfaceGetProcAddress get_proc_address,
                                                  KestLibraryToken library) {
  InterfaceTable& table = interface_table();
  // Starts from an empty table, so no pointer from an earlier load survives a failure below.
  table = InterfaceTable{};
  if (get_proc_address == nullptr) return std::unexpected(std::string("the engine gave no interface lookup"));
  table.get_proc_address = get_proc_address;
  table.library = library;
  // The error output first, so that what follows can be reported through it.
  if (auto found = resolve(Slot<KestInterfacePrintError>{"print_error", &table.print_error}); !found) {
    return found;
  }
  // If this one is missing, print_error stays set and the caller can still report the error
  // through the engine.
  return resolve(Slot<KestInterfaceGetEngineVersion>{"get_engine_version", &table.get_engine_version});
}

std::expected<void, std::string> load_level_functions(KestInitializationLevel level) {
  InterfaceTable& table = interface_table();
  switch (level) {
    case KEST_INITIALIZATION_SCENE:
      return resolve(Slot<KestInterfaceGetFloatingPointPrecision>{"get_floating_point_precision",
                                                                  &table.get_floating_point_precision});
    case KEST_INITIALIZATION_EDITOR:
      return resolve(Slot<KestInterfaceRegisterClassDocumentation>{"register_class_documentation",
                                                                   &table.register_class_documentation},
                     Slot<KestInterfaceRegisterMethodDocumentation>{"register_method_documentation",
                                                                    &table.register_method_documentation});
    case KEST_INITIALIZATION_CORE:
    case KEST_INITIALIZATION_SERVERS:
      // The library calls no interface function of its own at these levels.
      return {};
  }
  // Reached for a value that none of the cases names.
  return std::unexpected(std::string("unknown initialization level"));
}

void unload_level_functions(KestInitializationLevel level) {
  InterfaceTable& table = interface_table();
  switch (level) {
    case KEST_INITIALIZATION_SCENE: table.get_floating_point_precision = nullptr; break;
    case KEST_INITIALIZATION_EDITOR:
      table.register_class_documentation = nullptr;
      table.register_method_documentation = nullptr;
      break;
    // Clears the lookup and print_error too, so record_interface has to run again before anything
    // more can be resolved.
    case KEST_INITIALIZATION_CORE: table = InterfaceTable{}; break;
    case KEST_INITIALIZATION_SERVERS: break;
  }
}

void report_engine_error(std::string_view message, std::source_location where) {
  const KestInterfacePrintError print_error = interface_table().print_error;
  // A string_view need not end in a null character, which the C string passed to print_error does
  // need.
  const std::string text(message);
  if (print_error != nullptr) {
    print_error(text.c_str(), where.function_name(), where.file_name(), static_cast<int32_t>(where.line()));
    return;
  }
  write_standard_error(text, where);
}

void write_standard_error(std::string_view message, std::source_location where) {
  std::cerr << "ERROR: " << message << "\n   at: " << where.function_name() << " (" << where.file_name() << ":"
            << where.line() << ")\n";
}

}  // namespace kest::client
