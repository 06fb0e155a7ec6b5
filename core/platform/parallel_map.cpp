#include "core/platform/parallel_map.h"

#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace kest::core {
namespace {

// Arenas of distinct sizes a thread keeps before it drops its oldest.
constexpr std::size_t kArenasPerThread = 8;

// Ranges a map is cut into per worker, about. A few, so a worker held up
// (descheduled, its caches cold) leaves the others something to take over,
// but no more: each range is a task to hand out, and neighbouring items
// written by different workers share cache lines that then go back and
// forth between their cores.
constexpr std::size_t kRangesPerWorker = 2;

void run_tbb(std::size_t count, RangeBody body, std::size_t workers) {
  const std::size_t ranges = workers * kRangesPerWorker;
  const std::size_t grain = std::max<std::size_t>((count + ranges - 1) / ranges, 1);
  tbb::parallel_for(
      tbb::blocked_range<std::size_t>(0, count, grain),
      [body](const tbb::blocked_range<std::size_t>& range) { body(range.begin(), range.end()); },
      tbb::simple_partitioner());
}

// Each calling thread keeps its own arena per worker count, so no lock
// guards them and callers that alternate between two counts do not rebuild
// an arena on every call.
tbb::task_arena& arena_of(std::size_t workers) {
  using Entry = std::pair<std::size_t, std::unique_ptr<tbb::task_arena>>;
  thread_local std::vector<Entry> arenas;
  const auto found = std::find_if(arenas.begin(), arenas.end(),
                                  [&](const Entry& entry) { return entry.first == workers; });
  if (found != arenas.end()) return *found->second;
  if (arenas.size() == kArenasPerThread) arenas.erase(arenas.begin());
  arenas.emplace_back(workers,
                      std::make_unique<tbb::task_arena>(static_cast<int>(
                          std::min<std::size_t>(workers, std::numeric_limits<int>::max()))));
  return *arenas.back().second;
}

}  // namespace

std::size_t default_workers() { return static_cast<std::size_t>(tbb::info::default_concurrency()); }

void for_each_range(std::size_t count, RangeBody body, std::size_t workers) {
  if (count == 0) return;
  if (workers == 1 || count == 1) {
    body(0, count);
  } else if (workers == 0) {
    run_tbb(count, body, default_workers());
  } else {
    arena_of(workers).execute([&] { run_tbb(count, body, workers); });
  }
}

}  // namespace kest::core
