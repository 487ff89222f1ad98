#include <gtest/gtest.h>

#include <vector>

#include "display/MeasureTexts.h"
#include "display/ViewPortUnit.h"
#include "projection/CoordSysLibrary.h"
#include "projection/Projection.h"

namespace {

// Values are first cut to the four significant digits "%0.4e" keeps (the
// classic runtime's precision for "e" counts all mantissa digits).
TEST(MeasureTextsTest, LengthsInMetresAndKilometres) {
  const struct {
    double Metres;
    const char* Text;
  } Cases[] = {{0, "D: 0m"},           {500.4, "D: 500m"},     {1000, "D: 1000m"},
               {1000.4, "D: 1000m"},   {1234.5, "D: 1.235km"}, {25000, "D: 25.00km"},
               {123456, "D: 123.5km"}, {9876543, "D: 9877km"}, {1001, "D: 1.001km"}};
  for (const auto& Case : Cases) EXPECT_EQ(LengthText("D", Case.Metres), Case.Text) << Case.Metres;
  EXPECT_EQ(LengthText("X", 300), "X: 300m");
}

TEST(MeasureTextsTest, AreasInSquareMetresAndKilometres) {
  const struct {
    double SquareMetres;
    const char* Text;
  } Cases[] = {{512, "A: 512m*m"}, {5000, "A: 0.00500km*km"}, {2.5e6, "A: 2.500km*km"}, {7.5e9, "A: 7500km*km"}};
  for (const auto& Case : Cases) EXPECT_EQ(AreaValueText(Case.SquareMetres), Case.Text) << Case.SquareMetres;
}

class ViewPortTextsTest : public ::testing::Test {
protected:
  void ShowUnitWorld() { View.ZoomToRect(Rectangle2(0, 300, 400, 0)); }
  // Longitude/latitude on WGS 84 at 1/1024 degree per pixel, so that pixel
  // positions give exact degrees.
  void ShowDegrees(double left, double top) {
    TCoordSys Sys;
    FillDefaultCoordSys(Sys);
    View.Projection().SetCoordSys(Sys);
    ASSERT_TRUE(View.Projection().IsLongLat());
    View.ZoomToRect(Rectangle2(left, top, left + 400.0 / 1024, top - 300.0 / 1024));
    ASSERT_EQ(View.Scale(), 1.0 / 1024);
  }

  TdgtViewPort View;
};

TEST_F(ViewPortTextsTest, TrackerSpeaksInPixelsUntilThereIsAnExtent) {
  EXPECT_EQ(View.TrackerText(QPoint(5, -7)), "         5         -7");
  ShowUnitWorld();
  EXPECT_EQ(View.TrackerText(QPoint(10, 20)), "X: 10.000 Y: 280.000");
  // Geographic kinds need a system that gives longitude and latitude.
  View.CoordDisplayKind = cdkDegrees;
  EXPECT_EQ(View.TrackerText(QPoint(10, 20)), "");
}

TEST_F(ViewPortTextsTest, TrackerInDegreesAndInDegreesMinutesSeconds) {
  ShowDegrees(-116.75, -33.125);  // pixel (256, 128) is 116.5 W, 33.25 S
  View.CoordDisplayKind = cdkDegrees;
  EXPECT_EQ(View.TrackerText(QPoint(256, 128)), "W: 116.5000000 S: 33.2500000");
  View.CoordDisplayKind = cdkDegreesMinutesSeconds;
  EXPECT_EQ(View.TrackerText(QPoint(256, 128)), "W116*30'0.00\" S33*15'0.00\"");
  ShowDegrees(116, 40);  // pixel (256, 96) is 116.25 E, 39.90625 N
  EXPECT_EQ(View.TrackerText(QPoint(256, 96)), "E116*15'0.00\" N39*54'22.50\"");
}

TEST_F(ViewPortTextsTest, AreaAndDistanceInPixelsWithoutExtent) {
  EXPECT_EQ(View.AreaText(QPoint(10, 10), QPoint(13, 14)), "X:      3\r\nY:      4\r\nA:     12");
  EXPECT_EQ(View.DistanceText(QPoint(13, 14), QPoint(10, 10)), "X:      3\r\nY:      4\r\nD:      5");
}

TEST_F(ViewPortTextsTest, AreaAndDistanceInWorldUnits) {
  View.ZoomToRect(Rectangle2(0, 3000, 4000, 0));  // 10 units per pixel
  EXPECT_EQ(View.DistanceText(QPoint(0, 0), QPoint(30, 40)), "\r\nX: 300m\r\nY: 400m\r\nD: 500m");
  EXPECT_EQ(View.AreaText(QPoint(0, 0), QPoint(200, 125)), "\r\nX: 2.000km\r\nY: 1.250km\r\nA: 2.500km*km");
}

// One degree of longitude on the equator over the mean sphere of WGS 84,
// radius 6 371 008.7714 m (NIMA TR8350.2): 111 195.08 m.
TEST_F(ViewPortTextsTest, DistanceOnTheSphereForGeographicSystems) {
  ShowDegrees(0, 0.125);
  const QPoint West(0, 128), East(1024, 128);  // latitude 0
  ASSERT_DOUBLE_EQ(View.DeviceToWorld(West).Y, 0);
  EXPECT_EQ(View.DistanceText(West, East), "\r\nSpherical D: 111.2km");
  const std::vector<QPoint> Path{West, QPoint(512, 128), East};
  EXPECT_EQ(View.PathLengthText(Path), "\r\nSphericalD: 111.2km");
}

TEST_F(ViewPortTextsTest, PathLength) {
  const std::vector<QPoint> One{QPoint(3, 4)};
  EXPECT_EQ(View.PathLengthText(One), "");
  const std::vector<QPoint> Path{QPoint(0, 0), QPoint(3, 4), QPoint(3, 10)};
  EXPECT_EQ(View.PathLengthText(Path), "D:     11");
  View.ZoomToRect(Rectangle2(0, 600, 800, 0));  // 2 units per pixel
  EXPECT_EQ(View.PathLengthText(Path), "\r\nD: 22m");
  EXPECT_EQ(View.PathLengthText(One), "");
}

}  // namespace
