#pragma once
// Where a raster grid (height, clutter, building) lies in the map plane. The
// grid files carry no geometry: it comes from the map's extent and its cell
// size, a whole number of map units, or a fraction of one for grids in
// degrees. Rows run down from the Top edge, columns right from the Left edge.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "geometry/Geometry2D.h"

// The value of a cell the grid does not have: outside it, or in a row that
// was never read. Grid values are 16-bit, so no stored value can mean this.
inline constexpr int32_t NoGridValue = -2147483647;

// The most columns or rows a grid may have; more can only come from a
// damaged extent, cell size or map record.
inline constexpr int32_t MaxGridSide = 1000000;

// The cell size an index line's free text gives: the text read as a number
// and rounded (halves to even); 0 when it is no number or does not fit in 32
// bits.
int32_t GridCellSizeOf(std::string_view description);

// The cell size the geometry of a grid map uses, given its description and
// the whole number its record keeps: a description that reads as a number
// between 0 and 1 (both excluded) is used as it reads, since the whole
// number would be 0 or 1 (cells of a fraction of a degree); otherwise the
// whole number.
double GridGeometryCellSize(std::string_view description, int32_t wholeCellSize);

struct TGridSize {
  int32_t ColumnCount = 0;
  int32_t RowCount = 0;
};

// The counts of a grid with cells of `cellSize` over `extent`:
// round((Right - Left) / cellSize) columns and round((Top - Bottom) /
// cellSize) rows, both 0 when cellSize is not above 0. A count that would be
// negative, above MaxGridSide or no number at all raises EDPSInvalid.
TGridSize GridSizeOf(const TRect2D& extent, double cellSize);
// The same refusal for counts that come from elsewhere (a map's record).
void CheckGridSize(double columnCount, double rowCount);

struct TGridGeometry {
  double Left = 0;
  double Top = 0;
  double CellSize = 0;
  int32_t ColumnCount = 0;
  int32_t RowCount = 0;

  // The cell holding the world point (x, y): the whole cells between it and
  // the Left and Top edges, rounded down, so a point just left of or above
  // the grid is outside. False outside the grid; the Right and Bottom edges
  // belong to the outside.
  bool CellOf(double x, double y, int32_t& column, int32_t& row) const {
    if (!(CellSize > 0)) return false;
    const int32_t c = CellIndex(x - Left, CellSize, ColumnCount);
    const int32_t r = CellIndex(Top - y, CellSize, RowCount);
    if (c < 0 || r < 0) return false;
    column = c;
    row = r;
    return true;
  }

  // The grid index along one axis: whole cells from the grid's first edge,
  // rounded down; -1 when that lies outside 0..count-1 (NaN included).
  // Inside, the quotient is not negative, so truncating it rounds it down:
  // no call to floor in the loops over every pixel.
  static int32_t CellIndex(double distance, double cellSize, int32_t count) {
    const double index = distance / cellSize;
    if (!(index >= 0.0 && index < count)) return -1;
    return static_cast<int32_t>(index);
  }
};

// The cells a picture of width x height pixels showing `view` looks at: for
// each pixel column the grid column under its centre, for each pixel row the
// grid row under its centre, -1 where the pixel is off the grid. A drawing
// needs exactly the cells (Columns[i], Rows[j]), however large the grid.
struct TGridSampling {
  std::vector<int32_t> Columns;
  std::vector<int32_t> Rows;
};
TGridSampling SampleGridWindow(const TGridGeometry& grid, const TRect2D& view, int32_t width, int32_t height);

// One axis of it: for `pixels` pixels whose centres lie offset + (i + 0.5) x
// step from the grid's first edge, the cell under each centre among `count`
// cells of `cellSize`, or -1. Pictures and images of any pixel size share it.
std::vector<int32_t> CellsUnderPixels(double offset, double step, int32_t pixels, double cellSize, int32_t count);

// The distinct cells one axis of a sampling falls on, ascending, with one
// more node beyond each end (one step further, possibly off the grid), so
// that a 3 x 3 window reaches past the picture's edge. Zoomed out the nodes
// are a pixel apart, zoomed in a cell apart: algorithms over the nodes cost
// what the picture costs. NodeOfPixel gives each pixel its node, -1 off the
// grid.
struct TSampleLattice {
  std::vector<int32_t> Cells;
  std::vector<int32_t> NodeOfPixel;
  int32_t InnerCount() const { return Cells.size() < 2 ? 0 : int32_t(Cells.size()) - 2; }
};
TSampleLattice LatticeOf(std::span<const int32_t> pixelCells);

// Fills `out` with the values of grid row `row` at `columns` (any of them
// may lie off the grid), NoGridValue where a cell has none.
using TLatticeRowFetch = std::function<void(int32_t row, std::span<const int32_t> columns, std::span<int32_t> out)>;
// One inner lattice row (node index 1 .. InnerCount) with its neighbours to
// the north and south, each holding a value per lattice column.
using TLatticeRowVisit = std::function<void(int32_t rowNode, std::span<const int32_t> north,
                                            std::span<const int32_t> centre, std::span<const int32_t> south)>;
// Walks the lattice from north to south, fetching each node's row once and
// keeping three rows at hand. Asks `cancelled` before each row; false when
// it stopped early.
bool WalkLattice(const TSampleLattice& columns, const TSampleLattice& rows, const TLatticeRowFetch& fetch,
                 const TLatticeRowVisit& visit, const std::function<bool()>& cancelled);
