// The engine's main thread: every object, node and singleton call checks it
// runs there and raises the fatal error elsewhere. Value types are exempt.
#pragma once

#include <atomic>
#include <cstdint>
#include <source_location>

namespace godot::internal {

// Records the calling thread as the main thread (the extension entry, the
// scene tree and tests call it). Until it is recorded, the first engine call
// records its own thread.
void set_main_thread();
bool is_main_thread();

// The calling thread's identity: its thread pointer, distinct for every live
// thread and read without a call.
inline uintptr_t current_thread_token() { return reinterpret_cast<uintptr_t>(__builtin_thread_pointer()); }

// The recorded main thread's token, 0 while none is recorded.
extern std::atomic<uintptr_t> main_thread_token;

// Records or rejects a thread that is not the recorded main thread.
void ensure_main_thread_slow(std::source_location where);

// Raises the fatal error off the main thread. Called by nearly every engine
// call, so the main thread's answer is a load and a compare.
inline void ensure_main_thread(std::source_location where = std::source_location::current()) {
  if (main_thread_token.load(std::memory_order_relaxed) == current_thread_token()) [[likely]]
    return;
  ensure_main_thread_slow(where);
}

}  // namespace godot::internal
