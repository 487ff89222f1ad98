// DEMs written by gdal_translate, imported by file name and compared cell by
// cell with GDAL's own reading of them (its ASCII grid export).
#include "import/USGSFileReader.h"

#include <gtest/gtest.h>
#include <proj.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
#include "projection/Projection.h"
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
    if (key == "ncols")
      in >> grid.Columns;
    else if (key == "nrows")
      in >> grid.Rows;
    else if (key == "xllcorner")
      in >> grid.Left;
    else if (key == "yllcorner")
      in >> grid.Bottom;
    else if (key == "cellsize")
      in >> grid.CellSize;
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

// The A record's fields of the system and the cells.
struct TDemSystem {
  int System = 1;  // UTM
  int Zone = 33;
  int GroundUnits = 2;  // metres
  int Datum = 3;        // WGS 84
  double CellX = 30, CellY = 30;
};

// A DEM whose corners are cell centres, one profile a block; the corners
// are left (0) and bottom (0), right and top.
std::string SmallDem(double right, double top, const std::vector<TTestProfile>& profiles, const TDemSystem& s = {},
                     double left = 0, double bottom = 0) {
  std::string a(1024, ' ');
  Field(a, 0, 40, "SMALL TEST DEM");
  for (const auto& [at, value] :
       {std::pair{144, 1}, {150, 1}, {156, s.System}, {162, s.Zone}, {528, s.GroundUnits}, {534, 2}, {540, 4}})
    Field(a, at, 6, std::to_string(value));
  Field(a, 890, 2, std::to_string(s.Datum));
  const double corners[8] = {left, bottom, left, top, right, top, right, bottom};
  for (int i = 0; i < 8; ++i) Field(a, 546 + 24 * i, 24, Real(corners[i]));
  for (const auto& [at, value] : {std::pair{816, s.CellX}, {828, s.CellY}, {840, 1.0}})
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
  const TAsciiGrid gdal =
      ReadAsciiGrid(RunTool({"gdal_translate", "-q", "-of", "AAIGrid", dem.string(), back.string()}));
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
  const fs::path dem =
      Dir.WriteFile("small.dem", SmallDem(30, 120, {{0, 0, 0, {1, 2, 3, 4, 5}}, {30, 60, 100, {7, 8, 9}}}));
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
  if (saved)
    setenv("TMPDIR", savedTemp.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

namespace {

// The corners of GDAL's reading of a raster: its extent in its own units
// and its corners in WGS 84 longitude/latitude (upper left, lower left,
// lower right, upper right).
struct TGdalCorners {
  TRect2D Extent{};
  std::vector<TPoint2D> LongLats;
};

TGdalCorners GdalCorners(const fs::path& raster) {
  const TToolRun run = RunExternalTool({"gdalinfo", "-json", raster.string()});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  const QJsonObject info = QJsonDocument::fromJson(QByteArray::fromStdString(run.Output)).object();
  const QJsonObject corners = info["cornerCoordinates"].toObject();
  TGdalCorners result;
  result.Extent = {corners["upperLeft"].toArray()[0].toDouble(), corners["upperLeft"].toArray()[1].toDouble(),
                   corners["lowerRight"].toArray()[0].toDouble(), corners["lowerRight"].toArray()[1].toDouble()};
  const QJsonArray ring = info["wgs84Extent"].toObject()["coordinates"].toArray()[0].toArray();
  for (int i = 0; i < 4 && i < ring.size(); ++i)
    result.LongLats.push_back({ring[i].toArray()[0].toDouble(), ring[i].toArray()[1].toDouble()});
  return result;
}

std::unique_ptr<TProjection> ProjectionOf(const TCoordParams& params) {
  TCoordSys system;
  system.Params = params;
  std::unique_ptr<TProjection> projection = CreateProjection();
  projection->SetCoordSys(system);
  return projection;
}

}  // namespace

// gdal_translate's DEMs in degrees (arc-seconds in the file) and in UTM
// south: the map lies where gdalinfo puts the raster, in the DEM's system.
TEST_F(UsgsDemImport, GdalDemsImportInTheirOwnSystem) {
  struct TCase {
    const char* Srs;
    const char* Grid;
    uint8_t CoordType;
  };
  const TCase cases[] = {
      {"EPSG:4326",
       "ncols 4\nnrows 3\nxllcorner 10.5\nyllcorner 50.25\ncellsize 0.0025\n1 2 3 4\n5 6 7 8\n9 10 11 12\n", ctLongLat},
      // Cell centres on whole multiples of the cell size, as DEM posts are
      // (GDAL's reader adds a row to a grid whose posts are not).
      {"EPSG:32723", "ncols 3\nnrows 3\nxllcorner 299985\nyllcorner 7399905\ncellsize 30\n1 2 3\n4 5 6\n7 8 9\n",
       ctUTM},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Srs);
    TTempDir dir;
    const fs::path asc = dir.WriteFile("source.asc", c.Grid);
    const fs::path dem = RunTool({"gdal_translate", "-q", "-of", "USGSDEM", "-a_srs", c.Srs, asc.string(),
                                  (dir.Path() / (std::string(c.Srs).substr(5) + ".dem")).string()});
    const TGdalCorners gdal = GdalCorners(dem);
    TUSGSFileReader reader(*GeoSet, false, dem);
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(reader.CoordParams.CoordType, c.CoordType);
    EXPECT_EQ(reader.CoordKind, c.CoordType);
    const TRect2D ours = reader.Bounds();
    const double halfCell = reader.CellSizeX / 2;
    EXPECT_NEAR(ours.Left, gdal.Extent.Left, halfCell);
    EXPECT_NEAR(ours.Top, gdal.Extent.Top, halfCell);
    EXPECT_NEAR(ours.Right, gdal.Extent.Right, halfCell);
    EXPECT_NEAR(ours.Bottom, gdal.Extent.Bottom, halfCell);
    const auto projection = ProjectionOf(reader.CoordParams);
    ASSERT_TRUE(projection->IsSet()) << projection->Problem();
    ASSERT_EQ(gdal.LongLats.size(), 4u);
    const TPoint2D corners[4] = {{gdal.Extent.Left, gdal.Extent.Top},
                                 {gdal.Extent.Left, gdal.Extent.Bottom},
                                 {gdal.Extent.Right, gdal.Extent.Bottom},
                                 {gdal.Extent.Right, gdal.Extent.Top}};
    for (int i = 0; i < 4; ++i)
      EXPECT_LT(projection->SphericalDistance(projection->InverseToWGS84(corners[i]), gdal.LongLats[i]), 0.05)
          << "corner " << i;

    // The height map lays its cells (a fraction of a degree, or metres)
    // over that extent as the DEM has them.
    ASSERT_TRUE(reader.Import());
    reader.CommitRegistrations();
    const auto& map = dynamic_cast<const TdgtGridMap&>(Heights().Map(Heights().Count() - 1));
    EXPECT_EQ(map.ColumnCount(), reader.ColumnCount);
    EXPECT_EQ(map.RowCount(), reader.RowCount);
    EXPECT_EQ(map.CoordBlock().Params.CoordType, c.CoordType);
  }
}

// California zone 3 (FIPS 0403) on NAD 83 in US survey feet, which
// gdal_translate cannot write: the map's system puts the corners where
// PROJ's EPSG:2227 does.
TEST_F(UsgsDemImport, AStatePlaneDemTakesItsZone) {
  TDemSystem system;
  system.System = 2;
  system.Zone = 403;
  system.GroundUnits = 1;
  system.Datum = 4;
  const double left = 6000000, bottom = 2100000, right = left + 30, top = bottom + 60;
  const fs::path dem = Dir.WriteFile(
      "plane.dem",
      SmallDem(right, top, {{left, bottom, 0, {1, 2, 3}}, {right, bottom, 0, {4, 5, 6}}}, system, left, bottom));
  TUSGSFileReader reader(*GeoSet, false, dem);
  ASSERT_TRUE(reader.Open());
  EXPECT_EQ(reader.CoordParams.ProjectionNumber, 71) << "Lambert conformal conic";
  const double metresPerFoot = 1200.0 / 3937.0;
  EXPECT_NEAR(reader.CellSizeX, 30 * metresPerFoot, 1e-9);
  const auto projection = ProjectionOf(reader.CoordParams);
  ASSERT_TRUE(projection->IsSet()) << projection->Problem();

  PJ_CONTEXT* context = proj_context_create();
  PJ* raw = proj_create_crs_to_crs(context, "EPSG:2227", "EPSG:4326", nullptr);
  PJ* toLongLat = proj_normalize_for_visualization(context, raw);
  ASSERT_NE(toLongLat, nullptr);
  for (const TPoint2D feet : {TPoint2D{left, bottom}, TPoint2D{right, top}}) {
    const PJ_COORD expected = proj_trans(toLongLat, PJ_FWD, proj_coord(feet.X, feet.Y, 0, 0));
    const TPoint2D ours = projection->InverseToWGS84({feet.X * metresPerFoot, feet.Y * metresPerFoot});
    EXPECT_LT(projection->SphericalDistance(ours, {expected.xy.x, expected.xy.y}), 0.05);
  }
  proj_destroy(toLongLat);
  proj_destroy(raw);
  proj_context_destroy(context);
}

// Systems that cannot be mapped honestly, and cells that are not square
// (a height map has one cell size), are refused before anything is written.
TEST_F(UsgsDemImport, WhatAHeightMapCannotHoldIsRefused) {
  struct TCase {
    TDemSystem System;
    const char* Message;
  };
  const TCase cases[] = {
      {{.CellX = 10, .CellY = 30}, "the DEM's cells are 10 by 30 ground units; height maps hold square cells only"},
      {{.System = 2, .Zone = 9999, .GroundUnits = 1, .Datum = 4}, "names the State Plane zone 9999"},
      {{.System = 2, .Zone = 403, .GroundUnits = 1, .Datum = 3}, "State Plane zones are defined on NAD 27 and NAD 83"},
      {{.System = 1, .Zone = 61}, "the DEM names the UTM zone 61"},
      {{.System = 0, .GroundUnits = 2}, "a geographic DEM gives its ground units as 2"},
      {{.System = 3}, "planimetric reference system 3"},
      {{.Datum = 9}, "horizontal datum 9"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    const fs::path dem = Dir.WriteFile(
        "odd.dem", SmallDem(60, 60, {{0, 0, 0, {1, 2, 3}}, {30, 0, 0, {1, 2, 3}}, {60, 0, 0, {1}}}, c.System));
    const std::string message = RaisedMessage<EDPSException>([&] { TUSGSFileReader(*GeoSet, false, dem).Open(); });
    EXPECT_NE(message.find(c.Message), std::string::npos) << message;
    EXPECT_EQ(message.find(dem.string()), 0u) << message;
  }
  EXPECT_FALSE(fs::exists(Dir.Path() / "odd.HTS"));
}

// Older DEMs leave the datum blank: NAD 27 is assumed, and said.
TEST_F(UsgsDemImport, ABlankDatumIsTakenAsNad27WithAWarning) {
  TDemSystem system;
  system.Datum = 0;
  const fs::path dem = Dir.WriteFile("old.dem", SmallDem(30, 30, {{0, 0, 0, {1, 2}}, {30, 0, 0, {3, 4}}}, system));
  TUSGSFileReader reader(*GeoSet, false, dem);
  ASSERT_TRUE(reader.Open());
  EXPECT_EQ(reader.CoordParams.DatumNumber, 132) << "North American 1927 of the datum list";
  EXPECT_EQ(reader.CoordParams.EllipsoidIndex, 15) << "Clarke 1866";
  ASSERT_FALSE(reader.Warnings().empty());
  EXPECT_NE(reader.Warnings().back().find("NAD 27 is assumed"), std::string::npos) << reader.Warnings().back();
}
