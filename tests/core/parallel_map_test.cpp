/*
 * Checks what parallel_map and for_each_range promise: results in index order, one call per index,
 * the requested worker count, and exceptions that reach the caller. Most tests repeat the same
 * work for several worker counts, with one worker as the serial case. Callbacks may run on several
 * threads at once, so shared records use atomics or a lock, or are read after a join.
 */
#include "core/platform/parallel_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kest::core {
namespace {

// A result whose value depends on the index in a way that scrambled slots
// would show.
std::string work(std::size_t index) {
  // Unsigned multiplication wraps modulo 2^64, so the value is the same on each run and thread.
  // The rounds also give each call some work to do.
  std::uint64_t h = index * 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 200; ++i) h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
  return std::to_string(index) + ":" + std::to_string(h);
}

TEST(ParallelMapTest, SameOrderedResultForEveryWorkerCount) {
  const auto serial = parallel_map(5000, work, 1);
  ASSERT_EQ(serial.size(), 5000u);
  // Ties the serial result to work itself; comparing the maps with each other alone would miss an
  // error they share.
  EXPECT_EQ(serial[4321], work(4321));
  // 0 asks for the default worker count.
  for (std::size_t workers : {0u, 2u, 3u, 8u, 15u}) {
    EXPECT_EQ(parallel_map(5000, work, workers), serial) << workers << " workers";
  }
}

TEST(ParallelMapTest, CallsEachIndexExactlyOnce) {
  for (std::size_t workers : {1u, 2u, 8u}) {
    // Atomics can be neither copied nor moved, so the vector gets its full size at once. A doubled
    // call on two threads would then count as 2 rather than race.
    std::vector<std::atomic<int>> calls(1000);
    const auto results = parallel_map(
        calls.size(),
        [&](std::size_t i) {
          calls[i].fetch_add(1);
          return i;
        },
        workers);
    for (std::size_t i = 0; i < calls.size(); ++i) {
      ASSERT_EQ(calls[i].load(), 1) << i;
      ASSERT_EQ(results[i], i);
    }
  }
}

TEST(ParallelMapTest, OneWorkerStaysOnTheCallingThread) {
  const auto caller = std::this_thread::get_id();
  const auto threads = parallel_map(
      100, [](std::size_t) { return std::this_thread::get_id(); }, 1);
  for (const auto& id : threads) EXPECT_EQ(id, caller);
}

// Two callers with different worker counts at the same time, as two worlds
// or a test beside a world would be: each map keeps its own count. The
// bodies wait a little so that a pool allowed to spread surely does.
TEST(ParallelMapTest, CallersWithDifferentWorkerCountsDoNotChangeEachOthersPool) {
  constexpr int kRounds = 40;
  const auto waiting_thread_id = [](std::size_t) {
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    return std::this_thread::get_id();
  };
  // Holds both threads until each has started, so that their rounds overlap.
  std::barrier both_ready(2);
  // Each of these two results is written by one thread and read after both joins, which is why
  // neither needs to be atomic.
  bool serial_left_its_thread = false;
  std::size_t most_pooled_threads = 0;
  std::thread serial_caller([&] {
    both_ready.arrive_and_wait();
    const auto self = std::this_thread::get_id();
    for (int round = 0; round < kRounds; ++round) {
      const auto threads = parallel_map(128, waiting_thread_id, 1);
      // The |= keeps a failure from an earlier round.
      serial_left_its_thread |= std::any_of(threads.begin(), threads.end(), [&](auto id) { return id != self; });
    }
  });
  std::thread pooled_caller([&] {
    both_ready.arrive_and_wait();
    for (int round = 0; round < kRounds; ++round) {
      const auto threads = parallel_map(128, waiting_thread_id, 2);
      const std::set<std::thread::id> distinct(threads.begin(), threads.end());
      // Keeps the highest count over all rounds: one round on two threads is enough to reach 2,
      // and a single round on three would fail the check.
      most_pooled_threads = std::max(most_pooled_threads, distinct.size());
    }
  });
  serial_caller.join();
  pooled_caller.join();
  EXPECT_FALSE(serial_left_its_thread) << "the one-worker map ran on other threads";
  EXPECT_EQ(most_pooled_threads, 2u) << "the two-worker map did not run on two threads";
}

// A map is cut into a few contiguous ranges per worker, never into single
// items (neighbouring results written by different workers would share
// cache lines), and the ranges cover every index once.
TEST(ParallelMapTest, ShareOutAFewRangesPerWorker) {
  struct Case {
    std::size_t count;
    std::size_t workers;
  };
  for (const Case& c : {Case{2000, 2}, Case{500, 8}, Case{2000, 0}, Case{37, 4}, Case{5, 8}}) {
    SCOPED_TRACE(std::to_string(c.count) + " items on " + std::to_string(c.workers) + " workers");
    const std::size_t workers = c.workers == 0 ? default_workers() : c.workers;
    std::mutex guard;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for_each_range(
        c.count,
        [&](std::size_t begin, std::size_t end) {
          // The callback can run on several workers at once, and emplace_back on a shared vector
          // is not thread-safe.
          const std::lock_guard lock(guard);
          ranges.emplace_back(begin, end);
        },
        c.workers);
    // Ranges finish in no fixed order. Once sorted, each must begin where the one before it ended,
    // which rules out gaps and overlaps.
    std::sort(ranges.begin(), ranges.end());
    std::size_t covered = 0;
    for (const auto& [begin, end] : ranges) {
      ASSERT_EQ(begin, covered);
      ASSERT_LT(begin, end);
      covered = end;
    }
    EXPECT_EQ(covered, c.count);
    EXPECT_LE(ranges.size(), 4 * workers);
    // 2000 items on 2 workers allow at most 8 ranges of at least 250. For 5 items on 8 workers, 5
    // / 32 is 0, so the floor is raised to 1.
    const std::size_t smallest = std::max<std::size_t>(c.count / (4 * workers), 1);
    for (const auto& [begin, end] : ranges) EXPECT_GE(end - begin, smallest);
  }
}

TEST(ParallelMapTest, EmptyRangeAndResultsWithoutDefaultConstructor) {
  // Without a default constructor, result slots cannot be filled with blanks first and assigned
  // later.
  struct NoDefault {
    explicit NoDefault(std::size_t v) : value(v) {}
    std::size_t value;
  };
  for (std::size_t workers : {1u, 4u}) {
    EXPECT_TRUE(parallel_map(
                    0, [](std::size_t i) { return NoDefault(i); }, workers)
                    .empty());
    const auto results = parallel_map(
        3, [](std::size_t i) { return NoDefault(i * 2); }, workers);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].value, 4u);
  }
}

TEST(ParallelMapTest, ExceptionFromACallbackReachesTheCaller) {
  for (std::size_t workers : {1u, 4u}) {
    EXPECT_THROW(parallel_map(
                     100,
                     [](std::size_t i) {
                       // With four workers this may be thrown off the calling thread, where an
                       // exception that escaped would end the program; it has to be carried back
                       // with its type intact.
                       if (i == 57) throw std::runtime_error("broken");
                       return i;
                     },
                     workers),
                 std::runtime_error);
  }
}

}  // namespace
}  // namespace kest::core
