// Maps of different sources and coordinate systems shown together, each in
// its place: a map folder whose projection file is PROJ text, a MapInfo
// table that spells the same UTM zone out as a transverse Mercator, and one
// in longitude/latitude.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/ViewPortUnit.h"
#include "display/MapView.h"
#include "overlay/HostBoundary.h"
#include "overlay/LibraryStartup.h"
#include "overlay/geoOverlay.h"
#include "support/ExternalTool.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

namespace {

// Sea level over 499000..503000 E, 3000000..3002000 N of UTM zone 50 north:
// 40 x 20 cells of 100 m.
void WriteHeights(TTempDir& dir) {
  std::filesystem::create_directories(dir.Path() / "site_heights");
  dir.WriteFile("site_heights/A.HTS", std::string(40 * 20 * 2, '\0'));
  dir.WriteFile("site_heights/index.txt", "A.HTS 499000 503000 3000000 3002000 100\n");
  dir.WriteFile("site_heights/projection.txt", "+proj=utm +zone=50 +datum=WGS84 +units=m\n");
}

// Sea level over 550000..554000 E, 4180000..4182000 N of UTM zone 10 north,
// the projection file an EPSG code.
void WriteZone10Heights(TTempDir& dir) {
  std::filesystem::create_directories(dir.Path() / "bay_heights");
  dir.WriteFile("bay_heights/A.HTS", std::string(40 * 20 * 2, '\0'));
  dir.WriteFile("bay_heights/index.txt", "A.HTS 550000 554000 4180000 4182000 100\n");
  dir.WriteFile("bay_heights/projection", "EPSG:32610\n");
}

std::string RegionTable(const std::string& coordSys, const std::string& ring, const std::string& brush) {
  return "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\n" + coordSys +
         "\nColumns 1\n  ID Integer\nData\n\nRegion 1\n  5\n" + ring + "    Pen (1,2,0)\n    Brush (" + brush + ")\n";
}

}  // namespace

// The west half (500000..501000 E) as the zone spelt out in a MIF, red; the
// east half (501000..502000 E) in longitude/latitude, its corners by cs2cs,
// blue. Nothing is asked, every map shows, and each lies where its
// coordinates say.
TEST(OverlaySystems, MapsOfOneZoneAndOfLongitudeLatitudeShowTogetherInPlace) {
  StartLibrary();
  TTempDir dir;
  WriteHeights(dir);
  dir.WriteFile("west.mif", RegionTable("CoordSys Earth Projection 8, 104, \"m\", 117, 0, 0.9996, 500000, 0",
                                        "500000 3000000\n501000 3000000\n501000 3002000\n500000 3002000\n"
                                        "500000 3000000\n",
                                        "2,16711680,16777215"));
  dir.WriteFile("west.mid", "1\n");
  dir.WriteFile("east.mif", RegionTable("CoordSys Earth Projection 1, 104",
                                        "117.010090056 27.122469279\n117.020180111 27.122468192\n"
                                        "117.020183353 27.140525044\n117.010091677 27.140526132\n"
                                        "117.010090056 27.122469279\n",
                                        "2,255,16777215"));
  dir.WriteFile("east.mid", "2\n");
  TgeoOverlay overlay;
  ASSERT_EQ(overlay.LoadMapFolder((dir.Path() / "site_").string().c_str()), 1) << LastErrorText();
  ASSERT_EQ(overlay.ImportMapFile((dir.Path() / "west.mif").string().c_str()), 1) << LastErrorText();
  ASSERT_EQ(overlay.ImportMapFile((dir.Path() / "east.mif").string().c_str()), 1) << LastErrorText();
  {
    TScriptedUserInterfaceGuard ui;
    ASSERT_EQ(overlay.ShowAllLayers(), 1) << LastErrorText();
    EXPECT_TRUE(ui->Calls().empty()) << ui->Calls()[0].Text;
  }
  ASSERT_EQ(overlay.ZoomToMaps(), 1) << LastErrorText();

  const QImage picture = overlay.RenderSnapshot();
  const TdgtViewPort& view = overlay.View().Viewport();
  const auto at = [&](double e, double n) {
    const QPoint p = view.WorldToDevice(e, n);
    return QColor(picture.pixel(p));
  };
  const QColor sea(0xD3, 0x87, 0x87);
  EXPECT_EQ(at(499500, 3001000), sea);
  EXPECT_EQ(at(500500, 3001000), QColor(Qt::red));
  EXPECT_EQ(at(501500, 3001000), QColor(Qt::blue));
  EXPECT_EQ(at(502500, 3001000), sea);
  // The long/lat table's west edge meets the zone table's east edge: within
  // a pixel of 501000 E the colour changes.
  const double metresPerPixel = view.Scale();
  EXPECT_EQ(at(501000 - 1.5 * metresPerPixel, 3001000), QColor(Qt::red));
  EXPECT_EQ(at(501000 + 1.5 * metresPerPixel, 3001000), QColor(Qt::blue));
  // The view shows the union of the maps: the heights' 4 km span it.
  EXPECT_LE(view.ViewRect().Left, 499000 + metresPerPixel);
  EXPECT_GE(view.ViewRect().Left + view.Width() * metresPerPixel, 503000 - metresPerPixel);
}

// The square 551000..553000 E, 4180500..4181500 N of UTM zone 10, written by
// ogr2ogr in web Mercator as a TAB, in California zone 3 (US survey feet) as
// a MIF and in longitude/latitude as a shapefile with its ".prj": each lies
// on the heights of the zone's map folder, its edges within two pixels of
// where the zone puts them. The picture's 4 km of heights span about 600
// pixels.
TEST(OverlaySystems, TablesWrittenByOgr2ogrLandOnTheFolderMaps) {
  StartLibrary();
  const struct {
    const char* Driver;
    const char* Name;
    const char* System;
  } Cases[] = {{"MapInfo File", "square.tab", "EPSG:3857"},
               {"MapInfo File", "square.mif", "EPSG:2227"},
               {"ESRI Shapefile", "square.shp", "EPSG:4326"}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    WriteZone10Heights(dir);
    dir.WriteFile("square.csv",
                  "WKT,ID\n\"POLYGON ((551000 4180500,553000 4180500,553000 4181500,551000 4181500,551000 "
                  "4180500))\",1\n");
    const TToolRun write = RunExternalTool({"ogr2ogr", "-f", c.Driver, (dir.Path() / c.Name).string(),
                                            (dir.Path() / "square.csv").string(), "-s_srs", "EPSG:32610", "-t_srs",
                                            c.System, "-nlt", "POLYGON", "-oo", "GEOM_POSSIBLE_NAMES=WKT"});
    ASSERT_EQ(write.ExitCode, 0) << write.Output;
    TgeoOverlay overlay;
    ASSERT_EQ(overlay.LoadMapFolder((dir.Path() / "bay_").string().c_str()), 1) << LastErrorText();
    ASSERT_EQ(overlay.ImportMapFile((dir.Path() / c.Name).string().c_str()), 1) << LastErrorText();
    ASSERT_EQ(overlay.ShowAllLayers(), 1) << LastErrorText();
    ASSERT_EQ(overlay.ZoomToMaps(), 1) << LastErrorText();
    const QImage picture = overlay.RenderSnapshot();
    const TdgtViewPort& view = overlay.View().Viewport();
    // The drawn pixels on a line across the square, west to east and south
    // to north: the first and the last lie on its edges, whether the table
    // fills the square or only outlines it.
    const auto drawnSpan = [&](TPoint2D from, TPoint2D to) {
      const QPoint a = view.WorldToDevice(from.X, from.Y), b = view.WorldToDevice(to.X, to.Y);
      const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
      std::vector<int> drawn;
      for (int i = 0; i <= steps; ++i) {
        const QPoint p(a.x() + (b.x() - a.x()) * i / steps, a.y() + (b.y() - a.y()) * i / steps);
        if (QColor(picture.pixel(p)) != QColor(0xD3, 0x87, 0x87)) drawn.push_back(i);
      }
      return drawn;
    };
    const double pixel = view.Scale();
    const std::vector<int> across = drawnSpan({550500, 4181000}, {553500, 4181000});
    ASSERT_FALSE(across.empty());
    EXPECT_NEAR(across.front(), 500 / pixel, 2) << "west edge";
    EXPECT_NEAR(across.back(), 2500 / pixel, 2) << "east edge";
    const std::vector<int> up = drawnSpan({552000, 4180100}, {552000, 4181900});
    ASSERT_FALSE(up.empty());
    EXPECT_NEAR(up.front(), 400 / pixel, 2) << "south edge";
    EXPECT_NEAR(up.back(), 1400 / pixel, 2) << "north edge";
  }
}

// A snapshot of maps in UTM zone 50 names its system beside the picture:
// GDAL reads it from the picture's side file, and the ".prj" that other
// tools read is the same system. Both identify as EPSG:32650.
TEST(OverlaySystems, ASnapshotNamesItsSystemForGisTools) {
  StartLibrary();
  TTempDir dir;
  WriteHeights(dir);
  TgeoOverlay overlay;
  ASSERT_EQ(overlay.LoadMapFolder((dir.Path() / "site_").string().c_str()), 1) << LastErrorText();
  ASSERT_EQ(overlay.ShowAllLayers(), 1) << LastErrorText();
  ASSERT_EQ(overlay.ZoomToMaps(), 1) << LastErrorText();
  const std::filesystem::path picture = dir.Path() / "report.bmp";
  ASSERT_EQ(overlay.SaveSnapshot(picture.string().c_str()), 1) << LastErrorText();
  for (const std::string& file : {picture.string(), (dir.Path() / "report.prj").string()}) {
    const TToolRun run = RunExternalTool({"gdalsrsinfo", "-e", file});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    // The best match comes first.
    const size_t code = run.Output.find("EPSG:");
    ASSERT_NE(code, std::string::npos) << file << ":\n" << run.Output;
    EXPECT_EQ(run.Output.substr(code, run.Output.find('\n', code) - code), "EPSG:32650") << file << ":\n" << run.Output;
  }
}
