#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/Geometry2D.h"

namespace {

void ExpectRect(const TRect2D& r, double left, double top, double right, double bottom) {
  EXPECT_DOUBLE_EQ(r.Left, left);
  EXPECT_DOUBLE_EQ(r.Top, top);
  EXPECT_DOUBLE_EQ(r.Right, right);
  EXPECT_DOUBLE_EQ(r.Bottom, bottom);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(Geometry2D, RecordLayout) {
  EXPECT_EQ(offsetof(TPoint3D, Z), 16u);
  EXPECT_EQ(offsetof(TRect2D, Bottom), 24u);
}

TEST(Geometry2D, EmptyRectIsTheNeutralStartOfUnions) {
  EXPECT_FALSE(RectangleValid2(EmptyRect2D));
  EXPECT_FALSE(ValidRectangle(EmptyRect2D));

  TRect2D u;
  RectangleOr1(EmptyRect2D, Rectangle2(1, 8, 5, 2), u);
  ExpectRect(u, 1, 8, 5, 2);
  RectangleOr1(EmptyRect2D, EmptyRect2D, u);
  EXPECT_FALSE(RectangleValid2(u));

  // Y grows upwards: the union keeps the largest Top and the smallest Bottom.
  RectangleOr1(Rectangle2(1, 8, 5, 2), Rectangle2(-3, 4, 2, -6), u);
  ExpectRect(u, -3, 8, 5, -6);

  const TRect2D rects[] = {Rectangle2(0, 1, 1, 0), EmptyRect2D, Rectangle2(10, 30, 20, 20)};
  RectangleOr2(rects, 2, u);
  ExpectRect(u, 0, 30, 20, 0);
  RectangleOr2(rects, -1, u);
  EXPECT_FALSE(RectangleValid2(u));

  TRect2D grown = EmptyRect2D;
  RectangleExpand2(grown, Point2D(3, 4));
  ExpectRect(grown, 3, 4, 3, 4);
  EXPECT_TRUE(RectangleValid2(grown));  // a single point is a valid, degenerate rectangle
  RectangleExpand3(grown, TPoint3D{-1, 9, 100});
  Encompass2(grown, Point2D(5, 0));
  RectExpand2(grown, 4, -2);
  ExpectRect(grown, -1, 9, 5, -2);
  RectangleEncompass(grown, EmptyRect2D);
  ExpectRect(grown, -1, 9, 5, -2);
  RectangleEncompass(grown, Rectangle2(0, 20, 1, 0));
  ExpectRect(grown, -1, 20, 5, -2);
}

TEST(Geometry2D, Intersection) {
  TRect2D i;
  EXPECT_TRUE(RectangleAnd1(Rectangle2(0, 10, 10, 0), Rectangle2(5, 15, 15, 5), i));
  ExpectRect(i, 5, 10, 10, 5);
  EXPECT_FALSE(RectangleAnd1(Rectangle2(0, 10, 10, 0), Rectangle2(11, 10, 20, 0), i));
  EXPECT_FALSE(RectangleAnd1(EmptyRect2D, Rectangle2(0, 10, 10, 0), i));

  const TRect2D rects[] = {Rectangle2(0, 10, 10, 0), Rectangle2(2, 12, 12, 2), Rectangle2(-5, 8, 9, 1)};
  EXPECT_TRUE(RectangleAnd2(rects, 2, i));
  ExpectRect(i, 2, 8, 9, 2);
  EXPECT_FALSE(RectangleAnd2(rects, -1, i));
  EXPECT_FALSE(RectangleValid2(i));
}

TEST(Geometry2D, ValidityAndComparison) {
  EXPECT_TRUE(RectangleValid2(Rectangle2(0, 5, 5, 0)));
  EXPECT_FALSE(RectangleValid2(Rectangle2(0, 0, 5, 5)));  // Top below Bottom
  EXPECT_FALSE(RectangleValid2(Rectangle2(NaN, 5, 5, 0)));

  TRect2D r;
  ValidateRectangle(Rectangle2(5, -1, 1, 7), r);
  ExpectRect(r, 1, 7, 5, -1);
  Rectangle3(Point2D(4, 1), Point2D(-2, 6), r);
  ExpectRect(r, -2, 6, 4, 1);

  EXPECT_TRUE(IsSameRectangle(Rectangle2(0, 10, 10, 0), Rectangle2(0.05, 10.1, 9.95, -0.1), 0.1));
  EXPECT_FALSE(IsSameRectangle(Rectangle2(0, 10, 10, 0), Rectangle2(0, 10, 10, 0.2), 0.1));
  EXPECT_FALSE(IsSameRectangle(Rectangle2(0, 10, 10, 0), Rectangle2(0, 10, NaN, 0), 0.1));

  EXPECT_FALSE(DoubleChanged(100.0, 100.5, 1.0));
  EXPECT_FALSE(DoubleChanged(100.0, 101.0, 1.0));
  EXPECT_TRUE(DoubleChanged(100.0, 101.5, 1.0));
  EXPECT_TRUE(DoubleChanged(NaN, NaN, 1.0));
}

TEST(Geometry2D, PointsAndRectanglesInside) {
  const TRect2D r = Rectangle2(0, 10, 20, 0);
  EXPECT_TRUE(Point2DInRectangle(Point2D(0, 10), r));  // edges count
  EXPECT_TRUE(PointInRectangle2(20, 0, r));
  EXPECT_FALSE(PointInRectangle2(20.001, 5, r));
  EXPECT_FALSE(PointInRectangle3(TPoint3D{5, -0.5, 0}, r));
  EXPECT_FALSE(Point2DInRectangle(Point2D(5, 5), EmptyRect2D));

  EXPECT_TRUE(IsRectCross1(r, Rectangle2(20, 30, 25, 10)));  // a shared corner
  EXPECT_FALSE(IsRectCross1(r, Rectangle2(21, 30, 25, 10)));
  EXPECT_FALSE(IsRectCross1(r, EmptyRect2D));

  EXPECT_TRUE(RectangleIn1(Rectangle2(0, 10, 5, 5), r));
  EXPECT_FALSE(RectangleIn1(Rectangle2(-1, 10, 5, 5), r));
  EXPECT_FALSE(RectangleInRectangle(EmptyRect2D, r));
  EXPECT_TRUE(RectangleInRectangle(r, r));
}

TEST(Geometry2D, NormalRectangleTurnsRectanglesAndRefusesNaN) {
  TRect2D r = Rectangle2(7, 7, 7, 7);
  EXPECT_TRUE(NormalRectangle(Rectangle2(5, -1, 1, 7), r));
  ExpectRect(r, 1, 7, 5, -1);
  // A NaN Right or Bottom would vanish in ValidateRectangle's min and max.
  const TRect2D withNaN[] = {Rectangle2(NaN, 5, 5, 0), Rectangle2(0, NaN, 5, 0), Rectangle2(0, 5, NaN, 0),
                             Rectangle2(0, 5, 5, NaN)};
  for (const TRect2D& bad : withNaN) {
    EXPECT_FALSE(NormalRectangle(bad, r));
    ExpectRect(r, 1, 7, 5, -1);
  }
}

TEST(Geometry2D, RectangleNearPointMeasuresToTheNearestPoint) {
  const TRect2D r = Rectangle2(0, 10, 20, 0);
  struct TCase {
    TPoint2D P;
    double Distance;
    bool Near;
  };
  const TCase cases[] = {
      {{5, 5}, 0, true},                              // inside
      {{20, 10}, 0, true},                            // on a corner
      {{25, 5}, 5, true},                             // beside an edge, just within
      {{25, 5}, 4.999, false},                        // and just beyond
      {{-3, -4}, 5, true},                            // off a corner: 3-4-5
      {{-3, -4}, 4.99, false}, {{21, 11}, 1, false},  // within the square around the point, not the circle
      {{5, 5}, -1, false},     {{5, 5}, NaN, false}, {{NaN, 5}, 100, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.P.X << " " << c.P.Y << " " << c.Distance);
    EXPECT_EQ(RectangleNearPoint(r, c.P, c.Distance), c.Near);
  }
  EXPECT_TRUE(RectangleNearPoint(Rectangle2(3, 4, 3, 4), Point2D(3, 4), 0));  // a point element
  EXPECT_FALSE(RectangleNearPoint(Rectangle2(0, 10, NaN, 0), Point2D(0, 5), 1));
  EXPECT_FALSE(RectangleNearPoint(EmptyRect2D, Point2D(0, 0), 1e12));
}

TEST(Geometry2D, CheckRect2DWantsAnArea) {
  EXPECT_TRUE(CheckRect2D(Rectangle2(0, 1, 1, 0)));
  EXPECT_FALSE(CheckRect2D(Rectangle2(3, 4, 3, 4)));  // one control point
  EXPECT_FALSE(CheckRect2D(Rectangle2(0, 4, 3, 4)));
  EXPECT_FALSE(CheckRect2D(EmptyRect2D));
  EXPECT_FALSE(CheckRect2D(Rectangle2(0, std::numeric_limits<double>::infinity(), 1, 0)));
}

TEST(Geometry2D, PointArithmetic) {
  TPoint2D m;
  MidPoint2D(Point2D(-2, 4), Point2D(6, 10), m);
  EXPECT_DOUBLE_EQ(m.X, 2);
  EXPECT_DOUBLE_EQ(m.Y, 7);
  Point2DSubtract(Point2D(5, 1), Point2D(2, 3), m);
  EXPECT_DOUBLE_EQ(m.X, 3);
  EXPECT_DOUBLE_EQ(m.Y, -2);
  const TPoint2D p = APoint2D(TPoint3D{7, 8, 9});
  EXPECT_DOUBLE_EQ(p.X, 7);
  EXPECT_DOUBLE_EQ(p.Y, 8);
}
