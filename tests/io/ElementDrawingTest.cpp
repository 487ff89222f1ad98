#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <cstdlib>
#include <numbers>

#include "core/WinColor.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/Patterns.h"
#include "io/DigitalMapElements.h"

using namespace DigitalMapElements;

namespace {

// A white 40 x 30 canvas; the view shows world x 100..140 and y 10..40 at
// one pixel per unit, world (100, 40) at pixel (0, 0).
class ElementDrawingTest : public ::testing::Test {
protected:
  QImage Image{40, 30, QImage::Format_RGB32};
  QPainter Canvas;
  const TRect2D View{100, 40, 140, 10};

  void SetUp() override {
    Image.fill(Qt::white);
    Canvas.begin(&Image);
    TdgtDCOptions Options;
    Options.PenColor = clRed;
    Options.FillColor = clBlue;
    Options.FillPattern = ClearFillPattern;
    SetdgtDCOptions(Options);
  }
  void TearDown() override {
    SetdgtDCOptions(TdgtDCOptions{});
    if (Canvas.isActive()) Canvas.end();
  }

  bool Draw(const TdgtObject& element, float scale = 1, QPoint origin = {}) {
    return element.Draw(Canvas, View, scale, origin);
  }
  QRgb At(int x, int y) {
    if (Canvas.isActive()) Canvas.end();
    return Image.pixel(x, y) & 0xFFFFFF;
  }
  int Painted() {
    if (Canvas.isActive()) Canvas.end();
    int Count = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
      for (int X = 0; X < Image.width(); ++X) Count += (Image.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF;
    return Count;
  }
};

constexpr QRgb Red = 0xFF0000, White = 0xFFFFFF;

}  // namespace

TEST_F(ElementDrawingTest, PointsAreSetInTheirColourWhenInView) {
  TdgtPoint Point;
  Point.Color = clGreen;
  Point.Position = {105, 37, 0};
  EXPECT_TRUE(Draw(Point));
  Point.Position = {141, 37, 0};
  EXPECT_FALSE(Draw(Point));
  // Half pixels round to even: x 10 + 1.5 -> 12, y 10 - (-2.5) -> 12.
  Point.Position = {103, 35, 0};
  EXPECT_TRUE(Draw(Point, 0.5f, {10, 10}));
  EXPECT_EQ(At(5, 3), 0x008000u);
  EXPECT_EQ(At(12, 12), 0x008000u);
  EXPECT_EQ(Painted(), 2);
}

TEST_F(ElementDrawingTest, LinesAndBoxesNeedBothEndsInView) {
  TdgtLine Line;
  Line.StartPoint = {101, 39, 0};
  Line.EndPoint = {110, 39, 0};
  EXPECT_TRUE(Draw(Line));
  EXPECT_EQ(At(1, 1), Red);
  EXPECT_EQ(At(10, 1), Red);
  Line.EndPoint = {150, 39, 0};
  const int Before = Painted();
  Canvas.begin(&Image);
  EXPECT_FALSE(Draw(Line));
  EXPECT_EQ(Painted(), Before);

  // The canvas rectangle leaves out its right and bottom edge.
  TdgtRectangle Rectangle;
  Rectangle.Corner1 = {120, 35, 0};
  Rectangle.Corner2 = {125, 30, 0};
  Canvas.begin(&Image);
  EXPECT_TRUE(Draw(Rectangle));
  EXPECT_EQ(At(20, 5), Red);
  EXPECT_EQ(At(24, 9), Red);
  EXPECT_EQ(At(25, 10), White);
  EXPECT_EQ(At(22, 7), White);  // a clear fill
  Rectangle.Corner2 = {125, 5, 0};
  EXPECT_FALSE(Rectangle.Draw(Canvas, View, 1, {}));
}

TEST_F(ElementDrawingTest, ClosedPolyLinesReturnToTheirStart) {
  TdgtPolyLine Line;
  Line.Points = {{102, 38, 0}, {112, 38, 0}, {112, 28, 0}};
  Line.Closed = true;
  EXPECT_TRUE(Draw(Line));
  EXPECT_EQ(At(7, 7), Red);  // on the closing diagonal
  EXPECT_EQ(At(4, 8), White);
}

TEST_F(ElementDrawingTest, RoundedCornersAreLeftOpen) {
  TdgtRoundRect Box;
  Box.Corner1 = {110, 35, 0};
  Box.Corner2 = {130, 15, 0};
  Box.Radius = 8;
  Box.Angle = static_cast<float>(std::numbers::pi / 4);
  EXPECT_TRUE(Draw(Box));
  EXPECT_EQ(At(10, 5), White);  // the corner itself
  EXPECT_EQ(At(20, 5), Red);    // the middle of the top edge
  EXPECT_EQ(At(10, 15), Red);   // the middle of the left edge
}

TEST_F(ElementDrawingTest, ArcsSweepFromStartToEndCounterClockwise) {
  TdgtArc Arc;
  Arc.Center = {120, 25, 0};  // pixel (20, 15)
  Arc.Radius = 10;
  // Painted pixels per quarter around the centre, the axes left out:
  // upper right, upper left, lower left, lower right.
  const auto Quarters = [&] {
    std::array<int, 4> Count{};
    for (int Y = 0; Y < 30; ++Y)
      for (int X = 0; X < 40; ++X)
        if (std::abs(X - 20) > 1 && std::abs(Y - 15) > 1 && At(X, Y) != White)
          ++Count[X > 20 ? (Y < 15 ? 0 : 3) : (Y < 15 ? 1 : 2)];
    return Count;
  };
  // From the right (90 degrees clockwise from up) back to the top.
  Arc.StartAngle = std::numbers::pi / 2;
  Arc.EndAngle = 0;
  EXPECT_TRUE(Draw(Arc));
  std::array<int, 4> Count = Quarters();
  EXPECT_GT(Count[0], 5);
  EXPECT_EQ(Count[1] + Count[2] + Count[3], 0);
  // From the top round to the right: three quarters.
  std::swap(Arc.StartAngle, Arc.EndAngle);
  Image.fill(Qt::white);
  Canvas.begin(&Image);
  EXPECT_TRUE(Draw(Arc));
  Count = Quarters();
  EXPECT_EQ(Count[0], 0);
  EXPECT_GT(Count[1] * Count[2] * Count[3], 0);
  // A sweep of a full turn is a whole circle.
  Arc.StartAngle = 2 * std::numbers::pi;
  Arc.EndAngle = 0;
  Image.fill(Qt::white);
  Canvas.begin(&Image);
  EXPECT_TRUE(Draw(Arc));
  Count = Quarters();
  EXPECT_GT(Count[0] * Count[1] * Count[2] * Count[3], 0);
  Arc.Center = {99, 25, 0};
  Canvas.begin(&Image);
  EXPECT_FALSE(Draw(Arc));
}

TEST_F(ElementDrawingTest, DrawingLeavesTheOptionsAsTheyWere) {
  TdgtDCOptions Before;
  GetdgtDCOptions(Before);
  TdgtEllipse Ellipse;
  Ellipse.Corner1 = {105, 35, 0};
  Ellipse.Corner2 = {115, 25, 0};
  EXPECT_TRUE(Draw(Ellipse));
  TdgtDCOptions After;
  GetdgtDCOptions(After);
  EXPECT_EQ(After, Before);
  EXPECT_EQ(After.Painter, nullptr);
  EXPECT_GT(Painted(), 20);
}

TEST_F(ElementDrawingTest, TextsAreWrittenAtTheirPlace) {
  TdgtRectText Text;
  Text.Text = "W";
  Text.Corner1 = {100, 40, 0};
  Text.Corner2 = {120, 20, 0};  // the middle is pixel (10, 10)
  EXPECT_TRUE(Draw(Text));
  int Left = 99, Top = 99;
  for (int Y = 0; Y < 30; ++Y)
    for (int X = 0; X < 40; ++X)
      if (At(X, Y) != White) Left = std::min(Left, X), Top = std::min(Top, Y);
  EXPECT_GE(Left, 10);
  EXPECT_GE(Top, 10);
  EXPECT_LT(Left, 14);
  EXPECT_LT(Top, 20);
}
