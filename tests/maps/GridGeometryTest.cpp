#include "maps/GridGeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "support/RaisedMessage.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Three columns and two rows of 10 map units: x 100..130, y 480..500.
constexpr TGridGeometry Small{100.0, 500.0, 10, 3, 2};

}  // namespace

TEST(GridGeometry, CellSizeFromIndexText) {
  const struct {
    const char* Text;
    int32_t CellSize;
  } cases[] = {
      {"25", 25},    {" 25 ", 25}, {"25.5", 26},     {"24.5", 24}, {"-10", -10},
      {"", 0},       {"abc", 0},   {"25 metres", 0}, {"1e20", 0},  {"2147483647", 2147483647},
      {"2.5e1", 25},
  };
  for (const auto& c : cases) EXPECT_EQ(GridCellSizeOf(c.Text), c.CellSize) << '"' << c.Text << '"';
}

// Only a size the whole number would lose (0 or a wrong 1) is taken as it
// reads; anything else keeps the record's whole number.
TEST(GridGeometry, GeometryCellSizeKeepsFractionsBelowOneUnit) {
  const struct {
    const char* Text;
    int32_t Whole;
    double CellSize;
  } cases[] = {
      {"0.000833333", 0, 0.000833333},
      {" 0.5 ", 0, 0.5},
      {"0.7", 1, 0.7},
      {"8.33e-4", 0, 8.33e-4},
      {"25", 25, 25},
      {"12.7", 13, 13},
      {"1", 1, 1},
      {"1.0", 1, 1},
      {"0", 0, 0},
      {"-0.5", 0, 0},
      {"abc", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GridGeometryCellSize(c.Text, c.Whole), c.CellSize) << '"' << c.Text << '"';
}

TEST(GridGeometry, CountsFromExtentAndCellSize) {
  const TRect2D extent{0, 500, 1000, 0};  // Left, Top, Right, Bottom
  EXPECT_EQ(GridSizeOf(extent, 25).ColumnCount, 40);
  EXPECT_EQ(GridSizeOf(extent, 25).RowCount, 20);
  // Halves go to the even neighbour: 1030 / 20 = 51.5, 1010 / 20 = 50.5.
  EXPECT_EQ(GridSizeOf(TRect2D{0, 1010, 1030, 0}, 20).ColumnCount, 52);
  EXPECT_EQ(GridSizeOf(TRect2D{0, 1010, 1030, 0}, 20).RowCount, 50);
  for (const int32_t cellSize : {0, -25}) {
    EXPECT_EQ(GridSizeOf(extent, cellSize).ColumnCount, 0);
    EXPECT_EQ(GridSizeOf(extent, cellSize).RowCount, 0);
  }
  // The sentinel extent is harmless while there is no cell size.
  EXPECT_EQ(GridSizeOf(EmptyRect2D, 0).ColumnCount, 0);
  // One degree of 1201 cells, and of cells of 0.000833333 (six places).
  const TRect2D degree{12, 47, 13, 46};
  EXPECT_EQ(GridSizeOf(degree, 1.0 / 1201).ColumnCount, 1201);
  EXPECT_EQ(GridSizeOf(degree, 1.0 / 1201).RowCount, 1201);
  EXPECT_EQ(GridSizeOf(degree, 0.000833333).ColumnCount, 1200);
  EXPECT_EQ(GridSizeOf(degree, NaN).ColumnCount, 0);
}

TEST(GridGeometry, AbsurdCountsAreRefused) {
  const struct {
    TRect2D Extent;
    int32_t CellSize;
  } cases[] = {
      {{1000, 500, 0, 0}, 25},                                                           // Right left of Left
      {{0, 0, 1000, 500}, 25},                                                           // Top below Bottom
      {EmptyRect2D, 25},                                                                 // the extent of nothing
      {{0, 1, 1e12, 0}, 1},                                                              // far too many columns
      {{0, 1e300, 1, -1e300}, 1},                                                        // rows beyond any integer
      {{NaN, 500, 1000, 0}, 25},  {{0, 500, INFINITY, 0}, 25}, {{0, 1, 1000001, 0}, 1},  // one column over the limit
  };
  for (const auto& c : cases)
    EXPECT_NE(RaisedMessage<EDPSInvalid>([&] { GridSizeOf(c.Extent, c.CellSize); }), "(nothing raised)")
        << c.Extent.Left << " " << c.Extent.Top << " " << c.Extent.Right << " " << c.Extent.Bottom;
  EXPECT_EQ(RaisedMessage<EDPSInvalid>([] {
              GridSizeOf(TRect2D{1000, 500, 0, 0}, 25);
            }),
            "A grid of -40 columns and 20 rows is refused: each count must lie between 0 and 1000000");
  EXPECT_EQ(GridSizeOf(TRect2D{0, 1, MaxGridSide, 0}, 1).ColumnCount, MaxGridSide);
  // Counts taken from a map's record meet the same rule.
  EXPECT_NO_THROW(CheckGridSize(0, MaxGridSide));
  EXPECT_THROW(CheckGridSize(-1, 2), EDPSInvalid);
  EXPECT_THROW(CheckGridSize(3, MaxGridSide + 1.0), EDPSInvalid);
}

TEST(GridGeometry, CellOfPointsAtEveryEdge) {
  const struct {
    double X, Y;
    int32_t Column, Row;  // -1: outside
  } cases[] = {
      {100.0, 500.0, 0, 0},  // the Top-Left corner itself
      {100.001, 499.999, 0, 0},
      {129.999, 480.001, 2, 1},  // just inside the Bottom-Right corner
      {110.0, 490.0, 1, 1},      // inner edges belong to the next cell
      {129.999, 499.999, 2, 0},
      {100.001, 480.001, 0, 1},
      {99.999, 495.0, -1, -1},   // just left: floor gives -1,
                                 // truncation would give 0
      {105.0, 500.001, -1, -1},  // just above
      {95.0, 505.0, -1, -1},
      {130.0, 490.0, -1, -1},  // the Right edge is outside
      {115.0, 480.0, -1, -1},  // and so is the Bottom edge
      {1e300, 490.0, -1, -1},
      {-1e300, 490.0, -1, -1},
      {NaN, 490.0, -1, -1},
      {115.0, NaN, -1, -1},
  };
  for (const auto& c : cases) {
    int32_t column = -7, row = -7;
    const bool inside = Small.CellOf(c.X, c.Y, column, row);
    EXPECT_EQ(inside, c.Column >= 0) << c.X << ", " << c.Y;
    if (inside) {
      EXPECT_EQ(column, c.Column) << c.X << ", " << c.Y;
      EXPECT_EQ(row, c.Row) << c.X << ", " << c.Y;
    }
  }
  int32_t column = 0, row = 0;
  EXPECT_FALSE((TGridGeometry{100.0, 500.0, 0, 0, 0}).CellOf(100.0, 500.0, column, row));
}

// A one-degree tile of 1201 x 1201 cells with its Top-Left corner at 12 E,
// 47 N. The cell edges are no whole numbers, so each case sits a hair beside
// one: a cell size rounded to 0 or 1 would put them all outside or in cell 0.
TEST(GridGeometry, CellOfPointsOnAGridInDegrees) {
  const double cell = 1.0 / 1201;
  const TGridGeometry tile{12.0, 47.0, cell, 1201, 1201};
  const double hair = 1e-9;
  const struct {
    double X, Y;
    int32_t Column, Row;  // -1: outside
  } cases[] = {
      {12.0 + hair, 47.0 - hair, 0, 0},
      {12.0 + cell - hair, 47.0 - cell + hair, 0, 0},
      {12.0 + cell + hair, 47.0 - cell - hair, 1, 1},
      {12.5, 46.5, 600, 600},  // 600.5 cells from each edge
      {12.0 + 37 * cell + hair, 47.0 - 1000 * cell - hair, 37, 1000},
      {13.0 - hair, 46.0 + hair, 1200, 1200},
      {13.0, 46.5, -1, -1},
      {12.5, 46.0, -1, -1},
      {12.0 - hair, 46.5, -1, -1},
  };
  for (const auto& c : cases) {
    int32_t column = -7, row = -7;
    const bool inside = tile.CellOf(c.X, c.Y, column, row);
    EXPECT_EQ(inside, c.Column >= 0) << c.X << ", " << c.Y;
    if (inside) {
      EXPECT_EQ(column, c.Column) << c.X << ", " << c.Y;
      EXPECT_EQ(row, c.Row) << c.X << ", " << c.Y;
    }
  }
}

TEST(GridGeometry, SamplingPicksTheCellsUnderPixelCentres) {
  // 4 x 4 cells of 10 over x 0..40, y 0..40.
  const TGridGeometry grid{0.0, 40.0, 10, 4, 4};

  // Two pixels each way over the whole grid: centres at 10 and 30.
  TGridSampling s = SampleGridWindow(grid, TRect2D{0, 40, 40, 0}, 2, 2);
  EXPECT_EQ(s.Columns, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(s.Rows, (std::vector<int32_t>{1, 3}));

  // A view hanging over the Left and Top edges: x -20..20, y 20..60.
  s = SampleGridWindow(grid, TRect2D{-20, 60, 20, 20}, 4, 4);
  EXPECT_EQ(s.Columns, (std::vector<int32_t>{-1, -1, 0, 1}));
  EXPECT_EQ(s.Rows, (std::vector<int32_t>{-1, -1, 0, 1}));

  // Zoomed in: six pixels over one cell and a half, centres 11.25 to 23.75.
  s = SampleGridWindow(grid, TRect2D{10, 40, 25, 39}, 6, 1);
  EXPECT_EQ(s.Columns, (std::vector<int32_t>{1, 1, 1, 1, 2, 2}));
  EXPECT_EQ(s.Rows, (std::vector<int32_t>{0}));

  // The work follows the picture, not the grid.
  s = SampleGridWindow(TGridGeometry{0.0, 1e7, 10, MaxGridSide, MaxGridSide}, TRect2D{0, 1e7, 30, 1e7 - 20}, 3, 2);
  EXPECT_EQ(s.Columns, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(s.Rows, (std::vector<int32_t>{0, 1}));

  EXPECT_TRUE(SampleGridWindow(grid, TRect2D{0, 40, 40, 0}, 0, 5).Columns.empty());
  s = SampleGridWindow(TGridGeometry{0.0, 40.0, 0, 0, 0}, TRect2D{0, 40, 40, 0}, 2, 1);
  EXPECT_EQ(s.Columns, (std::vector<int32_t>{-1, -1}));
}

TEST(GridGeometry, CellsUnderPixelsTakeAnyPixelAndCellSize) {
  // Cells of 2.5 from the edge; pixels of 1.5 starting 1 unit before it.
  EXPECT_EQ(CellsUnderPixels(-1.0, 1.5, 5, 2.5, 2), (std::vector<int32_t>{-1, 0, 1, 1, -1}));
  // Negative steps walk backwards (a view with Y down).
  EXPECT_EQ(CellsUnderPixels(12.0, -4.0, 3, 4.0, 3), (std::vector<int32_t>{2, 1, 0}));
  EXPECT_EQ(CellsUnderPixels(0.0, 1.0, 3, 0.0, 3), (std::vector<int32_t>{-1, -1, -1}));
}

TEST(GridGeometry, LatticeNodesAreTheDistinctCellsWithOneBeyondEachEnd) {
  const struct {
    std::vector<int32_t> Pixels, Cells, NodeOfPixel;
  } Cases[] = {
      // Zoomed in: several pixels on one cell share its node.
      {{-1, 4, 4, 5, 5, 6, -1}, {3, 4, 5, 6, 7}, {-1, 1, 1, 2, 2, 3, -1}},
      // Zoomed out: a node per pixel; the outer nodes one step further.
      {{0, 3, 6, 10}, {-3, 0, 3, 6, 10, 14}, {1, 2, 3, 4}},
      // Y down: rows met in descending order are still nodes north to south.
      {{9, 8, 7}, {6, 7, 8, 9, 10}, {3, 2, 1}},
      {{5}, {4, 5, 6}, {1}},
      {{-1, -1}, {}, {-1, -1}},
  };
  for (const auto& Case : Cases) {
    const TSampleLattice Lattice = LatticeOf(Case.Pixels);
    EXPECT_EQ(Lattice.Cells, Case.Cells);
    EXPECT_EQ(Lattice.NodeOfPixel, Case.NodeOfPixel);
  }
}

TEST(GridGeometry, TheLatticeWalkFetchesEachNodeRowOnceAndStopsWhenCancelled) {
  const TSampleLattice Columns = LatticeOf(std::vector<int32_t>{0, 5, 10});
  const TSampleLattice Rows = LatticeOf(std::vector<int32_t>{2, 3});
  std::vector<int32_t> Fetched;
  std::vector<std::array<int32_t, 3>> Visited;  // node, north and south value of the first inner column
  const auto Fetch = [&](int32_t row, std::span<const int32_t> cells, std::span<int32_t> out) {
    Fetched.push_back(row);
    ASSERT_EQ(cells.size(), 5u);  // three columns and one beyond each end
    for (size_t K = 0; K < cells.size(); ++K) out[K] = row * 100 + cells[K];
  };
  const auto Visit = [&](int32_t node, std::span<const int32_t> n, std::span<const int32_t> c,
                         std::span<const int32_t> s) {
    EXPECT_EQ(c[1], Rows.Cells[size_t(node)] * 100);
    Visited.push_back({node, n[1], s[1]});
  };
  EXPECT_TRUE(WalkLattice(Columns, Rows, Fetch, Visit, nullptr));
  EXPECT_EQ(Fetched, (std::vector<int32_t>{1, 2, 3, 4}));
  ASSERT_EQ(Visited.size(), 2u);
  EXPECT_EQ(Visited[0], (std::array<int32_t, 3>{1, 100, 300}));
  EXPECT_EQ(Visited[1], (std::array<int32_t, 3>{2, 200, 400}));

  int Asked = 0;
  Visited.clear();
  EXPECT_FALSE(WalkLattice(Columns, Rows, Fetch, Visit, [&] { return ++Asked > 1; }));
  EXPECT_EQ(Visited.size(), 1u);
}
