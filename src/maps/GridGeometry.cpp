#include "maps/GridGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/MathUtils.h"
#include "core/StringUtils.h"

namespace {

bool CountInRange(double count) { return count >= 0.0 && count <= MaxGridSide; }

// A count rounded as the index line asks; values far out of range are left
// as they are, since they are refused anyway and Round cannot take them all.
double RoundedCount(double quotient) {
  if (!std::isfinite(quotient) || std::fabs(quotient) > 2.0 * MaxGridSide) return quotient;
  return static_cast<double>(Round(quotient));
}

}  // namespace

int32_t GridCellSizeOf(std::string_view description) {
  double value = 0;
  if (!TryTextToFloat(description, value)) return 0;
  if (!(value > std::numeric_limits<int32_t>::min() - 0.5 && value < std::numeric_limits<int32_t>::max() + 0.5))
    return 0;
  return static_cast<int32_t>(Round(value));
}

double GridGeometryCellSize(std::string_view description, int32_t wholeCellSize) {
  double value = 0;
  if (TryTextToFloat(description, value) && value > 0.0 && value < 1.0) return value;
  return wholeCellSize;
}

void CheckGridSize(double columnCount, double rowCount) {
  if (CountInRange(columnCount) && CountInRange(rowCount)) return;
  throw EDPSInvalid(Format("A grid of %s columns and %s rows is refused: each count must lie between 0 and %d",
                           {FloatToStr(columnCount), FloatToStr(rowCount), MaxGridSide}));
}

TGridSize GridSizeOf(const TRect2D& extent, double cellSize) {
  if (!(cellSize > 0)) return {};
  const double columns = RoundedCount((extent.Right - extent.Left) / cellSize);
  const double rows = RoundedCount((extent.Top - extent.Bottom) / cellSize);
  CheckGridSize(columns, rows);
  return {static_cast<int32_t>(columns), static_cast<int32_t>(rows)};
}

std::vector<int32_t> CellsUnderPixels(double offset, double step, int32_t pixels, double cellSize, int32_t count) {
  std::vector<int32_t> cells(size_t(std::max(pixels, 0)), -1);
  if (!(cellSize > 0)) return cells;
  for (int32_t i = 0; i < pixels; ++i)
    cells[size_t(i)] = TGridGeometry::CellIndex(offset + (i + 0.5) * step, cellSize, count);
  return cells;
}

TGridSampling SampleGridWindow(const TGridGeometry& grid, const TRect2D& view, int32_t width, int32_t height) {
  TGridSampling sampling;
  if (width <= 0 || height <= 0) return sampling;
  const double pixelWidth = (view.Right - view.Left) / width;
  const double pixelHeight = (view.Top - view.Bottom) / height;
  sampling.Columns = CellsUnderPixels(view.Left - grid.Left, pixelWidth, width, grid.CellSize, grid.ColumnCount);
  sampling.Rows = CellsUnderPixels(grid.Top - view.Top, pixelHeight, height, grid.CellSize, grid.RowCount);
  return sampling;
}

TSampleLattice LatticeOf(std::span<const int32_t> pixelCells) {
  TSampleLattice lattice;
  lattice.NodeOfPixel.assign(pixelCells.size(), -1);
  std::vector<int32_t> inner;
  for (const int32_t cell : pixelCells)
    if (cell >= 0) inner.push_back(cell);
  if (inner.empty()) return lattice;
  // A view with Y down meets the rows in descending order.
  std::sort(inner.begin(), inner.end());
  inner.erase(std::unique(inner.begin(), inner.end()), inner.end());
  const int32_t step = inner.size() > 1 ? inner[1] - inner[0] : 1;
  const int32_t lastStep = inner.size() > 1 ? inner.back() - inner[inner.size() - 2] : 1;
  lattice.Cells.reserve(inner.size() + 2);
  lattice.Cells.push_back(inner.front() - step);
  lattice.Cells.insert(lattice.Cells.end(), inner.begin(), inner.end());
  lattice.Cells.push_back(inner.back() + lastStep);
  for (size_t i = 0; i < pixelCells.size(); ++i)
    if (pixelCells[i] >= 0)
      lattice.NodeOfPixel[i] = int32_t(std::lower_bound(inner.begin(), inner.end(), pixelCells[i]) - inner.begin()) + 1;
  return lattice;
}

bool WalkLattice(const TSampleLattice& columns, const TSampleLattice& rows, const TLatticeRowFetch& fetch,
                 const TLatticeRowVisit& visit, const std::function<bool()>& cancelled) {
  const size_t width = columns.Cells.size();
  if (rows.InnerCount() == 0 || columns.InnerCount() == 0) return true;
  std::vector<int32_t> north(width), centre(width), south(width);
  fetch(rows.Cells[0], columns.Cells, north);
  fetch(rows.Cells[1], columns.Cells, centre);
  for (int32_t node = 1; node <= rows.InnerCount(); ++node) {
    if (cancelled && cancelled()) return false;
    fetch(rows.Cells[size_t(node) + 1], columns.Cells, south);
    visit(node, north, centre, south);
    std::swap(north, centre);
    std::swap(centre, south);
  }
  return true;
}
