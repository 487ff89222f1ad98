// The grid file reader: any bytes under any counts. Counts outside the
// allowed range are refused with EDPSInvalid before anything is read;
// otherwise the grid holds exactly the whole rows the bytes give, each value
// the big-endian number at its place (writing the rows back gives the same
// bytes), and every cell beyond them has no value. World lookups at cell
// centres and a sampled window that covers the grid agree with the cells.
//
// Input: column count and row count (16-bit little-endian, signed), the cell
// size (one byte), then the file's bytes.
#include <algorithm>

#include "FuzzSupport.h"
#include "core/Stream.h"
#include "maps/GridFile.h"

namespace {

using TBytes = std::vector<uint8_t>;

// The grid's whole rows, cell by cell.
void CheckCells(const TGrid& grid, const TBytes& bytes) {
  const int64_t columns = grid.ColumnCount();
  const int64_t expectedRows =
      columns == 0 ? grid.RowCount() : std::min<int64_t>(grid.RowCount(), bytes.size() / (2 * columns));
  FUZZ_CHECK(grid.RowsRead() == expectedRows);
  std::vector<int16_t> values;
  for (int32_t row = 0; row < grid.RowsRead(); ++row) {
    FUZZ_CHECK(grid.Row(row).size() == static_cast<size_t>(columns));
    for (int32_t column = 0; column < columns; ++column) {
      const size_t at = 2 * (row * columns + column);
      const auto expected = static_cast<int16_t>((bytes[at] << 8) | bytes[at + 1]);
      FUZZ_CHECK(grid.Value(column, row) == expected);
      values.push_back(expected);
    }
  }
  TMemoryStream written;
  WriteGrid(written, values);
  FUZZ_CHECK(std::equal(written.Bytes().begin(), written.Bytes().end(), bytes.begin()));
  for (const int32_t row : {-1, grid.RowsRead(), grid.RowCount()}) FUZZ_CHECK(grid.Row(row).empty());
  FUZZ_CHECK(grid.Value(-1, 0) == NoGridValue);
  FUZZ_CHECK(grid.Value(grid.ColumnCount(), 0) == NoGridValue);
  if (grid.RowsRead() < grid.RowCount() && columns > 0) FUZZ_CHECK(grid.Value(0, grid.RowsRead()) == NoGridValue);
}

// World lookups of a grid placed with its Top-Left corner at (-1000, 500).
void CheckLookups(const TGrid& grid, int32_t cellSize) {
  const TGridGeometry geometry{-1000.0, 500.0, static_cast<double>(cellSize), grid.ColumnCount(), grid.RowCount()};
  if (int64_t{grid.ColumnCount()} * grid.RowCount() > 4096) return;
  const double half = cellSize / 2.0;
  for (int32_t row = 0; row < grid.RowCount(); ++row)
    for (int32_t column = 0; column < grid.ColumnCount(); ++column) {
      const double x = geometry.Left + column * cellSize + half, y = geometry.Top - row * cellSize - half;
      FUZZ_CHECK(grid.ValueAt(geometry, x, y) == (cellSize > 0 ? grid.Value(column, row) : NoGridValue));
    }
  FUZZ_CHECK(grid.ValueAt(geometry, geometry.Left - 0.001, geometry.Top) == NoGridValue);
  FUZZ_CHECK(grid.ValueAt(geometry, geometry.Left, geometry.Top + 0.001) == NoGridValue);

  if (cellSize <= 0) return;
  // One pixel per cell over the whole grid samples every cell once.
  const TRect2D view{geometry.Left, geometry.Top, geometry.Left + static_cast<double>(cellSize) * grid.ColumnCount(),
                     geometry.Top - static_cast<double>(cellSize) * grid.RowCount()};
  const std::vector<int32_t> sampled =
      grid.Sample(SampleGridWindow(geometry, view, grid.ColumnCount(), grid.RowCount()));
  size_t i = 0;
  for (int32_t row = 0; row < grid.RowCount(); ++row)
    for (int32_t column = 0; column < grid.ColumnCount(); ++column) FUZZ_CHECK(sampled[i++] == grid.Value(column, row));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const auto columns = static_cast<int16_t>(in.Bits(2));
  const auto rows = static_cast<int16_t>(in.Bits(2));
  const int32_t cellSize = in.Byte();
  const TBytes bytes = in.Rest();
  TMemoryStream stream(bytes);
  TGridLoad load;
  const bool read = Succeeds<EDPSInvalid>([&] { load = ReadGrid(stream, columns, rows, "fuzz"); });
  FUZZ_CHECK(read == (columns >= 0 && rows >= 0));
  if (!read) return 0;
  FUZZ_CHECK(load.Grid != nullptr);
  FUZZ_CHECK(load.Grid->ColumnCount() == columns && load.Grid->RowCount() == rows);
  FUZZ_CHECK(load.Warning.empty() == load.Grid->Complete());
  CheckCells(*load.Grid, bytes);
  CheckLookups(*load.Grid, cellSize);
  return 0;
}
