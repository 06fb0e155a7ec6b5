// The ships-by-id index of the tick against a scan of the list, for lists in
// the shapes the tick sees: ascending ids, drones joining at the end with
// higher or reused lower ids, duplicates, and no order at all.

#include "core/state/tick/ship_id_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace kest::core {
namespace {

std::vector<Ship> ships_with_ids(const std::vector<std::uint64_t>& ids) {
  std::vector<Ship> ships(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) ships[i].id = ids[i];
  return ships;
}

void expect_matches_scan(const std::vector<std::uint64_t>& ids) {
  const std::vector<Ship> ships = ships_with_ids(ids);
  ShipIdIndex index;
  index.rebuild(ships);
  std::vector<std::uint64_t> asked = ids;
  asked.push_back(0);
  asked.push_back(999999);
  for (const std::uint64_t id : asked) {
    std::vector<std::size_t> scanned;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (ids[i] == id) scanned.push_back(i);
    }
    std::vector<std::size_t> found;
    for (const auto& [entry_id, at] : index.all(id)) {
      EXPECT_EQ(entry_id, id);
      found.push_back(at);
    }
    EXPECT_EQ(found, scanned) << "id " << id;
    EXPECT_EQ(index.first(id), scanned.empty() ? std::nullopt : std::optional(scanned.front()));
  }
}

TEST(ShipIdIndex, FindsEveryShipOfAnIdInListOrder) {
  expect_matches_scan({});
  expect_matches_scan({1, 2, 3, 4});
  expect_matches_scan({1, 2, 3, 50000, 50001});
  // Drones reusing freed ids below those of the drones still out.
  expect_matches_scan({1, 2, 3, 50001, 50003, 50000, 50002});
  expect_matches_scan({1, 2, 2, 3, 50000, 2, 1});
  expect_matches_scan({9, 8, 7, 7, 1});
  std::mt19937_64 random(5);
  for (int round = 0; round < 50; ++round) {
    std::vector<std::uint64_t> ids(random() % 60);
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = round % 2 == 0 ? i + random() % 3 : random() % 20;
    expect_matches_scan(ids);
  }
}

// A rebuild replaces what the index held.
TEST(ShipIdIndex, RebuildForgetsTheFormerList) {
  ShipIdIndex index;
  index.rebuild(ships_with_ids({5, 6, 7}));
  index.rebuild(ships_with_ids({7, 1}));
  EXPECT_EQ(index.first(5), std::nullopt);
  EXPECT_EQ(index.first(7), std::optional<std::size_t>(0));
  EXPECT_EQ(index.first(1), std::optional<std::size_t>(1));
}

}  // namespace
}  // namespace kest::core
