#pragma once

// A uniform grid over the square map that answers which entities may lie
// within a circle without scanning every entity. An entity is known only by
// its index in the position list last given to `rebuild`; the grid keeps no
// positions and makes no distance test, so every caller follows a query with
// its own exact test.

#include <cstdint>
#include <span>
#include <vector>

#include "core/def/defs.h"

namespace kest::core {

// A position given to the grid.
using GridPoint = WorldPoint;

struct GridScratchEntry {
  std::uint32_t cell = 0;
  std::uint32_t index = 0;
};

// Cells are numbered row by row (cell = column + row * dim, column from x,
// row from y) and cover x and y from 0 up to dim * cell_size.
struct SpatialGrid {
  // The side of a cell when the tick sizes a grid for the map.
  static constexpr float kMapCellSize = 200.0F;
  // The most cells along a side: 1,048,576 cells, 8 MiB of counts and starts.
  // A grid asked for more keeps the covered square and widens its cells
  // instead, so a huge, infinite or not-a-number map size neither allocates
  // without bound nor overflows the 32-bit cell numbers, and every entity
  // inside the square is still found. Maps up to 204,600 units keep their
  // 200-unit cells.
  static constexpr std::uint64_t kMaxDim = 1024;

  // How many entities the last rebuild put into each cell.
  std::vector<std::uint32_t> cell_counts;
  // Where each cell's run begins in `entries`.
  std::vector<std::uint32_t> cell_starts;
  // Entity indices grouped by cell; never shrinks, so entries past the runs
  // are stale and never read.
  std::vector<std::uint32_t> entries;
  // The (cell, index) pairs of the last rebuild, reused by every rebuild.
  std::vector<GridScratchEntry> scratch;
  std::uint64_t dim = 0;
  std::uint64_t cell_count = 0;
  float cell_size = 0.0F;
  float inv_cell_size = 0.0F;

  // dim * dim empty cells of the given side (see kMaxDim for large dims).
  SpatialGrid(std::uint64_t dim, float cell_size);

  // The grid the tick uses for a map: ceil(map_size / 200) + 1 cells of 200
  // along each side (a negative or not-a-number size gives one cell).
  static SpatialGrid for_map_size(float map_size);

  // Makes this the grid for_map_size gives, keeping the storage it has, so a
  // grid rebuilt every tick allocates only when the map grows. When the shape
  // changes the grid is left empty until the next rebuild.
  void fit_map_size(float map_size);

  // Replaces the contents; entity i is positions[i]. Positions outside the
  // covered square are left out; a coordinate between -cell_size and 0 falls
  // into the first row or column (truncation toward zero), and one that is
  // not a number counts as 0.
  void rebuild(std::span<const GridPoint> positions);

  // Clears `out`, then appends the index of every entity whose cell overlaps
  // the square around the circle, each once, grouped by cell in row-major
  // order. A negative or not-a-number radius gives nothing. The square's
  // cells are found by flooring, so a square wholly below 0 does not reach
  // the first row or column even though the rebuild put coordinates just
  // below 0 there.
  void query(float x, float y, float radius, std::vector<std::uint32_t>& out) const;

 private:
  void reshape(std::uint64_t new_dim, float new_cell_size);
};

}  // namespace kest::core
