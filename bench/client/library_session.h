// The extension library started once for a whole benchmark program, through
// its entry as the engine starts it, with the project's scenes registered.
#pragma once

#include <cstdlib>
#include <memory>

#include "client/entry/library_start.h"
#include "client/register_types.h"
#include "engine/core/main_thread.h"
#include "engine/extension/extension.h"
#include "project/scenes/project_scenes.h"

extern "C" inline KestBool bench_library_entry(KestInterfaceGetProcAddress get_proc_address, KestLibraryToken library,
                                               KestInitialization* r_initialization) {
  return kest::client::start_library(get_proc_address, library, r_initialization,
                                     &kest::client::register_library_classes);
}

inline void start_library_once() {
  static std::unique_ptr<godot::extension::Extension> extension = [] {
    godot::internal::set_main_thread();
    auto started = godot::extension::Extension::start(&bench_library_entry);
    if (!started) std::abort();
    kest::project::register_project_scenes();
    return std::move(*started);
  }();
}
