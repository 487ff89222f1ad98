#pragma once
// Grid files (".HTS" height, ".CLU" clutter, ".BLD" building): no header,
// RowCount rows of ColumnCount signed 16-bit values, big-endian, top row
// first, each row from the Left edge rightwards. The counts come from the
// map (GridGeometry.h).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maps/GridGeometry.h"

class TStream;

// A loaded grid, in machine byte order. A file shorter than the grid fills
// only its first RowsRead() whole rows; the cells of the other rows have no
// value. Immutable once read, so the copies of a map share one instance.
class TGrid {
public:
  // `values` holds rowsRead * columnCount values, row after row.
  TGrid(int32_t columnCount, int32_t rowCount, int32_t rowsRead, std::unique_ptr<int16_t[]> values);

  int32_t ColumnCount() const { return FColumnCount; }
  int32_t RowCount() const { return FRowCount; }
  int32_t RowsRead() const { return FRowsRead; }
  bool Complete() const { return FRowsRead == FRowCount; }

  // Row `row` (0 is the top row); empty when outside the grid or not read.
  std::span<const int16_t> Row(int32_t row) const;
  // NoGridValue outside the grid or in a row not read.
  int32_t Value(int32_t column, int32_t row) const {
    const bool held = column >= 0 && column < FColumnCount && row >= 0 && row < FRowsRead;
    return held ? FValues[size_t(row) * size_t(FColumnCount) + size_t(column)] : NoGridValue;
  }
  // The value of the cell holding the world point (x, y) of a grid placed by
  // `geometry`, or NoGridValue.
  int32_t ValueAt(const TGridGeometry& geometry, double x, double y) const;
  // The values a picture samples (SampleGridWindow), row after row, with
  // NoGridValue off the grid. Reads only the sampled cells.
  std::vector<int32_t> Sample(const TGridSampling& sampling) const;
  // The values along a line of cell places: out[k] takes the cell holding
  // (column + k columnStep, row + k rowStep), in cells from the grid's top
  // left corner, or NoGridValue off the grid or in a row not read. A line
  // whose ends both lie on the read rows is read without a check per cell.
  void GatherLine(double column, double row, double columnStep, double rowStep, std::span<int32_t> out) const;
  // The grid thinned by `factor` (a power of two; 1 is the grid itself):
  // its cell (c, r) holds this grid's cell (factor c + factor / 2, factor r +
  // factor / 2), or the last column or row where that lies past the edge, so
  // the cell taken lies within factor / 2 + 1/2 cells of any place in its
  // block. Made at the first call for a factor and kept, so a picture that
  // shows many cells per pixel reads a grid the size of the picture.
  const TGrid& Overview(int32_t factor) const;

private:
  int32_t FColumnCount;
  int32_t FRowCount;
  int32_t FRowsRead;
  std::unique_ptr<int16_t[]> FValues;
  mutable std::mutex FOverviewsLock;
  mutable std::map<int32_t, std::unique_ptr<const TGrid>> FOverviews;
};

// What opening a grid file gives: the grid (never null) and, when rows are
// missing, why. The map stays open with the rows read; the warning is for
// the log.
struct TGridLoad {
  std::shared_ptr<const TGrid> Grid;
  std::string Warning;
};

// Reads a grid of the given counts from the stream's position on, in blocks
// of whole rows. Storage is sized by what the stream holds, not by the
// counts. Counts outside 0..MaxGridSide raise EDPSInvalid before anything is
// read; every later failure ends up in the warning. `name` names the source
// in the warning.
TGridLoad ReadGrid(TStream& stream, int32_t columnCount, int32_t rowCount, std::string_view name);
// ReadGrid on a file opened read-only; a file that cannot be opened gives an
// empty grid with the reason as its warning.
TGridLoad LoadGridFile(const std::filesystem::path& file, int32_t columnCount, int32_t rowCount);

// Writes values (row after row, top row first) in the file's byte order; the
// importers and the tools make grid files with it.
void WriteGrid(TStream& stream, std::span<const int16_t> values);
