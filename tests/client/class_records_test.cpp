/*
 * Checks the order in which recorded classes are to be registered, and the errors for records that
 * allow no order. Each test passes its records through order_of, which turns either outcome into a
 * list of strings so that one comparison covers both.
 */
#include "client/entry/class_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kest::client {
namespace {

void nothing() {}

std::vector<std::string> order_of(const std::vector<ClassRecord>& records) {
  ClassRecords collected;
  for (const ClassRecord& record : records) collected.add(record);
  const auto order = collected.registration_order();
  // An error becomes a single entry with a prefix that no class name here has.
  if (!order) return {"error: " + order.error()};
  std::vector<std::string> names;
  for (const ClassRecord* record : *order) names.emplace_back(record->name);
  return names;
}

TEST(ClassRecordsTest, BasesComeBeforeDerivedClassesWhateverTheLoadOrder) {
  using Names = std::vector<std::string>;
  // Unrelated classes are expected by name, so KestA precedes KestB though it was added second. A
  // base outranks the name: KestZ precedes KestChild.
  const struct {
    std::vector<ClassRecord> records;
    Names order;
  } cases[] = {
      {{}, {}},
      {{{"KestB", "Node", nothing}, {"KestA", "Node2D", nothing}}, Names{"KestA", "KestB"}},
      {{{"KestLeaf", "KestMiddle", nothing},
        {"KestMiddle", "KestRoot", nothing},
        {"KestRoot", "Node", nothing},
        {"KestAside", "Control", nothing}},
       Names{"KestAside", "KestRoot", "KestMiddle", "KestLeaf"}},
      {{{"KestZ", "Node", nothing}, {"KestChild", "KestZ", nothing}}, Names{"KestZ", "KestChild"}},
  };
  for (const auto& c : cases) EXPECT_EQ(order_of(c.records), c.order);
}

TEST(ClassRecordsTest, DuplicatesAndBaseLoopsAreErrors) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(order_of({{"KestA", "Node", nothing}, {"KestA", "Node2D", nothing}}),
            Names{"error: class KestA is recorded twice"});
  EXPECT_EQ(order_of({{"KestA", "KestB", nothing}, {"KestB", "KestA", nothing}}),
            Names{"error: the base classes of KestA loop"});
  // A class that is its own base counts as a loop of one.
  EXPECT_EQ(order_of({{"KestSelf", "KestSelf", nothing}}), Names{"error: the base classes of KestSelf loop"});
}

}  // namespace
}  // namespace kest::client
