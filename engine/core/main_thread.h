// The engine's main thread: every object, node and singleton call checks it
// runs there and raises the fatal error elsewhere. Value types are exempt.
#pragma once

#include <source_location>

namespace godot::internal {

// Records the calling thread as the main thread (the extension entry, the
// scene tree and tests call it). Until it is recorded, the first engine call
// records its own thread.
void set_main_thread();
bool is_main_thread();
// Raises the fatal error off the main thread.
void ensure_main_thread(std::source_location where = std::source_location::current());

}  // namespace godot::internal
