#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <filesystem>
#include <string>

#include "display/ViewPortUnit.h"
#include "display/MapView.h"
#include "overlay/HostBoundary.h"
#include "overlay/LibraryStartup.h"
#include "overlay/geoOverlay.h"
#include "support/ExternalTool.h"
#include "support/TempDir.h"

namespace {

// One 2 x 2 tile of 100 m cells, every cell at sea level, in <prefix>heights.
void WriteSeaLevelHeights(TTempDir& dir, const std::string& prefix) {
  std::filesystem::create_directories(dir.Path() / (prefix + "heights"));
  dir.WriteFile(prefix + "heights/N00E000.HTS", std::string(8, '\0'));
  dir.WriteFile(prefix + "heights/index.txt", "N00E000.HTS 0 200 0 200 100\n");
}

QImage ShowAndPicture(TgeoOverlay& overlay) {
  EXPECT_EQ(overlay.ShowAllLayers(), 1) << LastErrorText();
  EXPECT_EQ(overlay.ZoomToMaps(), 1) << LastErrorText();
  return overlay.RenderSnapshot();
}

}  // namespace

// The default picture is 640 x 400, so the map area is 619 x 360: the 200 m
// square fills its height, centred, and sea level paints 0x8787D3.
TEST(OverlaySnapshot, HeightFolderIsPicturedThroughItsLayer) {
  StartLibrary();
  TTempDir dir;
  WriteSeaLevelHeights(dir, "site_");
  TgeoOverlay overlay;
  ASSERT_EQ(overlay.LoadMapFolder((dir.Path() / "site_").string().c_str()), 1) << LastErrorText();

  const QImage picture = ShowAndPicture(overlay);
  ASSERT_EQ(picture.size(), QSize(619, 360));
  EXPECT_EQ(QColor(picture.pixel(309, 180)), QColor(0xD3, 0x87, 0x87));
  EXPECT_EQ(QColor(picture.pixel(135, 180)), QColor(0xD3, 0x87, 0x87));
  EXPECT_EQ(QColor(picture.pixel(60, 180)), QColor(Qt::white));
  EXPECT_EQ(QColor(picture.pixel(560, 180)), QColor(Qt::white));

  // Closing the maps takes their layers away; the picture is empty again.
  ASSERT_EQ(overlay.CloseMaps(), 1) << LastErrorText();
  EXPECT_EQ(QColor(overlay.RenderSnapshot().pixel(309, 180)), QColor(Qt::white));
}

// A snapshot's world file puts the picture where its maps are: read by
// GDAL, the picture's extent is the view's within half a pixel, and the
// edges of the 200 m square of the map fall where the picture changes from
// white to sea level. A view that never had maps writes none, and an older
// world file of the name goes.
TEST(OverlaySnapshot, GdalPlacesThePictureWhereItsMapsAre) {
  StartLibrary();
  TTempDir dir;
  WriteSeaLevelHeights(dir, "site_");
  TgeoOverlay overlay;
  ASSERT_EQ(overlay.LoadMapFolder((dir.Path() / "site_").string().c_str()), 1) << LastErrorText();
  ASSERT_EQ(overlay.ShowAllLayers(), 1) << LastErrorText();
  const TRect2D around{-100, 300, 300, -100};  // every edge of the square inside the picture
  ASSERT_EQ(overlay.ZoomToRect(&around), 1) << LastErrorText();
  const std::filesystem::path picture = dir.Path() / "report.png";
  ASSERT_EQ(overlay.SaveSnapshot(picture.string().c_str()), 1) << LastErrorText();
  ASSERT_TRUE(std::filesystem::exists(dir.Path() / "report.pgw"));

  const TToolRun run = RunExternalTool({"gdalinfo", "-json", picture.string()});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const QJsonArray t =
      QJsonDocument::fromJson(QByteArray::fromStdString(run.Output)).object()["geoTransform"].toArray();
  ASSERT_EQ(t.size(), 6) << run.Output;
  const double left = t[0].toDouble(), width = t[1].toDouble(), top = t[3].toDouble(), height = t[5].toDouble();
  EXPECT_EQ(t[2].toDouble(), 0);
  EXPECT_EQ(t[4].toDouble(), 0);
  const TdgtViewPort& view = overlay.View().Viewport();
  const TRect2D shown = view.DeviceRectToWorld(view.VisibleRect());
  EXPECT_NEAR(width, view.Scale(), 1e-9);
  EXPECT_NEAR(height, -view.Scale(), 1e-9);
  EXPECT_LE(std::abs(left - shown.Left), view.Scale() / 2 + 1e-9);
  EXPECT_LE(std::abs(top - shown.Top), view.Scale() / 2 + 1e-9);

  const QImage image(QString::fromStdString(picture.string()));
  ASSERT_FALSE(image.isNull());
  const auto column = [&](double x) { return (x - left) / width; };  // pixel edges at whole numbers
  const auto row = [&](double y) { return (y - top) / height; };
  const QColor sea(0xD3, 0x87, 0x87), white(Qt::white);
  const int middleRow = static_cast<int>(row(100)), middleColumn = static_cast<int>(column(100));
  const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
  // The square's west and north edges lie in the first column and row that
  // show it; its east and south edges within two pixels of where it ends
  // (a cell's far edge may end a pixel early).
  const int west = static_cast<int>(std::floor(column(0))), north = static_cast<int>(std::floor(row(200)));
  EXPECT_EQ(at(west - 1, middleRow), white);
  EXPECT_EQ(at(west, middleRow), sea);
  EXPECT_EQ(at(middleColumn, north - 1), white);
  EXPECT_EQ(at(middleColumn, north), sea);
  const int east = static_cast<int>(std::floor(column(200))), south = static_cast<int>(std::floor(row(0)));
  EXPECT_EQ(at(east - 2, middleRow), sea);
  EXPECT_EQ(at(east + 2, middleRow), white);
  EXPECT_EQ(at(middleColumn, south - 2), sea);
  EXPECT_EQ(at(middleColumn, south + 2), white);

  TgeoOverlay empty;  // a view that never had maps has no place
  ASSERT_EQ(empty.SaveSnapshot(picture.string().c_str()), 1) << LastErrorText();
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "report.pgw"));
}

// A valid rectangle is shown whole, whatever its aspect; the map control
// works in world units, so a rectangle far away at a deep zoom is harmless.
TEST(OverlaySnapshot, ZoomToRectShowsTheRectangle) {
  StartLibrary();
  TTempDir dir;
  WriteSeaLevelHeights(dir, "site_");
  TgeoOverlay overlay;
  ASSERT_EQ(overlay.LoadMapFolder((dir.Path() / "site_").string().c_str()), 1) << LastErrorText();
  ShowAndPicture(overlay);

  const TRect2D farAway{1e12, 1e12 + 1e-3, 1e12 + 1e-3, 1e12};
  EXPECT_EQ(overlay.ZoomToRect(&farAway), 1) << LastErrorText();
  EXPECT_EQ(QColor(overlay.RenderSnapshot().pixel(309, 180)), QColor(Qt::white));

  // A rectangle centred on the tile's right edge puts that edge at the
  // centre of the picture.
  const TRect2D onRightEdge{100, 200, 300, 0};
  EXPECT_EQ(overlay.ZoomToRect(&onRightEdge), 1) << LastErrorText();
  const QImage picture = overlay.RenderSnapshot();
  EXPECT_EQ(QColor(picture.pixel(300, 180)), QColor(0xD3, 0x87, 0x87));
  EXPECT_EQ(QColor(picture.pixel(500, 180)), QColor(Qt::white));
}

// Each overlay draws through its own render: pictures made in turn by two
// live overlays equal the pictures each makes alone.
TEST(OverlaySnapshot, TwoOverlaysDrawIndependently) {
  StartLibrary();
  TTempDir dir;
  WriteSeaLevelHeights(dir, "site_");
  const std::string prefix = (dir.Path() / "site_").string();

  TgeoOverlay first;
  ASSERT_EQ(first.LoadMapFolder(prefix.c_str()), 1) << LastErrorText();
  const QImage firstAlone = ShowAndPicture(first);
  TgeoOverlay second;
  ASSERT_EQ(second.SetSize(300, 500), 1);
  ASSERT_EQ(second.LoadMapFolder(prefix.c_str()), 1) << LastErrorText();
  const QImage secondAlone = ShowAndPicture(second);

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(first.RenderSnapshot(), firstAlone);
    EXPECT_EQ(second.RenderSnapshot(), secondAlone);
  }
  EXPECT_NE(firstAlone.size(), secondAlone.size());
}

// The legend appears on pictures once shown, in the options the host set,
// and goes again when hidden.
TEST(OverlaySnapshot, ShownLegendIsOnThePictureInTheHostsColours) {
  StartLibrary();
  TgeoOverlay overlay;
  TOverlayLegendRec options{};
  options.Caption = "Signal";
  options.FrameColor = 0x00FF00;
  options.Color = 0xFF0000;
  options.ParentBackground = 0;
  ASSERT_EQ(overlay.SetLegendOptions(&options), 1) << LastErrorText();
  EXPECT_EQ(QColor(overlay.RenderSnapshot().pixel(8, 8)), QColor(Qt::white));

  EXPECT_EQ(overlay.ShowLegend(1), 0);
  EXPECT_STREQ(LastErrorText(), "");
  const QImage picture = overlay.RenderSnapshot();
  EXPECT_EQ(QColor(picture.pixel(8, 8)), QColor(Qt::green));
  EXPECT_EQ(QColor(picture.pixel(8 + 80, 8 + 200)), QColor(Qt::blue));

  overlay.ShowLegend(0);
  EXPECT_EQ(QColor(overlay.RenderSnapshot().pixel(8, 8)), QColor(Qt::white));
}
