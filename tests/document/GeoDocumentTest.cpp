// The page settings of a map control.
#include <gtest/gtest.h>

#include "document/geoDocument.h"
#include "projection/CoordSysLibrary.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

namespace {

TEST(GeoDocument, Defaults) {
  TdgtGeoDocument document;
  EXPECT_EQ(document.Status(), dsNormal);
  EXPECT_EQ(document.Scale(), 1);
  EXPECT_EQ(document.Resolution(), 72);
  EXPECT_EQ(document.H_Range(), 210);
  EXPECT_EQ(document.V_Range(), 297);
  EXPECT_EQ(document.OriginX(), -105);
  EXPECT_EQ(document.OriginY(), -148.5);
  EXPECT_EQ(document.H_Grid(), 10);
  EXPECT_EQ(document.V_Grid(), 10);
  EXPECT_EQ(document.GridSize(), 8);
  EXPECT_EQ(document.GridColor(), 0x808080u);
  EXPECT_FALSE(document.ShowGrid());
  EXPECT_TRUE(document.SnapToGrid());
  EXPECT_EQ(document.MarkerColor(), 0u);
  EXPECT_EQ(document.MarkerSize(), 3);
  EXPECT_EQ(document.BackColor(), 0xFFFFFFu);
  EXPECT_EQ(document.BackStyle(), dbsNone);
  EXPECT_EQ(document.BackBMPSource(), bbsInsert);
  EXPECT_EQ(document.Orientation(), poPortrait);
  TCoordSys expected;
  FillDefaultCoordSys(expected);
  EXPECT_EQ(document.CoordSys(), expected);
  // The current styles start from the style defaults, the two texts apart.
  EXPECT_EQ(document.LineStyle().PenSize(), 1);
  EXPECT_EQ(document.TextStyle().FontName(), "Tahoma");
  EXPECT_NE(&document.TextStyle(), &document.CaptionStyle());
  EXPECT_EQ(document.SymbolStyle().FontName(), "Symbol");
}

TEST(GeoDocument, PageSizeOriginAndOrientation) {
  TdgtGeoDocument document;
  int changes = 0;
  document.OnChange = [&](TdgtGeoDocument&) { ++changes; };
  document.SetH_Range(420);
  EXPECT_EQ(document.OriginX(), -210);
  document.SetOrientation(poLandscape);
  EXPECT_EQ(document.H_Range(), 297);
  EXPECT_EQ(document.V_Range(), 420);
  EXPECT_EQ(document.OriginX(), -148.5);
  EXPECT_EQ(document.OriginY(), -210);
  document.SetOrientation(poLandscape);
  EXPECT_EQ(changes, 2);
}

TEST(GeoDocument, ChangesNotifyOncePerChangeOrOncePerBracket) {
  TdgtGeoDocument document;
  int changes = 0;
  document.OnChange = [&](TdgtGeoDocument&) { ++changes; };
  document.SetGridSize(8);
  document.SetMarkerSize(3);
  EXPECT_EQ(changes, 0);
  document.SetShowGrid(true);
  EXPECT_EQ(document.Options(), 4u);
  EXPECT_EQ(changes, 1);

  document.BeginUpdate();
  document.BeginUpdate();
  document.SetScale(2);
  document.SetResolution(300);
  document.EndUpdate();
  EXPECT_EQ(changes, 1);
  document.EndUpdate();
  EXPECT_EQ(changes, 2);
  document.BeginUpdate();
  document.EndUpdate();
  EXPECT_EQ(changes, 2);
}

TEST(GeoDocument, RatioIsKeptAtTheMinimum) {
  TdgtGeoDocument document;
  document.SetRatio(0.001);
  EXPECT_EQ(document.Ratio(), 0.025);
  document.SetRatio(0.5);
  EXPECT_EQ(document.Ratio(), 0.5);
}

TEST(GeoDocument, AMissingBackgroundPictureIsRefusedWithAWarning) {
  TScriptedUserInterfaceGuard ui;
  TTempDir dir;
  TdgtGeoDocument document;
  const std::string picture = dir.WriteFile("paper.bmp", "BM").string();
  document.SetBackBMPFileName(picture);
  const std::string missing = (dir.Path() / "gone.bmp").string();
  document.SetBackBMPFileName(missing);
  EXPECT_EQ(document.BackBMPFileName(), picture);
  ASSERT_EQ(ui->Calls().size(), 1u);
  EXPECT_EQ(ui->Calls()[0].Kind, TUiCall::ShowWarning);
  EXPECT_EQ(ui->Calls()[0].Text, "File" + missing + "not Exists!");
}

TEST(GeoDocument, LengthsInDeviceUnitsFollowTheStatus) {
  TdgtGeoDocument document;
  document.SetResolution(300);
  const struct {
    int32_t status;
    double length;
    int32_t units;
  } cases[] = {
      {dsNormal, 2.5, 2},                            // halves to even
      {dsNormal, 3.5, 4},      {dsPreview, 0.2, 1},  // at least 1
      {dsPrinting, 25.4, 300},                       // an inch at 300 dots per inch
      {dsPrinting, 0.5, 6},                          // 5.9 dots
      {dsPrinting, 0.01, 1},   {7, 40, 1},
  };
  for (const auto& c : cases) {
    document.SetStatus(c.status);
    EXPECT_EQ(document.LengthToDevice(c.length), c.units) << c.status << " " << c.length;
  }
}

TEST(GeoDocument, ANewCoordinateSystemCallsOnProjectChange) {
  TdgtGeoDocument document;
  int projectChanges = 0;
  document.OnProjectChange = [&](TdgtGeoDocument&) { ++projectChanges; };
  TCoordSys system = document.CoordSys();
  document.SetCoordSys(system);
  EXPECT_EQ(projectChanges, 0);
  FillNoneEarthCoord(system);
  document.SetCoordSys(system);
  EXPECT_EQ(projectChanges, 1);
  EXPECT_EQ(document.CoordSys(), system);
}

}  // namespace
