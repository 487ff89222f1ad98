// DEMs written by gdal_translate from a small grid of known heights, read by
// the DEM reader and by GDAL, cell by cell.
#include <gtest/gtest.h>

#include <gdal.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "io/UsgsDemRecords.h"
#include "support/ExternalTool.h"
#include "support/TempDir.h"

namespace {

struct TGdalGrid {
  int Width = 0, Height = 0;
  std::array<double, 6> Transform{};
  double NoData = 0;
  std::vector<double> Cells;  // top row first
};

TGdalGrid ReadWithGdal(const std::filesystem::path& file) {
  GDALAllRegister();
  TGdalGrid grid;
  GDALDatasetH ds = GDALOpen(file.c_str(), GA_ReadOnly);
  if (!ds) {
    ADD_FAILURE() << "GDAL cannot open " << file;
    return grid;
  }
  grid.Width = GDALGetRasterXSize(ds);
  grid.Height = GDALGetRasterYSize(ds);
  EXPECT_EQ(GDALGetGeoTransform(ds, grid.Transform.data()), CE_None);
  GDALRasterBandH band = GDALGetRasterBand(ds, 1);
  grid.NoData = GDALGetRasterNoDataValue(band, nullptr);
  grid.Cells.resize(static_cast<size_t>(grid.Width) * grid.Height);
  EXPECT_EQ(GDALRasterIO(band, GF_Read, 0, 0, grid.Width, grid.Height, grid.Cells.data(), grid.Width, grid.Height,
                         GDT_Float64, 0, 0),
            CE_None);
  GDALClose(ds);
  return grid;
}

struct TCase {
  const char* Name;
  const char* Srs;
  const char* Grid;  // an Arc/Info ASCII grid
  std::vector<std::string> Options;
  double GroundUnitsPerCrsUnit;  // 3600 for arc-seconds in a degree system
  bool HeightsAsWritten;         // a z resolution of 1 keeps the source heights
};

const TCase Cases[] = {
    {"utm",
     "EPSG:32633",
     "ncols 4\nnrows 3\nxllcorner 499995\nyllcorner 4000005\ncellsize 30\nNODATA_value -9999\n"
     "10 20 30 40\n15 25 35 45\n-5 0 1234 7\n",
     {"-co", "ZRESOLUTION=0.5"},
     1,
     false},
    {"geographic",
     "EPSG:4326",
     "ncols 3\nnrows 4\nxllcorner 15.0\nyllcorner 45.0\ncellsize 0.000138888888888889\nNODATA_value -9999\n"
     "10 20 30\n15 25 35\n-5 0 1234\n1 2 3\n",
     {},
     3600,
     true},
};

// The source heights, top row first.
std::vector<double> AscHeights(const std::string& text) {
  std::vector<double> values;
  size_t pos = text.find("NODATA_value");
  pos = text.find('\n', pos);
  std::string rest = text.substr(pos);
  for (size_t at = 0; (at = rest.find_first_not_of(" \n", at)) != std::string::npos;) {
    size_t end = rest.find_first_of(" \n", at);
    values.push_back(std::stod(rest.substr(at, end - at)));
    at = end;
  }
  return values;
}

TEST(UsgsDemGdal, ReaderAgreesWithGdalOnGridsFromGdalTranslate) {
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    const auto asc = dir.WriteFile(std::string(c.Name) + ".asc", c.Grid);
    const auto dem = dir.Path() / (std::string(c.Name) + ".dem");
    std::vector<std::string> args = {"gdal_translate", "-q", "-of", "USGSDEM", "-a_srs", c.Srs};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    args.insert(args.end(), {asc.string(), dem.string()});
    const TToolRun run = RunExternalTool(args);
    ASSERT_EQ(run.ExitCode, 0) << "gdal_translate failed (is gdal-bin installed?): " << run.Output;

    const TUsgsDemFile ours = ReadUsgsDemFile(dem);
    const TGdalGrid gdal = ReadWithGdal(dem);
    EXPECT_TRUE(ours.Warnings.empty());
    EXPECT_EQ(ours.Header.HorizontalDatum, 3) << "WGS 84, as both systems are";
    const TUsgsDemGrid& g = ours.Grid;
    ASSERT_EQ(g.ColumnCount, gdal.Width);
    ASSERT_EQ(g.RowCount, gdal.Height);
    ASSERT_EQ(static_cast<int>(ours.Profiles.size()), g.ColumnCount);
    // GDAL's origin is the outer corner of the corner cell, ours its centre.
    const double scale = c.GroundUnitsPerCrsUnit;
    EXPECT_NEAR(gdal.Transform[0] * scale, g.Left - g.CellSizeX / 2, 1e-6);
    EXPECT_NEAR(gdal.Transform[3] * scale, g.Top + g.CellSizeY / 2, 1e-6);
    EXPECT_NEAR(gdal.Transform[1] * scale, g.CellSizeX, 1e-9);
    EXPECT_NEAR(-gdal.Transform[5] * scale, g.CellSizeY, 1e-9);

    const std::vector<double> source = AscHeights(c.Grid);
    const double z = ours.Header.ResolutionZ;
    for (int row = 0; row < g.RowCount; ++row) {
      for (int column = 0; column < g.ColumnCount; ++column) {
        SCOPED_TRACE(testing::Message() << "column " << column << ", row " << row);
        const TUsgsDemProfile& p = ours.Profiles[column];
        const int index = g.RowCount - 1 - row - p.StartRow;
        const double theirs = gdal.Cells[static_cast<size_t>(row) * g.ColumnCount + column];
        ASSERT_TRUE(index >= 0 && index < static_cast<int>(p.Elevations.size()));
        const double height = p.DatumElevation + p.Elevations[index] * z;
        EXPECT_NEAR(height, theirs, z / 2);
        if (c.HeightsAsWritten) {
          EXPECT_EQ(height, source[static_cast<size_t>(row) * g.ColumnCount + column]);
        }
      }
    }
  }
}

}  // namespace
