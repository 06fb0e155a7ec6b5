/*
 * Checks that a thread's random draws can be repeated from a seed, stay in range and are untouched
 * by other threads or by new hash containers, and that a seeded string hash reacts to its whole
 * key. The sequence tests share one piece of state, the calling thread's generator, so they seed
 * it again right before each run of draws they compare.
 */
#include "core/platform/random.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/util/seeded_hash.h"

namespace kest::core {
namespace {

std::vector<float> draws(std::size_t n) {
  std::vector<float> values;
  for (std::size_t i = 0; i < n; ++i) values.push_back(random_unit());
  return values;
}

TEST(Random, SeedingRepeatsTheSequence) {
  seed_thread_random(1234);
  const auto first = draws(100);
  seed_thread_random(1234);
  EXPECT_EQ(draws(100), first);
  seed_thread_random(1235);
  EXPECT_NE(draws(100), first);
}

TEST(Random, UnitDrawsStayInTheHalfOpenRangeAndSpreadOverIt) {
  seed_thread_random(7);
  int low = 0;
  int high = 0;
  for (float value : draws(100000)) {
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
    low += value < 0.1f;
    high += value >= 0.9f;
  }
  // Each tenth holds about 10,000 of the draws.
  EXPECT_NEAR(low, 10000, 500);
  // With 100,000 draws the count in a tenth has a standard deviation of about 95, so 500 leaves
  // over five of them.
  EXPECT_NEAR(high, 10000, 500);
}

TEST(Random, SeedingOneThreadLeavesAnotherAlone) {
  seed_thread_random(99);
  const auto expected = draws(10);
  seed_thread_random(99);
  // Seeds and draws between this thread's seeding and its own draws: a generator shared by threads
  // would shift the sequence.
  std::thread other([] {
    seed_thread_random(5);
    draws(50);
  });
  other.join();
  EXPECT_EQ(draws(10), expected);
}

TEST(Random, MakingHashMapsDoesNotShiftASeededSequence) {
  seed_thread_random(3);
  const auto expected = draws(5);
  seed_thread_random(3);
  // Both get a hash seed, and one drawn from the thread's generator would shift the five draws
  // below.
  const SeededMap<std::uint64_t, int> first;
  const SeededSet<std::uint64_t> second;
  EXPECT_EQ(draws(5), expected);
  EXPECT_NE(first.hash_function().seed, second.hash_function().seed);
}

// Every byte of a key of every length counts, and so does the length.
TEST(SeededStringHash, EveryByteAndTheLengthChangeTheHash) {
  const SeededStringHash hash{12345};
  std::string key;
  std::vector<std::size_t> by_length;
  for (std::size_t length = 0; length <= 24; ++length) {
    key = std::string(length, 'a');
    by_length.push_back(hash(key));
    for (std::size_t at = 0; at < length; ++at) {
      std::string changed = key;
      changed[at] = 'b';
      EXPECT_NE(hash(changed), hash(key)) << "byte " << at << " of " << length;
    }
  }
  for (std::size_t a = 0; a < by_length.size(); ++a) {
    for (std::size_t b = a + 1; b < by_length.size(); ++b) EXPECT_NE(by_length[a], by_length[b]);
  }
  EXPECT_NE(SeededStringHash{1}("laser"), SeededStringHash{2}("laser"));
}

TEST(Random, UnseededThreadsStartFromDifferentStates) {
  std::vector<float> first(2);
  std::thread a([&] { first[0] = random_unit(); });
  a.join();
  std::thread b([&] { first[1] = random_unit(); });
  b.join();
  EXPECT_NE(first[0], first[1]);
}

}  // namespace
}  // namespace kest::core
