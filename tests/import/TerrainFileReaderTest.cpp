/*
 * Builds terrain tiles byte by byte in two layouts and checks how TTerrainFileReader reads them.
 * Layout2 has a 136-byte header of cell sizes, counts and float edges; Layout1 is a one-degree
 * square tile whose 98-byte header names its corner in text. In both, the heights follow as
 * little-endian 16-bit values, column by column from the bottom row up. Tests either import
 * through ImportMapFileSilently and inspect the resulting height map, or drive the reader's Open,
 * Import, CommitRegistrations and ConvertFile directly and check the ".HTS" grid and its
 * "Index.txt" line.
 */
#include "import/TerrainFileReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "document/GeoSetManager.h"
#include "import/ImportDriverList.h"
#include "import/SilentImport.h"
#include "maps/GridMaps.h"
#include "maps/MapGroup.h"
#include "maps/MapManager.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using TBytes = std::vector<uint8_t>;
// Heights top row first.
using TRows = std::vector<std::vector<int16_t>>;

template <class T>
void Put(TBytes& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);  // the test machine is little-endian
}

// The heights column by column, each from the bottom row up.
void AppendColumns(TBytes& bytes, const TRows& rows) {
  for (size_t c = 0; c < rows[0].size(); ++c)
    for (size_t r = rows.size(); r-- > 0;) {
      bytes.push_back(static_cast<uint8_t>(rows[r][c]));
      // The cast to unsigned before shifting keeps the high byte of a negative height such as
      // -9999 free of sign extension. The low byte goes first.
      bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(rows[r][c]) >> 8));
    }
}

// A 136-byte header of 16-bit cell sizes and single-precision edges.
TBytes Layout2(const TRows& rows, int16_t cellSize, float left, float top) {
  // For the 2 x 4 grid of the first test this gives columns 4 and count 2, so 16 bytes of heights
  // follow the header and the file is 152 bytes.
  const auto columns = static_cast<uint16_t>(rows[0].size()), count = static_cast<uint16_t>(rows.size());
  TBytes bytes(136);
  Put<uint16_t>(bytes, 4, 136);
  Put<uint32_t>(bytes, 8, 2u * columns * count);
  Put<int16_t>(bytes, 18, cellSize);
  Put<int16_t>(bytes, 20, cellSize);
  Put<uint16_t>(bytes, 22, columns);
  Put<uint16_t>(bytes, 24, count);
  bytes[31] = 2;
  Put<float>(bytes, 80, top);
  Put<float>(bytes, 84, left);
  // Bottom and right are derived from the cell size. With top 1000, left 500, cell size 25, 2 rows
  // and 4 columns they are 950 and 600, the extent the first test expects.
  Put<float>(bytes, 88, top - float(count) * cellSize);
  Put<float>(bytes, 92, left + float(columns) * cellSize);
  AppendColumns(bytes, rows);
  return bytes;
}

// A square one-degree tile behind a 98-byte header naming its corner.
TBytes Layout1(const TRows& rows, const char* latitude, const char* longitude) {
  // Blank-filled so that the two 4-character corner fields, at offsets 70 and 76, are the only
  // header content.
  TBytes bytes(98, ' ');
  std::memcpy(bytes.data() + 70, latitude, 4);
  std::memcpy(bytes.data() + 76, longitude, 4);
  AppendColumns(bytes, rows);
  return bytes;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class TerrainImport : public ::testing::Test {
protected:
  TerrainImport() : GeoSet(NewItem<TdgtGeoSet>(nullptr)) { RegisterImportDrivers(); }
  TdgtMaps& Heights() const {
    return *dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code)).GroupOfKind(1);
  }
  fs::path Write(const std::string& name, const TBytes& bytes) const {
    return Dir.WriteFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  TTempDir Dir;
  std::unique_ptr<TdgtGeoSet> GeoSet;
};

}  // namespace

// Columns stored bottom-up come out as rows from the top, no-data kept. (A
// 3 x 2 grid would make a file whose size also fits the square tile layout.)
TEST_F(TerrainImport, ATileBecomesAHeightMapWithItsCells) {
  const TRows rows = {{1, 2, 3, 4}, {-9999, 0, 256, -1}};
  const fs::path tile = Write("hills.TMD", Layout2(rows, 25, 500, 1000));
  ASSERT_TRUE(ImportMapFileSilently(*GeoSet, tile));
  ASSERT_EQ(Heights().Count(), 1);
  auto& map = dynamic_cast<TdgtGridMap&>(Heights().Map(0));
  EXPECT_EQ(map.CellSize(), 25);
  EXPECT_EQ(map.ColumnCount(), 4);
  EXPECT_EQ(map.RowCount(), 2);
  const TRect2D extent = map.Extent();
  const double edges[] = {extent.Left, extent.Top, extent.Right, extent.Bottom};  // by value: the record is packed
  EXPECT_EQ(std::vector<double>(std::begin(edges), std::end(edges)), (std::vector<double>{500, 1000, 600, 950}));
  const TGrid* grid = map.Grid();
  ASSERT_NE(grid, nullptr);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->Value(c, r), rows[r][c]) << c << "," << r;
  // With 25-unit cells, the point (501, 999) lies 0.04 cells right of the left edge and 0.04 cells
  // below the top, so it falls in column 0, row 0, whose height is 1.
  EXPECT_EQ(grid->ValueAt(map.Geometry(), 501, 999), 1) << "just inside the top-left corner";

  EXPECT_EQ(map.CoordBlock().Params.CoordType, ctNonEarth) << "latitudes of 1000 are no degrees";
  const fs::path folder = map.SourcePath().parent_path();
  // The index line gives left, right, bottom and top with six decimals, then the cell size.
  EXPECT_EQ(ReadText(folder / "Index.txt"), "hills.HTS 500.000000 600.000000 950.000000 1000.000000 25\r\n");
  fs::remove_all(folder);
}

// A one-degree tile of three cells a side: cells of a third of a degree.
TEST_F(TerrainImport, CellsUnderOneUnitKeepTheirSize) {
  // The latitude field becomes the top edge (47) and the longitude field the left edge (12); the
  // tile spans one degree down and to the right.
  const fs::path tile = Write("n47e012.tmb", Layout1({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, "  47", "  12"));
  TTerrainFileReader reader(*GeoSet, false, tile);
  ASSERT_TRUE(reader.Open());
  EXPECT_EQ(reader.Variant, 1);
  // 98 header bytes plus 9 cells of 2 bytes make 116, and the three cells a side give the
  // 1/3-degree cell size.
  EXPECT_EQ(reader.FileSize, 116u);
  EXPECT_DOUBLE_EQ(reader.CellSizeX, 1.0 / 3);
  EXPECT_EQ(reader.CoordParams.CoordType, ctLongLat);
  EXPECT_EQ(reader.CoordParams.ProjectionNumber, 44);
  EXPECT_EQ(reader.CoordParams.DatumNumber, DatumWGS84);
  EXPECT_TRUE(reader.Warnings().empty());
  ASSERT_TRUE(reader.Import());
  const std::string index = ReadText(Dir.Path() / "Index.txt");
  EXPECT_EQ(index, "n47e012.HTS 12.000000 13.000000 46.000000 47.000000 0.333333333333333\r\n");
  // Import writes the grid and index, but the map reaches the geo set only when its pending
  // registration is committed.
  ASSERT_EQ(reader.CommitRegistrations(), 1u);
  EXPECT_EQ(Heights().Map(0).Description(), "0.333333333333333") << "six places would fit 3.000003 cells in the degree";
}

// A one-degree tile of 121 x 121 cells imported by name opens as a height
// map in degrees: every cell where the tile put it, corners and middle.
TEST_F(TerrainImport, ATileInDegreesOpensWithItsCellsInPlace) {
  constexpr int n = 121;
  TRows rows(n, std::vector<int16_t>(n));
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) rows[r][c] = static_cast<int16_t>(200 * r + c);
  ASSERT_TRUE(ImportMapFileSilently(*GeoSet, Write("n47e012.tmb", Layout1(rows, "  47", "  12"))));
  ASSERT_EQ(Heights().Count(), 1);
  auto& map = dynamic_cast<TdgtGridMap&>(Heights().Map(0));
  EXPECT_EQ(map.ColumnCount(), n);
  EXPECT_EQ(map.RowCount(), n);
  EXPECT_NEAR(map.CellSize(), 1.0 / n, 1e-15);
  const TRect2D extent = map.Extent();
  const double edges[] = {extent.Left, extent.Top, extent.Right, extent.Bottom};
  EXPECT_EQ(std::vector<double>(std::begin(edges), std::end(edges)), (std::vector<double>{12, 47, 13, 46}));
  const TGrid* grid = map.Grid();
  ASSERT_NE(grid, nullptr);
  const double cell = 1.0 / n;
  const struct {
    double X, Y;
    int Column, Row;
  } points[] = {
      {12 + cell / 2, 47 - cell / 2, 0, 0},
      {13 - cell / 2, 47 - cell / 2, n - 1, 0},
      {12 + cell / 2, 46 + cell / 2, 0, n - 1},
      {13 - 1e-9, 46 + 1e-9, n - 1, n - 1},
      {12.5, 46.5, 60, 60},  // 60.5 cells from the Left and Top edges
      {12 + 37.5 * cell, 47 - 99.5 * cell, 37, 99},
  };
  for (const auto& p : points)
    EXPECT_EQ(grid->ValueAt(map.Geometry(), p.X, p.Y), rows[p.Row][p.Column]) << p.X << ", " << p.Y;
  fs::remove_all(map.SourcePath().parent_path());
}

TEST_F(TerrainImport, AGridThatCannotBeWrittenIsNotRegistered) {
  const fs::path tile = Write("full.TMD", Layout2({{1, 2}, {3, 4}}, 10, 0, 20));
  // Writes through this link fail with "No space left", so the grid cannot be written even though
  // the folder is writable.
  fs::create_symlink("/dev/full", Dir.Path() / "full.HTS");
  TTerrainFileReader reader(*GeoSet, false, tile);
  ASSERT_TRUE(reader.Open());
  EXPECT_FALSE(reader.Import());
  // The failed write leaves no pending registration, no index line and no partial grid.
  EXPECT_EQ(reader.PendingCount(), 0u);
  EXPECT_FALSE(fs::exists(Dir.Path() / "Index.txt"));
  EXPECT_FALSE(fs::is_symlink(Dir.Path() / "full.HTS")) << "the part written goes";
  ASSERT_EQ(reader.Warnings().size(), 1u);
  EXPECT_NE(reader.Warnings()[0].find("No space left"), std::string::npos) << reader.Warnings()[0];
}

// ConvertFile names its target itself and registers nothing; the preview
// shades heights for the import window.
TEST_F(TerrainImport, ConvertFileWritesTheGridAndItsIndexLineOnly) {
  const fs::path tile = Write("t.tmd", Layout2({{0, -9999}, {100, -2}}, 30, 0, 60));
  // With true as the second argument the reader fills Preview at construction, without an Open
  // call.
  TTerrainFileReader reader(*GeoSet, true, tile);
  EXPECT_EQ(reader.Preview, (std::vector<uint16_t>{34695, 0, 305, 33022}));
  fs::create_directory(Dir.Path() / "out");
  reader.SetTargetDir(Dir.Path() / "out");
  // Only the stem of the given name is used: the grid goes into the target folder as "grid.HTS",
  // and its index line is written beside it.
  ASSERT_TRUE(reader.ConvertFile("elsewhere/grid.bin"));
  EXPECT_EQ(reader.PendingCount(), 0u);
  const std::string grid = ReadText(Dir.Path() / "out" / "grid.HTS");
  EXPECT_EQ(grid, std::string("\x00\x00\xD8\xF1\x00\x64\xFF\xFE", 8));
  EXPECT_EQ(ReadText(Dir.Path() / "out" / "Index.txt"), "grid.HTS 0.000000 60.000000 0.000000 60.000000 30\r\n");
}

TEST_F(TerrainImport, AFileOfNoLayoutIsRefused) {
  TBytes bytes = Layout2({{1, 2}, {3, 4}}, 10, 0, 20);
  // The declared data size at offset 8 no longer matches the 2 x 2 grid, so the Layout2 check
  // fails.
  Put<uint32_t>(bytes, 8, 99);
  bytes.push_back(0);  // (size - 98) / 2 is no longer whole
  TTerrainFileReader reader(*GeoSet, false, Write("bad.tmd", bytes));
  try {
    reader.Open();
    ADD_FAILURE() << "nothing raised";
  } catch (const EUSGSFile_Read_Error& error) {
    EXPECT_EQ(error.Message(), "Not a valid Map file");
  }
}
