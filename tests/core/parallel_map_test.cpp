#include "core/platform/parallel_map.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kest::core {
namespace {

class ParallelMapTest : public ::testing::Test {
 protected:
  void TearDown() override { set_parallel_workers(0); }
};

// A result whose value depends on the index in a way that scrambled slots
// would show.
std::string work(std::size_t index) {
  std::uint64_t h = index * 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 200; ++i) h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
  return std::to_string(index) + ":" + std::to_string(h);
}

TEST_F(ParallelMapTest, SameOrderedResultForEveryWorkerCount) {
  set_parallel_workers(1);
  const auto serial = parallel_map(5000, work);
  ASSERT_EQ(serial.size(), 5000u);
  EXPECT_EQ(serial[4321], work(4321));
  for (std::size_t workers : {0u, 2u, 3u, 8u, 15u}) {
    set_parallel_workers(workers);
    EXPECT_EQ(parallel_map(5000, work), serial) << workers << " workers";
  }
}

TEST_F(ParallelMapTest, CallsEachIndexExactlyOnce) {
  for (std::size_t workers : {1u, 2u, 8u}) {
    set_parallel_workers(workers);
    std::vector<std::atomic<int>> calls(1000);
    const auto results = parallel_map(calls.size(), [&](std::size_t i) {
      calls[i].fetch_add(1);
      return i;
    });
    for (std::size_t i = 0; i < calls.size(); ++i) {
      ASSERT_EQ(calls[i].load(), 1) << i;
      ASSERT_EQ(results[i], i);
    }
  }
}

TEST_F(ParallelMapTest, SerialSettingStaysOnTheCallingThread) {
  set_parallel_workers(1);
  const auto caller = std::this_thread::get_id();
  const auto threads = parallel_map(100, [](std::size_t) { return std::this_thread::get_id(); });
  for (const auto& id : threads) EXPECT_EQ(id, caller);
}

TEST_F(ParallelMapTest, EmptyRangeAndResultsWithoutDefaultConstructor) {
  struct NoDefault {
    explicit NoDefault(std::size_t v) : value(v) {}
    std::size_t value;
  };
  for (std::size_t workers : {1u, 4u}) {
    set_parallel_workers(workers);
    EXPECT_TRUE(parallel_map(0, [](std::size_t i) { return NoDefault(i); }).empty());
    const auto results = parallel_map(3, [](std::size_t i) { return NoDefault(i * 2); });
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].value, 4u);
  }
}

TEST_F(ParallelMapTest, ExceptionFromACallbackReachesTheCaller) {
  for (std::size_t workers : {1u, 4u}) {
    set_parallel_workers(workers);
    EXPECT_THROW(parallel_map(100,
                              [](std::size_t i) {
                                if (i == 57) throw std::runtime_error("broken");
                                return i;
                              }),
                 std::runtime_error);
  }
}

}  // namespace
}  // namespace kest::core
