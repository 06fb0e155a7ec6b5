// The work of the library's entry symbol.
#pragma once

#include "client/entry/class_list.h"
#include "client/entry/engine_requirements.h"
#include "engine/extension/interface.h"

namespace kest::client {

// Records the engine's interface, refuses an engine older than `required`
// (naming both versions on the engine's error output), records the calling
// thread as the main thread, installs the fatal-error reporting and asks for
// initialization at the Scene level, where the classes `classes` adds are
// registered. Builds no game object and starts no thread.
KestBool start_library(KestInterfaceGetProcAddress get_proc_address, KestLibraryToken library,
                       KestInitialization* r_initialization, ClassListFunction classes,
                       EngineVersion required = built_against_engine);

}  // namespace kest::client
