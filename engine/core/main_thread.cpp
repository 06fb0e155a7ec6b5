/*
 * Holds the main thread's token and settles the cases that the inline check in the header does not
 * pass.
 */
#include "engine/core/main_thread.h"

#include "engine/core/error_macros.h"

namespace godot::internal {

std::atomic<uintptr_t> main_thread_token{0};

void set_main_thread() { main_thread_token.store(current_thread_token()); }

bool is_main_thread() {
  const uintptr_t self = current_thread_token();
  uintptr_t recorded = main_thread_token.load(std::memory_order_acquire);
  if (recorded == self) return true;
  // The first engine call records its thread when nothing was recorded.
  if (recorded == 0 && main_thread_token.compare_exchange_strong(recorded, self)) return true;
  // A failed exchange loads the winner's token into recorded, so a thread that lost the race gets
  // false.
  return recorded == self;
}

void ensure_main_thread_slow(std::source_location where) {
  if (is_main_thread()) return;
  fatal("engine call off the main thread", where);
}

}  // namespace godot::internal
