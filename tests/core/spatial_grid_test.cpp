#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/spatial.h"
#include "named_case.h"

namespace kest::core {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<std::uint32_t> query(const SpatialGrid& grid, float x, float y, float radius) {
  std::vector<std::uint32_t> out = {999};  // a query starts by clearing
  grid.query(x, y, radius, out);
  return out;
}

// Whether the rebuild indexes a coordinate: truncated toward zero into 0..dim-1.
bool indexed_coordinate(float value, const SpatialGrid& grid) {
  const float scaled = std::isnan(value) ? 0.0F : std::trunc(value * grid.inv_cell_size);
  return scaled >= 0.0F && scaled < static_cast<float>(grid.dim);
}

struct LayoutCase : cases::NamedCase {
  std::uint32_t seed;
  std::uint64_t dim;
  float cell_size;
  int entities;
};

class GridAgainstBruteForceTest : public testing::TestWithParam<LayoutCase> {};

// Random layouts spread over and around the grid, with points on cell edges,
// on the map edges and outside it: every query must return each indexed
// entity inside the circle, nothing twice, nothing from a cell that does not
// touch the circle's bounding square, and in row-major cell order.
TEST_P(GridAgainstBruteForceTest, QueriesCoverTheCircle) {
  const LayoutCase c = GetParam();
  std::mt19937 rng(c.seed);
  const float side = static_cast<float>(c.dim) * c.cell_size;
  std::uniform_real_distribution<float> coordinate(-1.5F * c.cell_size, side + 1.5F * c.cell_size);
  std::uniform_int_distribution<int> edge(-2, static_cast<int>(c.dim) + 1);
  std::uniform_int_distribution<int> kind(0, 3);
  auto draw = [&] {
    // Every fourth coordinate lies exactly on a cell edge.
    return kind(rng) == 0 ? static_cast<float>(edge(rng)) * c.cell_size : coordinate(rng);
  };

  SpatialGrid grid(c.dim, c.cell_size);
  std::vector<GridPoint> points;
  for (int i = 0; i < c.entities; ++i) points.push_back({draw(), draw()});
  grid.rebuild(points);

  std::uniform_real_distribution<float> radius(0.0F, 2.5F * c.cell_size);
  for (int q = 0; q < 300; ++q) {
    const float x = draw();
    const float y = draw();
    const float r = q % 10 == 0 ? 0.0F : radius(rng);
    const std::vector<std::uint32_t> found = query(grid, x, y, r);

    const std::set<std::uint32_t> unique(found.begin(), found.end());
    ASSERT_EQ(unique.size(), found.size()) << "an entity came out twice";
    for (std::uint32_t i = 0; i < points.size(); ++i) {
      const GridPoint p = points[i];
      const bool indexed = indexed_coordinate(p.x, grid) && indexed_coordinate(p.y, grid);
      // Coordinates just below 0 sit in the first row or column, which a
      // square lying wholly below 0 does not reach (the query floors).
      const bool reachable = (p.x >= 0.0F || x + r >= 0.0F) && (p.y >= 0.0F || y + r >= 0.0F);
      // Points right on the circle may fall either way in float arithmetic.
      const bool inside = std::hypot(p.x - x, p.y - y) <= r * 0.9999F;
      if (indexed && reachable && inside) {
        ASSERT_TRUE(unique.contains(i)) << "missed " << i << " query " << q;
      }
    }
    std::int64_t previous_cell = -1;
    std::uint32_t previous_index = 0;
    for (std::uint32_t i : found) {
      const GridPoint p = points[i];
      ASSERT_TRUE(indexed_coordinate(p.x, grid) && indexed_coordinate(p.y, grid));
      // Its cell touches the square, so it lies within one cell of it
      // (counting coordinates just below 0 as 0).
      ASSERT_LE(std::fabs(std::max(p.x, 0.0F) - x), r + c.cell_size * 1.001F);
      ASSERT_LE(std::fabs(std::max(p.y, 0.0F) - y), r + c.cell_size * 1.001F);
      const auto column = static_cast<std::int64_t>(p.x * grid.inv_cell_size);
      const auto row = static_cast<std::int64_t>(p.y * grid.inv_cell_size);
      const std::int64_t cell = column + row * static_cast<std::int64_t>(c.dim);
      ASSERT_TRUE(cell > previous_cell || (cell == previous_cell && i > previous_index)) << "out of order";
      previous_cell = cell;
      previous_index = i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GridAgainstBruteForceTest,
    testing::Values(LayoutCase{"DefaultMap", 1, 26, 200.0F, 400}, LayoutCase{"DefaultMapCrowded", 2, 26, 200.0F, 3000},
                    LayoutCase{"OneCell", 3, 1, 200.0F, 50}, LayoutCase{"FractionalCellSize", 4, 7, 33.5F, 500},
                    LayoutCase{"WideMap", 5, 81, 200.0F, 2000}, LayoutCase{"FewLargeCells", 6, 3, 1000.0F, 5}),
    cases::case_name);

TEST(SpatialGridTest, RebuildIndexesByTruncation) {
  SpatialGrid grid(26, 200.0F);
  // Column 26 is past the grid; -150 truncates into column 0; NaN counts as 0;
  // -200 and infinity are outside.
  grid.rebuild(std::vector<GridPoint>{
      {5200.0F, 10.0F}, {-150.0F, 10.0F}, {kNaN, 10.0F}, {-200.0F, 10.0F}, {kInf, 10.0F}, {10.0F, -kInf}});
  EXPECT_THAT(query(grid, 0.0F, 0.0F, 1.0F), ElementsAre(1, 2));
  EXPECT_THAT(query(grid, 5199.0F, 10.0F, 1000.0F), IsEmpty());
  // The query floors: a square wholly below 0 reaches column -1, not the
  // column 0 that holds -150.
  EXPECT_THAT(query(grid, -160.0F, 10.0F, 15.0F), IsEmpty());
}

// Where a coordinate lands on a side of 4 cells of 10: truncated toward zero,
// so just above -10 is still column 0, and not a number is column 0.
struct EdgeCase : cases::NamedCase {
  float x;
  std::optional<std::uint64_t> column;  // none: left out
};

class RebuildEdgeTest : public testing::TestWithParam<EdgeCase> {};

TEST_P(RebuildEdgeTest, CoordinateLandsInItsTruncatedColumn) {
  SpatialGrid grid(4, 10.0F);
  grid.rebuild(std::vector<GridPoint>{{GetParam().x, 5.0F}});
  for (std::uint64_t column = 0; column < 4; ++column) {
    const auto found = query(grid, static_cast<float>(column) * 10.0F + 5.0F, 5.0F, 1.0F);
    EXPECT_EQ(!found.empty(), GetParam().column == column) << "column " << column;
  }
}

INSTANTIATE_TEST_SUITE_P(
    SpatialGridTest, RebuildEdgeTest,
    testing::Values(EdgeCase{"FirstCell", 0.0F, 0}, EdgeCase{"NegativeZero", -0.0F, 0},
                    EdgeCase{"JustAboveMinusOneCell", std::nextafter(-10.0F, 0.0F), 0},
                    EdgeCase{"MinusOneCell", -10.0F, std::nullopt},
                    EdgeCase{"TinyNegative", -std::numeric_limits<float>::denorm_min(), 0},
                    EdgeCase{"CellEdge", 10.0F, 1}, EdgeCase{"JustBelowTheFarEdge", std::nextafter(40.0F, 0.0F), 3},
                    EdgeCase{"FarEdge", 40.0F, std::nullopt}, EdgeCase{"PastTheInt32Range", 3e10F, std::nullopt},
                    EdgeCase{"BelowTheInt32Range", -3e10F, std::nullopt}, EdgeCase{"Infinity", kInf, std::nullopt},
                    EdgeCase{"MinusInfinity", -kInf, std::nullopt}, EdgeCase{"NotANumber", kNaN, 0}),
    cases::case_name);

TEST(SpatialGridTest, ResultsComeOutByCellThenByPosition) {
  SpatialGrid grid(4, 10.0F);
  grid.rebuild(std::vector<GridPoint>{{15, 15}, {5, 5}, {15, 5}, {1, 1}, {5, 15}, {9, 9}});
  EXPECT_THAT(query(grid, 10.0F, 10.0F, 5.0F), ElementsAre(1, 3, 5, 2, 4, 0));
}

TEST(SpatialGridTest, QueryEdges) {
  SpatialGrid grid(4, 10.0F);
  grid.rebuild(std::vector<GridPoint>{{5, 5}, {35, 35}, {35, 5}});
  // A negative (or not-a-number) radius is no circle, even where its square
  // would still name a cell.
  EXPECT_THAT(query(grid, 5.0F, 5.0F, -0.5F), IsEmpty());
  EXPECT_THAT(query(grid, 5.0F, 5.0F, kNaN), IsEmpty());
  EXPECT_THAT(query(grid, 5.0F, 5.0F, 0.0F), ElementsAre(0));
  // A square reaching past the grid gives the cells inside only.
  EXPECT_THAT(query(grid, 39.0F, 39.0F, 8.0F), ElementsAre(1));
  EXPECT_THAT(query(grid, -30.0F, -30.0F, 15.0F), IsEmpty());
  EXPECT_THAT(query(grid, 100.0F, 5.0F, 50.0F), IsEmpty());
  // Radii far beyond the 32-bit cell range are cut to the grid, not walked.
  EXPECT_THAT(query(grid, 0.0F, 0.0F, 1e30F), ElementsAre(0, 2, 1));
  EXPECT_THAT(query(grid, 0.0F, 0.0F, kInf), ElementsAre(0, 2, 1));
}

// The square's cells are the floors of its sides, cut to the grid: checked
// on one entity per cell, at cell edges, just off them, around zero and far
// outside the 32-bit cell range.
TEST(SpatialGridTest, QueryTakesTheFlooredCellsOfTheSquare) {
  SpatialGrid grid(4, 10.0F);
  std::vector<GridPoint> centres;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) centres.push_back({column * 10.0F + 5.0F, row * 10.0F + 5.0F});
  }
  grid.rebuild(centres);
  const auto cells_of = [&](float low, float high) {
    std::vector<std::int64_t> cells;
    const double first = std::max(std::floor(static_cast<double>(low * grid.inv_cell_size)), 0.0);
    const double last = std::min(std::floor(static_cast<double>(high * grid.inv_cell_size)), 3.0);
    for (double cell = first; cell <= last; ++cell) cells.push_back(static_cast<std::int64_t>(cell));
    return cells;
  };
  const float tiny = std::numeric_limits<float>::denorm_min();
  for (const float x : {-0.0F, tiny, -tiny, 10.0F, std::nextafter(10.0F, 0.0F), std::nextafter(0.0F, -1.0F), -0.5F,
                        -9.99F, -10.0F, -10.5F, 39.99F, 40.0F, -3e9F, 3e9F, -2147483648.0F, 16777217.0F}) {
    for (const float radius : {0.0F, 0.25F, 5.0F}) {
      std::vector<std::uint32_t> expected;
      const auto rows = cells_of(5.0F - radius, 5.0F + radius);
      for (const std::int64_t row : rows) {
        for (const std::int64_t column : cells_of(x - radius, x + radius)) {
          expected.push_back(static_cast<std::uint32_t>(column + row * 4));
        }
      }
      EXPECT_EQ(query(grid, x, 5.0F, radius), expected) << "x " << x << ", radius " << radius;
    }
  }
}

TEST(SpatialGridTest, ShorterRebuildForgetsTheLongerList) {
  SpatialGrid grid(2, 100.0F);
  std::vector<GridPoint> many(50, GridPoint{50, 50});
  grid.rebuild(many);
  EXPECT_EQ(query(grid, 50.0F, 50.0F, 10.0F).size(), 50U);
  grid.rebuild(std::vector<GridPoint>{{150, 150}, {50, 50}});
  EXPECT_THAT(query(grid, 100.0F, 100.0F, 100.0F), ElementsAre(1, 0));
  grid.rebuild({});
  EXPECT_THAT(query(grid, 100.0F, 100.0F, 100.0F), IsEmpty());
}

struct MapSizeCase : cases::NamedCase {
  float map_size;
  std::uint64_t dim;
  // A point that must be found, or NaN when only the sizing is checked.
  float far_coordinate;
};

class MapSizeTest : public testing::TestWithParam<MapSizeCase> {};

TEST_P(MapSizeTest, SizingStaysBoundedAndCoversTheMap) {
  const MapSizeCase& c = GetParam();
  SpatialGrid grid = SpatialGrid::for_map_size(c.map_size);
  EXPECT_EQ(grid.dim, c.dim);
  EXPECT_EQ(grid.cell_count, c.dim * c.dim);
  EXPECT_EQ(grid.cell_counts.size(), grid.cell_count);
  EXPECT_EQ(grid.cell_starts.size(), grid.cell_count);
  if (std::isfinite(c.map_size) && c.map_size > 0.0F) {
    EXPECT_GE(static_cast<double>(grid.dim) * grid.cell_size, static_cast<double>(c.map_size));
  }
  if (std::isnan(c.far_coordinate)) return;
  const float far = c.far_coordinate;
  grid.rebuild(std::vector<GridPoint>{{far, far}, {0, 0}, {far, 0}});
  EXPECT_THAT(query(grid, far, far, 1.0F), Contains(0));
  EXPECT_THAT(query(grid, far, 0.0F, 1.0F), Contains(2));
  EXPECT_THAT(query(grid, 0.0F, 0.0F, 1.0F), Contains(1));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MapSizeTest,
    testing::Values(MapSizeCase{"Default", 5000.0F, 26, 4999.0F},
                    MapSizeCase{"LargestWithFullCells", 204600.0F, 1024, 204599.0F},
                    MapSizeCase{"JustBeyond", 204601.0F, 1024, 204600.0F}, MapSizeCase{"Huge", 1e30F, 1024, 9.9e29F},
                    MapSizeCase{"LargestFinite", std::numeric_limits<float>::max(), 1024, 3e38F},
                    MapSizeCase{"Infinite", kInf, 1024, 1e21F}, MapSizeCase{"NotANumber", kNaN, 1, 150.0F},
                    MapSizeCase{"Negative", -5000.0F, 1, kNaN}, MapSizeCase{"Zero", 0.0F, 1, kNaN}),
    cases::case_name);

TEST(SpatialGridTest, ExplicitHugeDimKeepsTheCoveredSquare) {
  const SpatialGrid grid(std::numeric_limits<std::uint64_t>::max(), 200.0F);
  EXPECT_EQ(grid.dim, SpatialGrid::kMaxDim);
  EXPECT_GE(static_cast<double>(grid.dim) * grid.cell_size, 200.0 * 18446744073709551615.0);

  const SpatialGrid empty(0, 200.0F);
  EXPECT_EQ(empty.cell_count, 0U);
  EXPECT_THAT(query(empty, 0.0F, 0.0F, 100.0F), IsEmpty());
}

}  // namespace
}  // namespace kest::core
