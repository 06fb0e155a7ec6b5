/*
 * Every check that can refuse the start runs before the main thread, the crash reporting and the
 * class list are set. The interface table is recorded first because the version query is called
 * through it. The callbacks are handed to the engine last, so a refused start leaves
 * r_initialization untouched.
 */
#include "client/entry/library_start.h"

#include <string>

#include "client/engine_adapter.h"
#include "client/entry/fatal_error_reporting.h"
#include "client/entry/interface_table.h"
#include "client/entry/library_levels.h"

namespace kest::client {
namespace {

// Empties the table only after the report, so a refused start keeps no engine pointers. Its false
// is start_library's own result.
KestBool refuse(const std::string& message) {
  report_engine_error(message);
  interface_table() = InterfaceTable{};
  return false;
}

}  // namespace

KestBool start_library(KestInterfaceGetProcAddress get_proc_address, KestLibraryToken library,
                       KestInitialization* r_initialization, ClassListFunction classes, EngineVersion required) {
  if (auto recorded = record_interface(get_proc_address, library); !recorded) {
    return refuse("Kest client cannot start: " + recorded.error());
  }
  if (r_initialization == nullptr) {
    return refuse("Kest client cannot start: the engine gave no initialization record");
  }
  KestEngineVersion running{};
  interface_table().get_engine_version(&running);
  if (auto refusal = refuse_engine_version({running.major, running.minor, running.patch}, required)) {
    return refuse(*refusal);
  }
  engine_adapter::set_main_thread();
  install_fatal_error_reporting();
  use_class_list(classes);
  *r_initialization =
      KestInitialization{KEST_INITIALIZATION_SCENE, nullptr, &initialize_library_level, &deinitialize_library_level};
  return true;
}

}  // namespace kest::client
