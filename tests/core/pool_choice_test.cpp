#include "core/platform/pool_choice.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace kest::core {
namespace {

// Runs `steps` choices of 100 items, each taking `pool_cost` or
// `thread_cost` seconds per item; returns how many went to the pool.
std::size_t pooled_steps(PoolChoice& choice, int steps, double pool_cost, double thread_cost) {
  std::size_t pooled = 0;
  for (int step = 0; step < steps; ++step) {
    const bool pool = choice.use_pool(100);
    pooled += pool;
    choice.record(pool, 100, 100 * (pool ? pool_cost : thread_cost));
  }
  return pooled;
}

TEST(PoolChoiceTest, TriesBothWaysThenKeepsTheCheaperAndRechecksTheOtherLessAndLess) {
  PoolChoice choice(10);
  EXPECT_TRUE(choice.use_pool(100)) << "the pool is tried first";
  choice.record(true, 100, 100 * 2e-6);
  EXPECT_FALSE(choice.use_pool(100)) << "then the calling thread";
  choice.record(false, 100, 100 * 1e-6);
  // The calling thread stays cheaper: the pool is measured again after 32
  // steps, then after 64, 128, and from then on every 256.
  EXPECT_EQ(pooled_steps(choice, 32 + 64 + 128 + 256, 2e-6, 1e-6), 4u);
  EXPECT_EQ(pooled_steps(choice, 4 * 256, 2e-6, 1e-6), 4u);
}

TEST(PoolChoiceTest, FollowsALoadThatComesAndGoes) {
  PoolChoice choice(10);
  const int steps = 2000;
  // A quiet machine: the pool wins and keeps nearly every step.
  EXPECT_GE(pooled_steps(choice, steps, 0.5e-6, 1e-6), static_cast<std::size_t>(steps - 10));
  // Loaded: the pool's workers now cost more than they save, and the steps
  // move to the calling thread at once.
  EXPECT_LE(pooled_steps(choice, steps, 3e-6, 1e-6), 10u);
  // Quiet again: within a few rechecks the pool wins back.
  EXPECT_GE(pooled_steps(choice, steps, 0.5e-6, 1e-6), static_cast<std::size_t>(steps - 800));
}

TEST(PoolChoiceTest, SmallStepsStayOnTheCallingThreadAndBadTimesAreIgnored) {
  PoolChoice choice(10);
  EXPECT_FALSE(choice.use_pool(9));
  choice.record(true, 0, 1.0);
  choice.record(true, 100, -1.0);
  EXPECT_TRUE(choice.use_pool(10)) << "nothing was measured yet";
}

}  // namespace
}  // namespace kest::core
