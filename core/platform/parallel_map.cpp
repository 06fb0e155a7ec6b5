#include "core/platform/parallel_map.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>

namespace kest::core {
namespace {

std::atomic<std::size_t> configured_workers{0};

void run_serial(std::size_t count, const std::function<void(std::size_t)>& body) {
  for (std::size_t index = 0; index < count; ++index) body(index);
}

void run_tbb(std::size_t count, const std::function<void(std::size_t)>& body) {
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count),
                    [&body](const tbb::blocked_range<std::size_t>& range) {
                      for (std::size_t index = range.begin(); index != range.end(); ++index) {
                        body(index);
                      }
                    });
}

// Each calling thread keeps its own arena of the configured size, so no
// lock guards it; it is rebuilt when the setting changes.
tbb::task_arena& arena_of(std::size_t workers) {
  thread_local std::unique_ptr<tbb::task_arena> arena;
  thread_local std::size_t arena_workers = 0;
  if (!arena || arena_workers != workers) {
    arena = std::make_unique<tbb::task_arena>(
        static_cast<int>(std::min<std::size_t>(workers, std::numeric_limits<int>::max())));
    arena_workers = workers;
  }
  return *arena;
}

}  // namespace

void set_parallel_workers(std::size_t workers) {
  configured_workers.store(workers, std::memory_order_relaxed);
}

std::size_t parallel_workers() { return configured_workers.load(std::memory_order_relaxed); }

void for_each_index(std::size_t count, const std::function<void(std::size_t)>& body) {
  const std::size_t workers = parallel_workers();
  if (workers == 1 || count <= 1) {
    run_serial(count, body);
  } else if (workers == 0) {
    run_tbb(count, body);
  } else {
    arena_of(workers).execute([&] { run_tbb(count, body); });
  }
}

}  // namespace kest::core
