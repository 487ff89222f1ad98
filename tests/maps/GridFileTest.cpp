#include "maps/GridFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "core/Stream.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"

namespace {

std::string Bytes(std::initializer_list<int> values) { return std::string(values.begin(), values.end()); }

std::vector<int32_t> RowValues(const TGrid& grid, int32_t row) {
  std::vector<int32_t> values;
  for (int32_t column = 0; column < grid.ColumnCount(); ++column) values.push_back(grid.Value(column, row));
  return values;
}

}  // namespace

TEST(GridFile, ThreeByTwoGridOfTwelveBytes) {
  TTempDir dir;
  const auto file =
      dir.WriteFile("small.HTS", Bytes({0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}));
  const TGridLoad load = LoadGridFile(file, 3, 2);
  ASSERT_TRUE(load.Grid);
  EXPECT_TRUE(load.Grid->Complete());
  EXPECT_EQ(load.Warning, "");
  EXPECT_EQ(RowValues(*load.Grid, 0), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(RowValues(*load.Grid, 1), (std::vector<int32_t>{-1, 0, 256}));
  // Extent 0..75 by 0..50 with cells of 25.
  const TGridGeometry geometry{0.0, 50.0, 25, 3, 2};
  EXPECT_EQ(load.Grid->ValueAt(geometry, 0.001, 49.999), 1);
  EXPECT_EQ(load.Grid->ValueAt(geometry, 74.999, 0.001), 256);
}

// A 3 x 3 grid whose file stops halfway through its second row: lookups in
// the rows read answer, all others (and everything outside) have no value.
TEST(GridFile, TruncatedFileAndLookupsAtEveryEdge) {
  TTempDir dir;
  const auto file = dir.WriteFile("cut.CLU", Bytes({0x00, 0x0A, 0x00, 0x0B, 0x00, 0x0C, 0x00, 0x14, 0x00}));
  const TGridLoad load = LoadGridFile(file, 3, 3);
  const TGrid& grid = *load.Grid;
  EXPECT_EQ(grid.RowsRead(), 1);
  EXPECT_FALSE(grid.Complete());
  EXPECT_EQ(load.Warning, "Grid " + file.string() + " holds 1 of its 3 rows; the others have no value");
  EXPECT_EQ(grid.Row(0).size(), 3u);
  EXPECT_TRUE(grid.Row(1).empty());

  // x 0..30, y 0..30, cells of 10.
  const TGridGeometry geometry{0.0, 30.0, 10, 3, 3};
  const struct {
    double X, Y;
    int32_t Value;
  } cases[] = {
      {0.0, 30.0, 10},              // Top-Left corner
      {29.999, 29.999, 12},         // Top-Right, inside
      {15.0, 20.001, 11},           // lowest point of the top row
      {15.0, 20.0, NoGridValue},    // second row: not read
      {0.001, 0.001, NoGridValue},  // Bottom-Left: not read
      {29.999, 0.001, NoGridValue},
      {-0.001, 25.0, NoGridValue},  // left of the grid
      {5.0, 30.001, NoGridValue},   // above it
      {30.0, 25.0, NoGridValue},    // on the Right edge
      {5.0, 0.0, NoGridValue},      // on the Bottom edge
  };
  for (const auto& c : cases) EXPECT_EQ(grid.ValueAt(geometry, c.X, c.Y), c.Value) << c.X << ", " << c.Y;
  for (const auto& [column, row] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 3}, {1, 1}, {2, 2}})
    EXPECT_EQ(grid.Value(column, row), NoGridValue) << column << ", " << row;
}

TEST(GridFile, EmptyGridWhenCellSizeIsZero) {
  TTempDir dir;
  const auto file = dir.WriteFile("zero.BLD", Bytes({0x00, 0x01, 0x00, 0x02}));
  const TGridSize size = GridSizeOf(TRect2D{0, 100, 100, 0}, GridCellSizeOf("0"));
  const TGridLoad load = LoadGridFile(file, size.ColumnCount, size.RowCount);
  EXPECT_TRUE(load.Grid->Complete());
  EXPECT_EQ(load.Warning, "");
  EXPECT_EQ(load.Grid->RowCount(), 0);
  EXPECT_EQ(load.Grid->ValueAt(TGridGeometry{0.0, 100.0, 0, 0, 0}, 1.0, 99.0), NoGridValue);
}

TEST(GridFile, ProblemsOpeningOrSizing) {
  TTempDir dir;
  const auto file = dir.WriteFile("g.HTS", Bytes({0x00, 0x01, 0x00, 0x02}));
  // Counts no grid can have are refused before the file is touched.
  EXPECT_THROW(LoadGridFile(file, -1, 2), EDPSInvalid);
  EXPECT_THROW(LoadGridFile(file, 2, MaxGridSide + 1), EDPSInvalid);
  EXPECT_THROW(LoadGridFile(dir.Path() / "missing.HTS", -3, 1), EDPSInvalid);

  // Large counts over a tiny file take only what the file holds.
  const TGridLoad huge = LoadGridFile(file, MaxGridSide, MaxGridSide);
  EXPECT_EQ(huge.Grid->RowsRead(), 0);
  EXPECT_EQ(huge.Grid->Value(0, 0), NoGridValue);
  EXPECT_NE(huge.Warning, "");

  // A missing file leaves the grid empty and says why.
  const TGridLoad missing = LoadGridFile(dir.Path() / "missing.HTS", 2, 1);
  EXPECT_EQ(missing.Grid->RowsRead(), 0);
  EXPECT_NE(missing.Warning.find("does not exist"), std::string::npos) << missing.Warning;
}

TEST(GridFile, WritesBigEndianAndReadsItBack) {
  const std::vector<int16_t> values{-32768, -1, 0, 1, 255, 256, 32767, 4660};
  TMemoryStream stream;
  WriteGrid(stream, values);
  EXPECT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().end()),
            Bytes({0x80, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01, 0x00, 0xFF, 0x01, 0x00, 0x7F, 0xFF, 0x12, 0x34}));
  stream.SetPosition(0);
  const TGridLoad load = ReadGrid(stream, 4, 2, "memory");
  EXPECT_EQ(RowValues(*load.Grid, 0), (std::vector<int32_t>{-32768, -1, 0, 1}));
  EXPECT_EQ(RowValues(*load.Grid, 1), (std::vector<int32_t>{255, 256, 32767, 4660}));
}

// Rows longer than a read block and a file cut in its last block: the blocks
// join without a gap, and the rows after the cut have no value.
TEST(GridFile, ReadsInBlocksAcrossRows) {
  const int32_t columns = 700, rows = 2000;
  const auto valueAt = [](int32_t column, int32_t row) { return static_cast<int16_t>(row * 31 + column * 7); };
  std::vector<int16_t> values;
  for (int32_t row = 0; row < rows; ++row)
    for (int32_t column = 0; column < columns; ++column) values.push_back(valueAt(column, row));
  TMemoryStream stream;
  WriteGrid(stream, values);
  stream.SetSize(stream.Size() - 2 * columns * 100 - 3);  // the last 100 rows and a bit
  stream.SetPosition(0);
  const TGridLoad load = ReadGrid(stream, columns, rows, "memory");
  const TGrid& grid = *load.Grid;
  EXPECT_EQ(grid.RowsRead(), rows - 101);
  // 1 MiB blocks hold 748 rows of 1400 bytes.
  for (const int32_t row : {0, 747, 748, 1495, 1496, rows - 102})
    for (const int32_t column : {0, 1, 350, columns - 1})
      ASSERT_EQ(grid.Value(column, row), valueAt(column, row)) << column << ", " << row;
  EXPECT_EQ(grid.Value(0, rows - 101), NoGridValue);
  EXPECT_EQ(grid.Value(columns - 1, rows - 1), NoGridValue);
}

TEST(GridFile, SampleFetchesTheCellsOfAWindow) {
  // 4 x 3 grid, value = 10 * row + column, of which two rows were read.
  TMemoryStream stream;
  WriteGrid(stream, std::vector<int16_t>{0, 1, 2, 3, 10, 11, 12, 13});
  stream.SetPosition(0);
  const TGridLoad load = ReadGrid(stream, 4, 3, "memory");
  const TGridGeometry geometry{0.0, 30.0, 10, 4, 3};
  // x -10..30 in four pixels, y 0..30 in three.
  const TGridSampling sampling = SampleGridWindow(geometry, TRect2D{-10, 30, 30, 0}, 4, 3);
  const int32_t N = NoGridValue;
  EXPECT_EQ(load.Grid->Sample(sampling), (std::vector<int32_t>{N, 0, 1, 2, N, 10, 11, 12, N, N, N, N}));
}

namespace {

// A grid of Columns x Rows cells, value = 100 * row + column, of which the
// first RowsRead rows were read.
TGrid Numbered(int32_t columns, int32_t rows, int32_t rowsRead) {
  auto values = std::make_unique<int16_t[]>(size_t(columns) * size_t(rowsRead));
  for (int32_t r = 0; r < rowsRead; ++r)
    for (int32_t c = 0; c < columns; ++c) values[size_t(r) * size_t(columns) + size_t(c)] = int16_t(100 * r + c);
  return TGrid(columns, rows, rowsRead, std::move(values));
}

}  // namespace

TEST(GridFile, OverviewsTakeTheCellNearTheMiddleOfEachBlock) {
  const TGrid grid = Numbered(5, 7, 6);
  EXPECT_EQ(&grid.Overview(1), &grid);
  const TGrid& half = grid.Overview(2);
  EXPECT_EQ(&grid.Overview(2), &half) << "made once";
  ASSERT_EQ(half.ColumnCount(), 3);
  ASSERT_EQ(half.RowCount(), 4);
  // Rows 1, 3 and 5 of the grid were read; row 6 (the last, for the block
  // of row 6 alone) was not.
  EXPECT_EQ(half.RowsRead(), 3);
  EXPECT_EQ(RowValues(half, 0), (std::vector<int32_t>{101, 103, 104}));
  EXPECT_EQ(RowValues(half, 2), (std::vector<int32_t>{501, 503, 504}));
  EXPECT_EQ(half.Value(0, 3), NoGridValue);
  const TGrid& quarter = grid.Overview(4);
  ASSERT_EQ(quarter.ColumnCount(), 2);
  EXPECT_EQ(RowValues(quarter, 0), (std::vector<int32_t>{202, 204}));
  EXPECT_EQ(quarter.RowsRead(), 1) << "row 6 was not read";
}

TEST(GridFile, GatherLineReadsTheCellsUnderEvenlySteppedPlaces) {
  const TGrid grid = Numbered(4, 3, 2);
  const int32_t N = NoGridValue;
  const struct {
    const char* Case;
    double Column, Row, ColumnStep, RowStep;
    std::vector<int32_t> Expected;
  } cases[] = {
      {"along a row", 0.5, 1.2, 1, 0, {100, 101, 102, 103}},
      {"a slope within the grid", 0.25, 0.2, 0.9, 0.45, {0, 1, 102, 102}},
      {"in from the left, out to the right", -1.5, 0.5, 1.5, 0, {N, 0, 1, 3, N}},
      {"just left of the first column is off it", -0.25, 0.5, 0, 0, {N, N}},
      {"into the rows not read", 0.5, 0.5, 0, 0.9, {0, 100, N}},
      {"places far beyond any grid", -1e12, 0.5, 5e11, 0, {N, N, 0, N}},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> out(c.Expected.size(), 7);
    grid.GatherLine(c.Column, c.Row, c.ColumnStep, c.RowStep, out);
    EXPECT_EQ(out, c.Expected) << c.Case;
  }
}
