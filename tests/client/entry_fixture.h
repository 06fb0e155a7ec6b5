// An engine interface whose reported version and precision tests choose, and
// the library's entry reachable as a C entry function, registering the
// classes of the list a test chooses (the library's own by default).
#pragma once

#include <cstring>

#include "client/entry/library_start.h"
#include "client/register_types.h"
#include "engine/extension/engine_interface.h"

namespace kest::client::testing {

struct ReportedEngine {
  KestEngineVersion version{4, 5, 0, "4.5.0.test"};
  const char* precision = "single";
  const char* missing_function = nullptr;  // answered as absent
};

inline ReportedEngine& reported_engine() {
  static ReportedEngine engine;
  return engine;
}

inline void report_chosen_version(KestEngineVersion* r_version) { *r_version = reported_engine().version; }
inline const char* report_chosen_precision() { return reported_engine().precision; }

// The engine's own lookup, with the version and precision replaced.
inline KestInterfaceFunction chosen_engine_lookup(const char* name) {
  const ReportedEngine& engine = reported_engine();
  if (engine.missing_function != nullptr && std::strcmp(name, engine.missing_function) == 0) return nullptr;
  if (std::strcmp(name, "get_engine_version") == 0) {
    return reinterpret_cast<KestInterfaceFunction>(&report_chosen_version);
  }
  if (std::strcmp(name, "get_floating_point_precision") == 0) {
    return reinterpret_cast<KestInterfaceFunction>(&report_chosen_precision);
  }
  return godot::extension::engine_interface_lookup(name);
}

inline ClassListFunction& chosen_classes() {
  static ClassListFunction classes = &register_library_classes;
  return classes;
}

extern "C" inline KestBool library_entry_for_tests(KestInterfaceGetProcAddress get_proc_address,
                                                   KestLibraryToken library, KestInitialization* r_initialization) {
  return start_library(get_proc_address, library, r_initialization, chosen_classes());
}

}  // namespace kest::client::testing
