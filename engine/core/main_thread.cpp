#include "engine/core/main_thread.h"

#include <atomic>
#include <thread>

#include "engine/core/error_macros.h"

namespace godot::internal {

namespace {

std::atomic<std::thread::id>& main_thread_id() {
  static std::atomic<std::thread::id> id{std::thread::id()};
  return id;
}

}  // namespace

void set_main_thread() { main_thread_id().store(std::this_thread::get_id()); }

bool is_main_thread() {
  const std::thread::id self = std::this_thread::get_id();
  // A plain read on every call; the exchange only while nothing is recorded.
  std::thread::id recorded = main_thread_id().load(std::memory_order_acquire);
  if (recorded == self) return true;
  // The first engine call records its thread when nothing was recorded.
  if (recorded == std::thread::id() && main_thread_id().compare_exchange_strong(recorded, self)) return true;
  return recorded == self;
}

void ensure_main_thread(std::source_location where) {
  if (is_main_thread()) return;
  fatal("engine call off the main thread", where);
}

}  // namespace godot::internal
