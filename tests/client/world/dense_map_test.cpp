// The world's dense hash map against a plain map through growth, single
// removals (the last entry moves into the gap) and bulk removals, for id and
// text keys.
#include "client/world/dense_map.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace kest::client::world {
namespace {

// Both directions are checked: each plain key must be found in the dense map, and each dense entry
// must exist in the plain map. A failed ASSERT returns from this helper alone, so the caller's
// rounds continue after it.
template <class Key>
void expect_same(const DenseMap<Key, int>& dense, const std::map<Key, int>& plain) {
  ASSERT_EQ(dense.size(), plain.size());
  for (const auto& [key, value] : plain) {
    const int* found = dense.find(key);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, value);
  }
  // Lookups alone would miss a stale or doubled entry left in the storage. The walk catches it,
  // because its count must equal the plain map's size.
  std::size_t walked = 0;
  for (const auto& entry : dense) {
    ASSERT_TRUE(plain.contains(entry.key));
    EXPECT_EQ(plain.at(entry.key), entry.value);
    ++walked;
  }
  EXPECT_EQ(walked, plain.size());
}

template <class Key, class MakeKey>
void run_against_plain_map(MakeKey make_key) {
  // The fixed seed repeats the same sequence of operations on each run, so a failure can be
  // reproduced.
  std::mt19937 random(11);
  DenseMap<Key, int> dense;
  std::map<Key, int> plain;
  for (int round = 0; round < 4000; ++round) {
    // With 700 possible keys over 4000 rounds, keys come back often, so writes also overwrite and
    // takes also hit present entries.
    const Key key = make_key(random() % 700);
    switch (random() % 4) {
      case 0:
      case 1:
        dense[key] = round;
        plain[key] = round;
        break;
      case 2: {
        const auto taken = dense.take(key);
        const auto found = plain.find(key);
        ASSERT_EQ(taken.has_value(), found != plain.end());
        if (taken) {
          EXPECT_EQ(*taken, found->second);
        }
        if (found != plain.end()) plain.erase(found);
        break;
      }
      default: EXPECT_EQ(dense.contains(key), plain.contains(key));
    }
    // Runs at rounds 499, 999 and so on up to 3999, eight times in all. Values are round numbers,
    // so the predicate drops the entries last written in an odd round.
    if (round % 500 == 499) {
      const auto odd = [](int value) { return value % 2 == 1; };
      dense.erase_if([&odd](const auto& entry) { return odd(entry.value); });
      std::erase_if(plain, [&odd](const auto& entry) { return odd(entry.second); });
    }
    if (round % 100 == 0) expect_same(dense, plain);
  }
  expect_same(dense, plain);
  dense.clear();
  EXPECT_TRUE(dense.empty());
  EXPECT_FALSE(dense.contains(make_key(1)));
}

// The shift leaves the low 20 bits of each key equal to 1, so a hash that used just those bits
// would put all keys together.
TEST(DenseMap, AgreesWithAPlainMapForIdKeys) {
  // Packed ids share their low bits, as the world's keys do.
  run_against_plain_map<std::uint64_t>([](std::uint64_t n) { return (n << 20) | 1u; });
}

TEST(DenseMap, AgreesWithAPlainMapForTextKeys) {
  run_against_plain_map<std::string>([](std::uint64_t n) { return "meteor-" + std::to_string(n); });
}

TEST(DenseMap, AnEmptyMapFindsAndTakesNothing) {
  DenseMap<std::uint64_t, int> dense;
  EXPECT_EQ(dense.find(3), nullptr);
  EXPECT_FALSE(dense.take(3).has_value());
  dense.erase_if([](const auto&) { return true; });
  EXPECT_TRUE(dense.empty());
}

}  // namespace
}  // namespace kest::client::world
