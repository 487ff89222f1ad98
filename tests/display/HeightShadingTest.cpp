#include "display/HeightShading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/ByteStream.h"
#include "display/ViewPortUnit.h"
#include "maps/GridFile.h"

namespace {

// A 3 x 3 window of a plane z = Gx * x_east + Gy * y_south with cells of 1.
THornWindow Plane(double gx, double gy) {
  THornWindow W;
  for (int R = 0; R < 3; ++R)
    for (int C = 0; C < 3; ++C) W.Z[size_t(R * 3 + C)] = gx * C + gy * R;
  return W;
}

TEST(HeightShading, HornShadeOfPlanesFollowsThePublishedFormula) {
  // shade = 255 (sin(alt) cos(slope) + cos(alt) sin(slope) cos(az - aspect))
  const double Root2 = std::sqrt(2.0);
  const struct {
    const char* What;
    THornWindow Window;
    double Altitude, Expected;
  } Cases[] = {
      // Flat: 255 sin 45.
      {"flat", Plane(0, 0), 45, 180.31},
      // A 45-degree slope facing the north-west sun: the light falls square on it.
      {"facing the sun", Plane(1 / Root2, 1 / Root2), 45, 255.0},
      // Facing west (rising east), 45 degrees off the sun: 255 (0.5 + 0.5 cos 45).
      {"facing west", Plane(1, 0), 45, 217.66},
      // Facing east: 255 (0.5 + 0.5 cos 135).
      {"facing east", Plane(-1, 0), 45, 37.35},
      // A 60-degree slope facing south-east gets no light: 0, never negative.
      {"facing away", Plane(-std::sqrt(1.5), -std::sqrt(1.5)), 45, 0.0},
      // A sun overhead: 255 cos(slope) whatever the aspect.
      {"sun overhead", Plane(-1, 0), 90, 180.31},
  };
  for (const auto& Case : Cases) {
    TReliefParams Params;
    Params.Altitude = Case.Altitude;
    EXPECT_NEAR(HornShade(Case.Window, Params), Case.Expected, 0.01) << Case.What;
  }

  // The same 45-degree west face from a gentler plane and z factor 2.
  TReliefParams Doubled;
  Doubled.ZFactor = 2;
  EXPECT_NEAR(HornShade(Plane(0.5, 0), Doubled), 217.66, 0.01);
  // And from cells of 10 whose outer columns lie 20 apart.
  THornWindow Wide = Plane(10, 0);
  Wide.Width = Wide.Height = 20;
  EXPECT_NEAR(HornShade(Wide, TReliefParams{}), 217.66, 0.01);
}

TEST(HeightShading, HornShadeOfAnUnevenWindowMatchesGdaldemAndThePublishedExample) {
  // The hillshade worked example with cells of 5: dz/dx 3.125, dz/dy -0.525.
  // gdaldem 3.6.2 (hillshade -az 315 -alt 45 -z 1) writes 154 for its centre;
  // the published example, rounding on the way, gives 153.82.
  THornWindow W;
  W.Z = {2450, 2461, 2483, 2452, 2461, 2483, 2447, 2455, 2477};
  W.Width = W.Height = 10;
  const double Shade = HornShade(W, TReliefParams{});
  EXPECT_EQ(std::lround(Shade), 154);
  EXPECT_NEAR(Shade, 153.82, 0.25);
}

TEST(HeightShading, ReliefParametersComeFromTheStoredRecord) {
  const TReliefParams Defaults = ReliefParamsOf(DefaultReliefShade());
  EXPECT_EQ(Defaults.Azimuth, 315);
  EXPECT_EQ(Defaults.Altitude, 45);
  EXPECT_EQ(Defaults.ZFactor, 1);
  EXPECT_EQ(Defaults.Strength, 1);

  TReliefShadeRec Record = DefaultReliefShade();
  PutLE<int16_t>(&Record[0], 40);   // Kd
  PutLE<int16_t>(&Record[4], 125);  // ZScale
  PutLE<int16_t>(&Record[6], 30);   // Sun
  PutLE<int16_t>(&Record[8], 360);  // north
  const TReliefParams Params = ReliefParamsOf(Record);
  EXPECT_EQ(Params.Azimuth, 360);
  EXPECT_EQ(Params.Altitude, 30);
  EXPECT_EQ(Params.ZFactor, 2.5);
  EXPECT_EQ(Params.Strength, 0.4);
}

TEST(HeightShading, ShadedColoursMultiplyTheHeightColour) {
  EXPECT_EQ(ShadedColour(0x4080C0, 255, 1), 0x4080C0u);
  EXPECT_EQ(ShadedColour(0x4080C0, 127.5, 1), 0x204060u);
  EXPECT_EQ(ShadedColour(0x4080C0, 0, 0.5), 0x204060u);  // half strength: half the darkening
  EXPECT_EQ(ShadedColour(0x4080C0, 0, 0), 0x4080C0u);
}

using TBytes = std::array<int, 3>;
TBytes Stored(uint32_t colour) { return {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)}; }
TBytes At(const QImage& image, int x, int y) {
  const uchar* P = image.constScanLine(y) + x * 3;
  return {P[0], P[1], P[2]};
}

std::shared_ptr<TGrid> GridOf(int32_t columns, int32_t rows, const std::function<int16_t(int32_t, int32_t)>& height) {
  auto Values = std::make_unique<int16_t[]>(size_t(columns) * size_t(rows));
  for (int32_t R = 0; R < rows; ++R)
    for (int32_t C = 0; C < columns; ++C) Values[size_t(R) * size_t(columns) + size_t(C)] = height(C, R);
  return std::make_shared<TGrid>(columns, rows, rows, std::move(Values));
}

constexpr uint32_t Grey = 0x808080;
const auto GreyOf = [](int32_t) { return Grey; };

TEST(HeightShading, ZoomedOutTheNeighboursAreThePixelsNeighboursAtTheirTrueSpacing) {
  // 1000 x 1000 cells of 1 rising 1 per cell eastward: 45 degrees facing west
  // everywhere, up to the grid's edges, however many cells lie between two
  // pixels.
  const auto Grid = GridOf(1000, 1000, [](int32_t c, int32_t) { return int16_t(c); });
  TdgtViewPort View;
  View.ZoomToRect(Rectangle2(0, 1000, 1000, 0));
  View.ClearDrawBuffer();
  int RowsWalked = 0;
  const TGridGeometry Geometry{0, 1000, 1, 1000, 1000};
  ASSERT_TRUE(DrawShadedRelief(*Grid, Geometry, TReliefParams{}, GreyOf, View, 255, false, View.DrawBuffer(),
                               [&] { return ++RowsWalked, false; }));
  EXPECT_LE(RowsWalked, View.DrawBuffer().height());  // one row of nodes per pixel row at most
  const uint32_t West = ShadedColour(Grey, 217.66, 1);
  for (const auto& [X, Y] : {std::pair{250.0, 500.0}, {998.0, 2.0}, {2.0, 998.0}}) {
    const QPoint P = View.WorldToDevice(X, Y);
    EXPECT_EQ(At(View.DrawBuffer(), P.x(), P.y()), Stored(West)) << X << ", " << Y;
  }
}

TEST(HeightShading, VoidCellsAreNotDrawnAndACancelledDrawingDrawsNothing) {
  // 3 x 2 cells of 10 at one unit per pixel; the middle top cell is void.
  const auto Grid = GridOf(3, 2, [](int32_t c, int32_t r) { return int16_t(c == 1 && r == 0 ? -9999 : 100); });
  TdgtViewPort View;
  View.ZoomToRect(Rectangle2(0, 300, 400, 0));
  View.ClearDrawBuffer();
  const TGridGeometry Geometry{0, 20, 10, 3, 2};
  EXPECT_FALSE(DrawShadedRelief(*Grid, Geometry, TReliefParams{}, GreyOf, View, 255, false, View.DrawBuffer(),
                                [] { return true; }));
  EXPECT_EQ(At(View.DrawBuffer(), 5, 285), Stored(0xFFFFFF));

  ASSERT_TRUE(DrawShadedRelief(*Grid, Geometry, TReliefParams{}, GreyOf, View, 255, false, View.DrawBuffer(), nullptr));
  // Flat everywhere: a void neighbour continues the flat ground.
  const TBytes Flat = Stored(ShadedColour(Grey, 180.31, 1));
  EXPECT_EQ(At(View.DrawBuffer(), 5, 285), Flat);
  EXPECT_EQ(At(View.DrawBuffer(), 15, 285), Stored(0xFFFFFF));
  EXPECT_EQ(At(View.DrawBuffer(), 29, 299), Flat);
  EXPECT_EQ(At(View.DrawBuffer(), 30, 299), Stored(0xFFFFFF));  // right of the grid
}

}  // namespace

namespace {

TEST(HeightShading, AViewWithYDownStillShadesNorthAsNorth) {
  // 20 x 20 cells of 10 rising 10 per row southward: 45-degree slopes facing
  // north, which the north-west sun lights at 255 (0.5 + 0.5 cos 45); taken
  // the wrong way up they would face south and get 37.35.
  const auto Grid = GridOf(20, 20, [](int32_t, int32_t r) { return int16_t(10 * r); });
  TdgtViewPort View;
  View.YUp = false;  // world y 0 at the top of the picture, growing downwards
  View.SetScale(1);
  View.SetOrigin(0, 0);
  View.ClearDrawBuffer();
  ASSERT_TRUE(DrawShadedRelief(*Grid, TGridGeometry{0, 200, 10, 20, 20}, TReliefParams{}, GreyOf, View, 255, false,
                               View.DrawBuffer(), nullptr));
  const TBytes North = Stored(ShadedColour(Grey, 217.66, 1));
  int Shaded = 0, Other = 0;
  for (int Y = 0; Y < View.Height(); ++Y)
    for (int X = 0; X < View.Width(); ++X) {
      const TBytes Pixel = At(View.DrawBuffer(), X, Y);
      if (Pixel == Stored(0xFFFFFF)) continue;
      ++(Pixel == North ? Shaded : Other);
    }
  EXPECT_GT(Shaded, 1000);
  EXPECT_EQ(Other, 0);
}

}  // namespace
