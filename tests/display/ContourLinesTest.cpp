#include "display/ContourLines.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "display/ViewPortUnit.h"
#include "maps/GridFile.h"

namespace {

TEST(ContourLines, LevelsComeFromTheListOrEveryTenMetres) {
  const struct {
    std::vector<TContourColorRec> List;
    int32_t Lowest, Highest;
    std::vector<int32_t> Expected;
  } Cases[] = {
      {{}, 3, 35, {10, 20, 30}},
      {{}, -15, 10, {-10, 0, 10}},
      {{}, 11, 19, {}},
      {{}, 5, 4, {}},                                    // a grid without heights
      {{{400, 1}, {10, 2}, {400, 3}}, 0, 0, {10, 400}},  // the list, sorted, each once, whatever the range
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(ContourLevels(Case.List, Case.Lowest, Case.Highest), Case.Expected)
        << Case.Lowest << " .. " << Case.Highest;
}

// Corners of a unit square: north-west, north-east, south-east, south-west.
const TPoint2D Unit[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

std::vector<TContourSegment> Square(double nw, double ne, double se, double sw, std::vector<int32_t> levels) {
  std::vector<TContourSegment> Out;
  const double Z[4] = {nw, ne, se, sw};
  ContourSquare(Z, Unit, levels, Out);
  return Out;
}

bool Near(const TPoint2D& p, const TPoint2D& q) { return std::abs(p.X - q.X) < 1e-9 && std::abs(p.Y - q.Y) < 1e-9; }

void ExpectSegment(const TContourSegment& s, int32_t height, TPoint2D a, TPoint2D b) {
  EXPECT_EQ(s.Height, height);
  const bool Forward = Near(s.P1, a) && Near(s.P2, b);
  const bool Backward = Near(s.P1, b) && Near(s.P2, a);
  EXPECT_TRUE(Forward || Backward) << s.P1.X << "," << s.P1.Y << " - " << s.P2.X << "," << s.P2.Y;
}

TEST(ContourLines, MarchingSquaresCrossTheEdgesWhereTheLevelLies) {
  // Rising eastward 0 -> 10: level 5 runs north to south at x 0.5; 2 at 0.2.
  auto Out = Square(0, 10, 10, 0, {2, 5, 20});
  ASSERT_EQ(Out.size(), 2u);
  ExpectSegment(Out[0], 2, {0.2, 1}, {0.2, 0});
  ExpectSegment(Out[1], 5, {0.5, 1}, {0.5, 0});

  // One corner high cuts that corner off.
  Out = Square(0, 0, 8, 0, {4});
  ASSERT_EQ(Out.size(), 1u);
  ExpectSegment(Out[0], 4, {1, 0.5}, {0.5, 0});

  // A saddle (north-west and south-east high) whose mean lies above the
  // level keeps the high corners joined: the low ones are cut off.
  Out = Square(10, 0, 10, 0, {4});
  ASSERT_EQ(Out.size(), 2u);
  ExpectSegment(Out[0], 4, {0.6, 1}, {1, 0.6});
  ExpectSegment(Out[1], 4, {0.4, 0}, {0, 0.4});
  // ... and below it, the high corners are cut off.
  Out = Square(10, 0, 10, 0, {6});
  ASSERT_EQ(Out.size(), 2u);
  ExpectSegment(Out[0], 6, {0, 0.6}, {0.4, 1});
  ExpectSegment(Out[1], 6, {1, 0.4}, {0.6, 0});

  EXPECT_TRUE(Square(3, 3, 3, 3, {3}).empty());  // flat at the level: no line
}

std::shared_ptr<TGrid> GridOf(int32_t columns, int32_t rows, const std::function<int16_t(int32_t, int32_t)>& height) {
  auto Values = std::make_unique<int16_t[]>(size_t(columns) * size_t(rows));
  for (int32_t R = 0; R < rows; ++R)
    for (int32_t C = 0; C < columns; ++C) Values[size_t(R) * size_t(columns) + size_t(C)] = height(C, R);
  return std::make_shared<TGrid>(columns, rows, rows, std::move(Values));
}

TEST(ContourLines, AHugeGridIsTracedAtThePicturesResolution) {
  // 2000 x 2000 cells of 1 rising 1 per cell eastward, its middle 1000 x 1000
  // seen in 400 x 300 pixels: level 1000 is one line down the middle, of at
  // most one segment per row of pixels.
  const auto Grid = GridOf(2000, 2000, [](int32_t c, int32_t) { return int16_t(c); });
  TdgtViewPort View;
  View.ZoomToRect(Rectangle2(500, 1500, 1500, 500));
  View.ClearDrawBuffer();
  const auto Segments =
      ContoursOnView(*Grid, TGridGeometry{0, 2000, 1, 2000, 2000}, {1000}, View, View.DrawBuffer(), nullptr);
  ASSERT_FALSE(Segments.empty());
  EXPECT_LE(Segments.size(), size_t(View.DrawBuffer().height()) + 2);
  for (const auto& S : Segments) {
    EXPECT_NEAR(S.P1.X, 1000.5, 1e-9);  // between the centres of cells 999 and 1000 (and beyond)
    EXPECT_NEAR(S.P2.X, 1000.5, 1e-9);
  }
  const int Drawn = DrawContourSegments(
      Segments, [](int32_t) { return 0x0000FFu; }, View, View.DrawBuffer());
  EXPECT_GT(Drawn, 0);
  EXPECT_LT(Drawn, int(Segments.size()));  // the ends beyond the picture are left out
  const QPoint Middle = View.WorldToDevice(1000.5, 1000);
  const uchar* P = View.DrawBuffer().constScanLine(Middle.y()) + Middle.x() * 3;
  EXPECT_EQ((std::array<int, 3>{P[0], P[1], P[2]}), (std::array<int, 3>{0, 0, 255}));
}

TEST(ContourLines, SegmentsRepeatingThePreviousOnesDeviceEndsAreSkipped) {
  TdgtViewPort View;
  View.ZoomToRect(Rectangle2(0, 300, 400, 0));
  View.ClearDrawBuffer();
  const std::vector<TContourSegment> Segments = {
      {10, {10, 10}, {20, 10}},
      {10, {10.2, 10.1}, {20.1, 9.9}},  // the same pixels
      {10, {10, 20}, {20, 20}},
      {10, {10, 20}, {500, 20}},  // an end outside the picture
  };
  EXPECT_EQ(DrawContourSegments(
                Segments, [](int32_t) { return 0u; }, View, View.DrawBuffer()),
            2);
}

}  // namespace
