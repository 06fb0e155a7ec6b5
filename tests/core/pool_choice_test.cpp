#include "core/platform/pool_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace kest::core {
namespace {

// What `steps` choices of 100 items came to, each step taking `pool_cost`
// or `thread_cost` seconds per item.
struct Steps {
  std::size_t pooled = 0;
  double seconds = 0.0;
};

Steps run_steps(PoolChoice& choice, int steps, double pool_cost, double thread_cost) {
  Steps run;
  for (int step = 0; step < steps; ++step) {
    const bool pool = choice.use_pool(100);
    const double seconds = 100 * (pool ? pool_cost : thread_cost);
    run.pooled += pool;
    run.seconds += seconds;
    choice.record(pool, 100, seconds);
  }
  return run;
}

std::size_t pooled_steps(PoolChoice& choice, int steps, double pool_cost, double thread_cost) {
  return run_steps(choice, steps, pool_cost, thread_cost).pooled;
}

// One step of `items` items at `cost` seconds per item, the way the choice
// gives; returns that way.
bool step(PoolChoice& choice, std::size_t items, double pool_cost, double thread_cost) {
  const bool pool = choice.use_pool(items);
  choice.record(pool, items, static_cast<double>(items) * (pool ? pool_cost : thread_cost));
  return pool;
}

TEST(PoolChoiceTest, TriesBothWaysFirstThenKeepsTheCheaper) {
  PoolChoice choice(10);
  EXPECT_TRUE(choice.use_pool(100)) << "the pool is tried first";
  choice.record(true, 100, 100 * 2e-6);
  EXPECT_TRUE(choice.use_pool(100)) << "its first step is not counted";
  choice.record(true, 100, 100 * 2e-6);
  EXPECT_FALSE(choice.use_pool(100)) << "then the calling thread";
  choice.record(false, 100, 100 * 1e-6);
  EXPECT_FALSE(choice.use_pool(100)) << "its first step is not counted either";
  choice.record(false, 100, 100 * 1e-6);
  EXPECT_FALSE(choice.use_pool(100)) << "then the cheaper way";
}

// The pool's first step starts its threads: however long it takes, the pool
// is judged by the steps after it.
TEST(PoolChoiceTest, ThePoolsFirstStepDoesNotCount) {
  PoolChoice choice(10);
  ASSERT_TRUE(choice.use_pool(100));
  choice.record(true, 100, 100 * 500e-6);
  EXPECT_GE(pooled_steps(choice, 200, 0.5e-6, 1e-6), 190u);
}

// Measurements taken at one size do not decide at a far other one: a pool
// that loses on small steps still gets its chance on large ones, and back.
TEST(PoolChoiceTest, AFarOtherStepSizeIsMeasuredAfresh) {
  PoolChoice choice(10);
  int pooled = 0;
  for (int i = 0; i < 200; ++i) pooled += step(choice, 100, 3e-6, 1e-6);
  EXPECT_LE(pooled, 10) << "small steps: the calling thread";
  pooled = 0;
  for (int i = 0; i < 200; ++i) pooled += step(choice, 2000, 0.5e-6, 1e-6);
  EXPECT_GE(pooled, 190) << "large steps: the pool";
  pooled = 0;
  for (int i = 0; i < 200; ++i) pooled += step(choice, 100, 3e-6, 1e-6);
  EXPECT_LE(pooled, 10) << "small again: the calling thread";
}

// A zone whose ship count moves a little (drones launched, ships dying)
// keeps its measurements: the dearer pool is not tried afresh.
TEST(PoolChoiceTest, ANearbyStepSizeKeepsTheMeasurements) {
  PoolChoice choice(10);
  for (int i = 0; i < 50; ++i) step(choice, 1000, 3e-6, 1e-6);
  int pooled = 0;
  for (int i = 0; i < 400; ++i) {
    const auto items = static_cast<std::size_t>(1000 + (i % 2 == 0 ? 1 : -1) * (i % 300));
    pooled += step(choice, items, 3e-6, 1e-6);
  }
  EXPECT_LE(pooled, static_cast<int>(400 / PoolChoice::kFirstRecheck)) << "only the rechecks";
}

// One step of the winning way held up for many times its usual cost (its
// thread descheduled) does not hand the steps to the dearer way for long.
TEST(PoolChoiceTest, OneHeldUpStepDoesNotHandTheStepsToTheDearerWay) {
  for (const bool pool_wins : {false, true}) {
    SCOPED_TRACE(pool_wins ? "pool winning" : "calling thread winning");
    const double pool_cost = pool_wins ? 0.5e-6 : 2e-6;
    PoolChoice choice(10);
    for (int i = 0; i < 100; ++i) step(choice, 100, pool_cost, 1e-6);
    const bool pool = choice.use_pool(100);
    ASSERT_EQ(pool, pool_wins);
    choice.record(pool, 100, 100 * 80e-6);
    const std::size_t pooled = pooled_steps(choice, 1000, pool_cost, 1e-6);
    if (pool_wins) {
      EXPECT_GE(pooled, 1000u - 1000u / PoolChoice::kFirstRecheck);
    } else {
      EXPECT_LE(pooled, 1000u / PoolChoice::kFirstRecheck);
    }
  }
}

// A pool whose first counted step was held up wins back within a few
// rechecks once its steps are quick: the rechecks are spaced by what they
// cost, not by the cost that one step left behind.
TEST(PoolChoiceTest, APoolHeldUpOnItsFirstCountedStepWinsBackSoon) {
  PoolChoice choice(10);
  ASSERT_TRUE(choice.use_pool(100));
  choice.record(true, 100, 100 * 1e-6);
  ASSERT_TRUE(choice.use_pool(100));
  choice.record(true, 100, 100 * 60e-6);
  EXPECT_GE(pooled_steps(choice, 1000, 0.5e-6, 1e-6), 700u);
}

// However much dearer the losing way is, its rechecks cost at most their
// share of the time beside always taking the cheaper way, and it is still
// measured again at least every kLastRecheck steps (which a far dearer way
// may then cost beyond the share).
TEST(PoolChoiceTest, RechecksTheDearerWayWithinTheirShareOfTheTime) {
  struct Case {
    const char* name;
    double pool_cost;
    double thread_cost;
  };
  const int steps = 16 * static_cast<int>(PoolChoice::kLastRecheck);
  for (const Case& c : {Case{"pool a little dearer", 1.1e-6, 1e-6}, Case{"pool twice as dear", 2e-6, 1e-6},
                        Case{"pool far dearer", 400e-6, 1e-6}, Case{"pool cheaper", 0.4e-6, 1e-6}}) {
    SCOPED_TRACE(c.name);
    PoolChoice choice(10);
    const Steps run = run_steps(choice, steps, c.pool_cost, c.thread_cost);
    const bool pool_wins = c.pool_cost < c.thread_cost;
    const double cheaper = 100 * std::min(c.pool_cost, c.thread_cost) * steps;
    const double extra = 100 * (std::max(c.pool_cost, c.thread_cost) - std::min(c.pool_cost, c.thread_cost));
    // The share, or one recheck per kLastRecheck steps when that costs more;
    // beyond it only the first tries (an uncounted step and a counted one)
    // and the first recheck.
    const double allowed =
        std::max(PoolChoice::kRecheckShare * cheaper, static_cast<double>(steps / PoolChoice::kLastRecheck) * extra);
    EXPECT_LE(run.seconds - cheaper, allowed + 3 * extra);
    const std::size_t rechecks = pool_wins ? steps - run.pooled : run.pooled;
    EXPECT_GE(rechecks, static_cast<std::size_t>(steps / PoolChoice::kLastRecheck));
  }
}

TEST(PoolChoiceTest, FollowsALoadThatComesAndGoes) {
  PoolChoice choice(10);
  const int steps = 2000;
  const auto share = static_cast<std::size_t>(PoolChoice::kRecheckShare * steps);
  // A quiet machine: the pool wins and keeps nearly every step.
  EXPECT_GE(pooled_steps(choice, steps, 0.5e-6, 1e-6), steps - 2 * share);
  // Loaded: the pool's workers now cost more than they save, and the steps
  // move to the calling thread at once.
  EXPECT_LE(pooled_steps(choice, steps, 3e-6, 1e-6), share);
  // Quiet again: within a few rechecks the pool wins back.
  EXPECT_GE(pooled_steps(choice, steps, 0.5e-6, 1e-6), static_cast<std::size_t>(steps - 800));
}

TEST(PoolChoiceTest, SmallStepsStayOnTheCallingThreadAndBadTimesAreIgnored) {
  PoolChoice choice(10);
  EXPECT_FALSE(choice.use_pool(9));
  choice.record(true, 0, 1.0);
  choice.record(true, 100, -1.0);
  EXPECT_TRUE(choice.use_pool(10)) << "nothing was measured yet";
  choice.record(true, 10, 10 * 1e-6);
  EXPECT_TRUE(choice.use_pool(10)) << "a first step is counted only once it was timed";
}

}  // namespace
}  // namespace kest::core
