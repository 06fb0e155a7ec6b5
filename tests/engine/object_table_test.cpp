// The table of live objects by id: inserts, lookups and erases in any order
// checked against a plain map, ids that are never handed out twice although
// slots are reused, and lookups of ids the table never gave.
#include "engine/object/object_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using godot::internal::ObjectTable;

namespace {

godot::Object* fake(uint64_t n) { return reinterpret_cast<godot::Object*>(n * 16); }

TEST(ObjectTable, AgreesWithAPlainMapAndNeverGivesAnIdTwice) {
  ObjectTable table;
  std::map<uint64_t, godot::Object*> expected;
  std::set<uint64_t> given;
  std::mt19937_64 random(7);
  for (uint64_t round = 1; round <= 20000; ++round) {
    if (expected.empty() || random() % 3 != 0) {
      const uint64_t id = table.insert(fake(round));
      EXPECT_NE(id, 0u);
      EXPECT_TRUE(given.insert(id).second) << "id given twice";
      expected[id] = fake(round);
    } else {
      auto it = expected.begin();
      std::advance(it, static_cast<long>(random() % expected.size()));
      table.erase(it->first);
      expected.erase(it);
    }
  }
  EXPECT_EQ(table.size(), expected.size());
  for (const uint64_t id : given) {
    const auto it = expected.find(id);
    EXPECT_EQ(table.find(id), it == expected.end() ? nullptr : it->second);
  }
}

TEST(ObjectTable, TheIdOfAFreedObjectMissesEvenWhenItsSlotHoldsAnother) {
  ObjectTable table;
  const uint64_t first = table.insert(fake(1));
  table.erase(first);
  const uint64_t second = table.insert(fake(2));
  EXPECT_EQ(second & ((uint64_t{1} << ObjectTable::kSlotBits) - 1),
            first & ((uint64_t{1} << ObjectTable::kSlotBits) - 1));
  EXPECT_EQ(table.find(first), nullptr);
  EXPECT_EQ(table.find(second), fake(2));
  table.erase(first);  // stale: the slot's new object stays
  EXPECT_EQ(table.find(second), fake(2));
  EXPECT_EQ(table.size(), 1u);
  // Ids the table never gave: none, a slot past the end, a wrong serial.
  EXPECT_EQ(table.find(0), nullptr);
  EXPECT_EQ(table.find(second + 1), nullptr);
  EXPECT_EQ(table.find(second + (uint64_t{1} << ObjectTable::kSlotBits)), nullptr);
  table.erase(0);
  EXPECT_EQ(table.size(), 1u);
}

}  // namespace
