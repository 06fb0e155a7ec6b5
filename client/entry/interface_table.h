// The engine's interface as the library recorded it: the lookup handed to the
// entry and the interface functions resolved from it, level by level.
#pragma once

#include <expected>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/extension/interface.h"

namespace kest::client {

struct InterfaceTable {
  KestInterfaceGetProcAddress get_proc_address = nullptr;
  KestLibraryToken library = nullptr;
  // Resolved by the entry.
  KestInterfaceGetEngineVersion get_engine_version = nullptr;
  KestInterfacePrintError print_error = nullptr;
  // Resolved at the Scene level.
  KestInterfaceGetFloatingPointPrecision get_floating_point_precision = nullptr;
  // Resolved at the Editor level.
  KestInterfaceRegisterClassDocumentation register_class_documentation = nullptr;
  KestInterfaceRegisterMethodDocumentation register_method_documentation = nullptr;
};

InterfaceTable& interface_table();

// Records the lookup and resolves what the entry needs.
std::expected<void, std::string> record_interface(KestInterfaceGetProcAddress get_proc_address,
                                                  KestLibraryToken library);

// Resolves the interface functions the library uses from `level` on; the
// error names the first one the engine lacks.
std::expected<void, std::string> load_level_functions(KestInitializationLevel level);

// Forgets the functions of `level` (and, for Core, the whole table).
void unload_level_functions(KestInitializationLevel level);

// Writes an error line through the engine's error output, or on standard error
// while the engine gave none.
void report_engine_error(std::string_view message, std::source_location where = std::source_location::current());

// Writes an error line with its source location on the process's standard error.
void write_standard_error(std::string_view message, std::source_location where);

}  // namespace kest::client
