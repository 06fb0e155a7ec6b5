#include "core/spatial.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kest::core {

namespace {

// The cell side that lets kMaxDim cells cover what `cells` cells of
// `cell_size` would, rounded up so the covered square never shrinks. An
// unbounded square gives infinite cells: everything falls into the first.
float covering_cell_size(float cell_size, double cells) {
  const double exact =
      static_cast<double>(cell_size) * (cells / static_cast<double>(SpatialGrid::kMaxDim));
  return std::nextafter(static_cast<float>(exact), std::numeric_limits<float>::infinity());
}

// The cell numbers from floor(low) to floor(high) that lie inside 0 .. dim-1;
// empty (first > last) when floor(low) > floor(high) or nothing is inside.
struct CellRange {
  std::int64_t first;
  std::int64_t last;
};

// The floor of `value` saturated to the 32-bit range, not a number giving 0,
// without the call std::floor costs on processors with no rounding
// instruction: inside the range the truncation, one less when it lies above
// the value (a negative value with a fraction; a float large enough to round
// on conversion has no fraction).
std::int64_t floor_to_int32(float value) {
  constexpr float kBound = 2147483648.0F;  // 2^31
  if (std::isnan(value)) return 0;
  if (value >= kBound) return std::numeric_limits<std::int32_t>::max();
  if (value <= -kBound) return std::numeric_limits<std::int32_t>::min();
  const auto truncated = static_cast<std::int32_t>(value);
  return truncated - (static_cast<float>(truncated) > value ? 1 : 0);
}

CellRange cells_between(float low, float high, std::uint64_t dim) {
  const std::int64_t first = floor_to_int32(low);
  const std::int64_t last = floor_to_int32(high);
  if (first > last) return {1, 0};
  return {std::max<std::int64_t>(first, 0), std::min(last, static_cast<std::int64_t>(dim) - 1)};
}

// The column or row of a coordinate measured in cells: truncated toward
// zero, so that -1 < cells < 0 falls into the first; not a number counts as
// 0; `dim` (outside) when the truncation lies outside 0 .. dim-1. `side` is
// dim as a float, exact as dim is at most kMaxDim.
std::uint64_t cell_along(float cells, float side, std::uint64_t dim) {
  if (cells > -1.0F && cells < side) {
    return static_cast<std::uint64_t>(static_cast<std::int32_t>(cells));
  }
  return std::isnan(cells) ? 0 : dim;
}

// The cells along a side and their size for a map: ceil(map_size / 200) + 1
// cells of 200, widened past kMaxDim.
struct MapShape {
  std::uint64_t dim;
  float cell_size;
};

MapShape map_shape(float map_size) {
  // Counted in double rather than saturated to 64 bits, so that a huge map is
  // covered whole by the widened cells.
  double cells = std::ceil(map_size / SpatialGrid::kMapCellSize);
  if (!(cells > 0.0)) cells = 0.0;
  cells += 1.0;
  if (cells <= static_cast<double>(SpatialGrid::kMaxDim))
    return {static_cast<std::uint64_t>(cells), SpatialGrid::kMapCellSize};
  return {SpatialGrid::kMaxDim, covering_cell_size(SpatialGrid::kMapCellSize, cells)};
}

}  // namespace

SpatialGrid::SpatialGrid(std::uint64_t requested_dim, float requested_cell_size) {
  reshape(std::min(requested_dim, kMaxDim),
          requested_dim > kMaxDim
              ? covering_cell_size(requested_cell_size, static_cast<double>(requested_dim))
              : requested_cell_size);
}

SpatialGrid SpatialGrid::for_map_size(float map_size) {
  const MapShape shape = map_shape(map_size);
  return SpatialGrid(shape.dim, shape.cell_size);
}

void SpatialGrid::fit_map_size(float map_size) {
  const MapShape shape = map_shape(map_size);
  if (shape.dim != dim || shape.cell_size != cell_size) reshape(shape.dim, shape.cell_size);
}

void SpatialGrid::reshape(std::uint64_t new_dim, float new_cell_size) {
  dim = new_dim;
  cell_count = dim * dim;
  cell_size = new_cell_size;
  inv_cell_size = 1.0F / cell_size;
  // assign keeps the capacity, so reshaping to a size held before is free of
  // allocation.
  cell_counts.assign(cell_count, 0);
  cell_starts.assign(cell_count, 0);
}

void SpatialGrid::rebuild(std::span<const WorldPoint> positions) {
  if (positions.size() > entries.size()) entries.resize(positions.size(), 0);
  std::fill(cell_counts.begin(), cell_counts.end(), 0);
  scratch.resize(positions.size());

  std::size_t placed_count = 0;
  const auto side = static_cast<float>(dim);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const std::uint64_t column = cell_along(positions[i].x * inv_cell_size, side, dim);
    const std::uint64_t row = cell_along(positions[i].y * inv_cell_size, side, dim);
    if (column >= dim || row >= dim) continue;
    // Below kMaxDim squared, so the cell number fits 32 bits.
    const auto cell = static_cast<std::uint32_t>(column + row * dim);
    ++cell_counts[cell];
    scratch[placed_count++] = {cell, static_cast<std::uint32_t>(i)};
  }
  scratch.resize(placed_count);

  // Each cell's end, then its entities placed backwards from there: the end
  // winds back to the cell's start, and each run keeps index order.
  std::uint32_t end = 0;
  for (std::size_t cell = 0; cell < cell_count; ++cell) {
    end += cell_counts[cell];
    cell_starts[cell] = end;
  }
  for (auto placed = scratch.rbegin(); placed != scratch.rend(); ++placed) {
    entries[--cell_starts[placed->cell]] = placed->index;
  }
}

void SpatialGrid::query(float x, float y, float radius, std::vector<std::uint32_t>& out) const {
  out.clear();
  if (!(radius >= 0.0F)) return;
  const CellRange rows =
      cells_between((y - radius) * inv_cell_size, (y + radius) * inv_cell_size, dim);
  if (rows.first > rows.last) return;
  const CellRange columns =
      cells_between((x - radius) * inv_cell_size, (x + radius) * inv_cell_size, dim);
  if (columns.first > columns.last) return;

  // The runs of neighbouring cells of one row lie back to back in `entries`,
  // so each row of the range is one contiguous stretch.
  const auto side = static_cast<std::int64_t>(dim);
  for (std::int64_t row = rows.first; row <= rows.last; ++row) {
    const auto first_cell = static_cast<std::size_t>(columns.first + row * side);
    const auto last_cell = static_cast<std::size_t>(columns.last + row * side);
    const auto begin = entries.begin() + cell_starts[first_cell];
    const auto end = entries.begin() + cell_starts[last_cell] + cell_counts[last_cell];
    out.insert(out.end(), begin, end);
  }
}

}  // namespace kest::core
