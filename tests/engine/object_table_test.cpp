// The table of live objects by id: inserts, lookups and erases in any order
// across growth, checked against a plain map.
#include "engine/object/object_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using godot::internal::ObjectTable;

namespace {

godot::Object* fake(uint64_t id) { return reinterpret_cast<godot::Object*>(id * 16); }

TEST(ObjectTable, AgreesWithAPlainMapThroughGrowthAndErasesInAnyOrder) {
  ObjectTable table;
  std::map<uint64_t, godot::Object*> expected;
  std::mt19937_64 random(7);
  uint64_t next = 1;
  for (int round = 0; round < 20000; ++round) {
    if (expected.empty() || random() % 3 != 0) {
      table.insert(next, fake(next));
      expected[next] = fake(next);
      ++next;
    } else {
      auto it = expected.begin();
      std::advance(it, static_cast<long>(random() % expected.size()));
      table.erase(it->first);
      expected.erase(it);
    }
  }
  EXPECT_EQ(table.size(), expected.size());
  for (uint64_t id = 0; id <= next; ++id) {
    const auto it = expected.find(id);
    EXPECT_EQ(table.find(id), it == expected.end() ? nullptr : it->second) << id;
  }
}

TEST(ObjectTable, IdsThatShareAHomeSlotSurviveTheEraseOfTheFirst) {
  ObjectTable table;
  table.insert(1, fake(1));
  table.insert(1025, fake(1025));  // same home slot in a 1024-slot table
  table.insert(2, fake(2));
  table.erase(1);
  EXPECT_EQ(table.find(1), nullptr);
  EXPECT_EQ(table.find(1025), fake(1025));
  EXPECT_EQ(table.find(2), fake(2));
  table.erase(3);  // absent: nothing happens
  EXPECT_EQ(table.size(), 2u);
}

}  // namespace
