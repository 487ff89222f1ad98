// DEMs written by gdal_translate, imported by file name and compared cell by
// cell with GDAL's own reading of them (its ASCII grid export).
#include "import/USGSFileReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "document/GeoSetManager.h"
#include "import/ImportDriverList.h"
#include "import/SilentImport.h"
#include "maps/GridFile.h"
#include "maps/GridMaps.h"
#include "maps/MapGroup.h"
#include "maps/MapManager.h"
#include "support/ExternalTool.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// 4 x 3 cells of 30 m in UTM. With a z step of 0.5 GDAL keeps the counts as
// given and reads them back halved (1234 as 617, 7 as 3.5): the import has to
// scale by the step as GDAL does.
constexpr const char* SourceGrid =
    "ncols 4\nnrows 3\nxllcorner 499995\nyllcorner 4000005\ncellsize 30\nNODATA_value -9999\n"
    "10 20 30 40\n15 25 35 45\n-5 0 1234 7\n";

struct TAsciiGrid {
  int Columns = 0, Rows = 0;
  double Left = 0, Bottom = 0, CellSize = 0;
  std::vector<double> Cells;  // top row first
};

// An Arc/Info ASCII grid as GDAL writes it.
TAsciiGrid ReadAsciiGrid(const fs::path& file) {
  std::ifstream in(file);
  TAsciiGrid grid;
  std::string key;
  for (int i = 0; i < 5 && in >> key; ++i) {
    if (key == "ncols") in >> grid.Columns;
    else if (key == "nrows") in >> grid.Rows;
    else if (key == "xllcorner") in >> grid.Left;
    else if (key == "yllcorner") in >> grid.Bottom;
    else if (key == "cellsize") in >> grid.CellSize;
  }
  std::string word;
  while (in >> word)
    if (std::isdigit(static_cast<unsigned char>(word.back()))) grid.Cells.push_back(std::stod(word));
  if (grid.Cells.size() > static_cast<size_t>(grid.Columns) * grid.Rows) grid.Cells.erase(grid.Cells.begin());
  return grid;
}

fs::path RunTool(std::vector<std::string> args) {
  const TToolRun run = RunExternalTool(args);
  EXPECT_EQ(run.ExitCode, 0) << args[0] << " failed (is gdal-bin installed?): " << run.Output;
  return args.back();
}

// Fixed-width fields of the A and B records, right-aligned.
void Field(std::string& text, size_t at, size_t width, const std::string& value) {
  if (text.size() < at + width) text.resize(at + width, ' ');
  text.replace(at, width, std::string(width - value.size(), ' ') + value);
}
// The Fortran form with a "D" exponent: "   3.000000000000000D+01".
std::string Real(double value, int width = 24, int digits = 15) {
  char text[40];
  std::snprintf(text, sizeof text, "%*.*E", width, digits, value);
  std::string real = text;
  real[real.find('E')] = 'D';
  return real;
}

struct TTestProfile {
  double X, Y, Datum;
  std::vector<int> Elevations;
};

// A metre DEM of 30 m cells whose corners are cell centres, one profile a
// block.
std::string SmallDem(double right, double top, const std::vector<TTestProfile>& profiles) {
  std::string a(1024, ' ');
  Field(a, 0, 40, "SMALL TEST DEM");
  for (const auto& [at, value] : {std::pair{144, 1}, {150, 1}, {156, 1}, {162, 33}, {528, 2}, {534, 2}, {540, 4}})
    Field(a, at, 6, std::to_string(value));
  const double corners[8] = {0, 0, 0, top, right, top, right, 0};
  for (int i = 0; i < 8; ++i) Field(a, 546 + 24 * i, 24, Real(corners[i]));
  for (const auto& [at, value] : {std::pair{816, 30.0}, {828, 30.0}, {840, 1.0}})
    Field(a, at, 12, Real(value, 12, 5));
  Field(a, 852, 6, "1");
  Field(a, 858, 6, std::to_string(profiles.size()));
  std::string dem = a;
  for (size_t c = 0; c < profiles.size(); ++c) {
    const TTestProfile& p = profiles[c];
    std::string b(1024, ' ');
    Field(b, 0, 6, "1");
    Field(b, 6, 6, std::to_string(c + 1));
    Field(b, 12, 6, std::to_string(p.Elevations.size()));
    Field(b, 18, 6, "1");
    Field(b, 24, 24, Real(p.X));
    Field(b, 48, 24, Real(p.Y));
    Field(b, 72, 24, Real(p.Datum));
    for (size_t i = 0; i < p.Elevations.size(); ++i) Field(b, 144 + 6 * i, 6, std::to_string(p.Elevations[i]));
    dem += b;
  }
  return dem;
}

class UsgsDemImport : public ::testing::Test {
protected:
  UsgsDemImport() : GeoSet(NewItem<TdgtGeoSet>(nullptr)) { RegisterImportDrivers(); }
  TdgtMaps& Heights() const {
    return *dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code)).GroupOfKind(1);
  }
  fs::path GdalDem() const {
    const fs::path asc = Dir.WriteFile("source.asc", SourceGrid);
    return RunTool({"gdal_translate", "-q", "-of", "USGSDEM", "-a_srs", "EPSG:32633", "-co", "ZRESOLUTION=0.5",
                    asc.string(), (Dir.Path() / "hills.dem").string()});
  }

  TTempDir Dir;
  std::unique_ptr<TdgtGeoSet> GeoSet;
};

}  // namespace

TEST_F(UsgsDemImport, AGdalDemBecomesAHeightMapThatAgreesWithGdal) {
  const fs::path dem = GdalDem();
  const fs::path back = Dir.Path() / "back.asc";
  const TAsciiGrid gdal = ReadAsciiGrid(RunTool({"gdal_translate", "-q", "-of", "AAIGrid", dem.string(), back.string()}));
  ASSERT_EQ(gdal.Cells.size(), 12u);

  ASSERT_TRUE(ImportMapFileSilently(*GeoSet, dem));
  ASSERT_EQ(Heights().Count(), 1);
  auto& map = dynamic_cast<TdgtGridMap&>(Heights().Map(0));
  EXPECT_EQ(map.CellSize(), gdal.CellSize);
  EXPECT_EQ(map.ColumnCount(), gdal.Columns);
  EXPECT_EQ(map.RowCount(), gdal.Rows);
  const double left = map.Extent().Left, bottom = map.Extent().Bottom;  // by value: the record is packed
  EXPECT_DOUBLE_EQ(left, gdal.Left);
  EXPECT_DOUBLE_EQ(bottom, gdal.Bottom);
  const TGrid* grid = map.Grid();
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->Complete());
  for (int r = 0; r < gdal.Rows; ++r)
    for (int c = 0; c < gdal.Columns; ++c)
      EXPECT_EQ(grid->Value(c, r), std::lround(gdal.Cells[static_cast<size_t>(r) * gdal.Columns + c]))
          << "column " << c << ", row " << r;
  // The centre of the third cell of the bottom row, found through the map's geometry.
  EXPECT_EQ(grid->ValueAt(map.Geometry(), gdal.Left + 75, gdal.Bottom + 15), 617);

  const fs::path folder = map.SourcePath().parent_path();
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.insert(entry.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"hills.HTS", "Index.txt"})) << "no work file is left";
  fs::remove_all(folder);
}

// The second profile starts two rows up, on a datum of 100 m: the cells
// below its first elevation are 0.
TEST_F(UsgsDemImport, ProfilesStartAtTheirFirstPointOnTheirDatum) {
  const fs::path dem = Dir.WriteFile("small.dem", SmallDem(30, 120, {{0, 0, 0, {1, 2, 3, 4, 5}}, {30, 60, 100, {7, 8, 9}}}));
  TUSGSFileReader reader(*GeoSet, false, dem);
  ASSERT_TRUE(reader.Open());
  EXPECT_EQ(reader.ColumnCount, 2);
  EXPECT_EQ(reader.RowCount, 5);
  ASSERT_TRUE(reader.Import());
  const TGridLoad load = LoadGridFile(Dir.Path() / "small.HTS", 2, 5);
  ASSERT_TRUE(load.Grid->Complete()) << load.Warning;
  const int expected[5][2] = {{5, 109}, {4, 108}, {3, 107}, {2, 0}, {1, 0}};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(load.Grid->Value(c, r), expected[r][c]) << c << "," << r;
  const double left = reader.Bounds().Left, top = reader.Bounds().Top;  // by value: the record is packed
  EXPECT_EQ(left, -15) << "half a cell beyond the first centre";
  EXPECT_EQ(top, 135);
  EXPECT_EQ(reader.PendingCount(), 1u);
}

// Cut after two whole profiles, and inside the last profile's elevations.
TEST_F(UsgsDemImport, ATruncatedDemSaysSoAndChangesNothing) {
  std::string bytes;
  {
    std::ifstream in(GdalDem(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GE(bytes.size(), 5u * 1024);
  const fs::path temp = Dir.Path() / "temp";
  fs::create_directory(temp);
  const char* saved = std::getenv("TMPDIR");
  const std::string savedTemp = saved ? saved : "";
  setenv("TMPDIR", temp.c_str(), 1);
  for (const size_t cut : {size_t{3 * 1024}, size_t{4 * 1024 + 150}}) {
    SCOPED_TRACE(cut);
    const fs::path file = Dir.WriteFile("cut.dem", std::string_view(bytes).substr(0, cut));
    const std::string message = RaisedMessage<EDPSException>([&] { ImportMapFileSilently(*GeoSet, file); });
    EXPECT_NE(message.find("cut.dem ends before its last elevation"), std::string::npos) << message;
    EXPECT_EQ(Heights().Count(), 0);
    EXPECT_TRUE(fs::is_empty(temp)) << "the import's folder goes again";
  }
  if (saved) setenv("TMPDIR", savedTemp.c_str(), 1);
  else unsetenv("TMPDIR");
}
