// What the library does at each initialization level the engine brings up,
// and undoes when the engine takes it down.
#pragma once

#include "client/entry/class_list.h"
#include "engine/extension/interface.h"

namespace kest::client {

// The registration list the Scene level fills and registers in its order.
void use_class_list(ClassListFunction fill);

// The engine's initialize callback. The library asks for Scene as its first
// level; when Scene arrives it runs its Core, Servers and Scene steps in that
// order. Editor registers the documentation. False refuses the level (reported).
KestBool initialize_library_level(void* userdata, KestInitializationLevel level);

// The engine's deinitialize callback: Scene unregisters the classes and runs
// the Servers and Core steps' undoing.
void deinitialize_library_level(void* userdata, KestInitializationLevel level);

}  // namespace kest::client
