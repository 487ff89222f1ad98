/*
 * Checks the distance, area, unit-scale and three-point arc helpers against hand-worked values.
 * The edge cases include integer overflow, polygons far from the origin, unit codes without a
 * scale and degenerate arcs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <numbers>

#include "geometry/DeviceGeometry.h"
#include "geometry/Measures.h"

TEST(Measures, Distances) {
  EXPECT_DOUBLE_EQ(distance2D(Point2D(1, 1), Point2D(4, 5)), 5.0);
  EXPECT_DOUBLE_EQ(CalcDistance3(Point2D(1, 1), Point2D(4, 5)), 5.0);
  EXPECT_DOUBLE_EQ(CalcDistance4(Point2D(-1, -1), Point2D(-4, -5)), 5.0);
  EXPECT_DOUBLE_EQ(CalcDistance2(0, 0, 3, 4), 5.0);
  // IDistance rounds to the nearest whole number: sqrt 2 gives 1, and sqrt 8 (about 2.83) gives 3.
  // A distance beyond the int range is clamped to INT_MAX.
  EXPECT_EQ(IDistance(0, 0, 1, 1), 1);
  EXPECT_EQ(IDistance(0, 0, 2, 2), 3);
  // Far-apart device points neither overflow nor wrap around.
  EXPECT_EQ(IDistance(INT_MIN, INT_MIN, INT_MAX, INT_MAX), INT_MAX);
}

TEST(Measures, Areas) {
  // CalcArea5 takes opposite corners of a rectangle: |10 - 4| x |2 - 6| = 24.
  EXPECT_DOUBLE_EQ(CalcArea5(Point2D(10, 2), Point2D(4, 6)), 24.0);
  const TPoint2D square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_DOUBLE_EQ(CalcArea6(square, 4), 100.0);
  // Clockwise, explicitly closed and far from the origin: same area.
  const TPoint2D far[] = {{5e6, 3e6}, {5e6, 3e6 + 10}, {5e6 + 10, 3e6 + 10}, {5e6 + 10, 3e6}, {5e6, 3e6}};
  EXPECT_DOUBLE_EQ(CalcArea6(far, 5), 100.0);
  // Fewer than three vertices, or no vertex array at all, give an area of 0.
  EXPECT_DOUBLE_EQ(CalcArea6(square, 2), 0.0);
  EXPECT_DOUBLE_EQ(CalcArea6(nullptr, 4), 0.0);
}

TEST(Measures, MetersPerUnits) {
  EXPECT_DOUBLE_EQ(MetersPerUnits(1), 1.0);
  EXPECT_DOUBLE_EQ(MetersPerUnits(2), 1000.0);
  EXPECT_DOUBLE_EQ(MetersPerUnits(5), 1609.344);
  EXPECT_DOUBLE_EQ(MetersPerUnits(7), 0.3048);
  EXPECT_DOUBLE_EQ(MetersPerUnits(8), 0.0254);
  EXPECT_NEAR(MetersPerUnits(0), 111319.49, 0.01);
  // Codes without a scale give 0 instead of failing.
  EXPECT_DOUBLE_EQ(MetersPerUnits(9), 0.0);
  EXPECT_DOUBLE_EQ(MetersPerUnits(-1), 0.0);
}

TEST(Measures, MakeArcFindsCircleAndDirection) {
  TPoint2D c;
  double radius = 0, start = 0, sweep = 0;
  // Counter-clockwise half circle over the top.
  ASSERT_TRUE(MakeArc(Point2D(11, 5), Point2D(10, 6), Point2D(9, 5), c, radius, start, sweep));
  EXPECT_NEAR(c.X, 10, 1e-12);
  EXPECT_NEAR(c.Y, 5, 1e-12);
  EXPECT_NEAR(radius, 1, 1e-12);
  // The start angle runs from the positive x axis to the first point, here (11, 5) from the centre
  // (10, 5). The sweep is signed and positive when counter-clockwise.
  EXPECT_NEAR(start, 0, 1e-12);
  EXPECT_NEAR(sweep, std::numbers::pi, 1e-12);
  // The same ends through the bottom go clockwise.
  ASSERT_TRUE(MakeArc(Point2D(11, 5), Point2D(10, 4), Point2D(9, 5), c, radius, start, sweep));
  EXPECT_NEAR(sweep, -std::numbers::pi, 1e-12);
  // Three quarters: start at the bottom, pass the right, end on the left.
  ASSERT_TRUE(MakeArc(Point2D(0, -2), Point2D(2, 0), Point2D(-2, 0), c, radius, start, sweep));
  EXPECT_NEAR(radius, 2, 1e-12);
  // The bottom point is reported as 1.5 pi rather than -0.5 pi, and the sweep may run past pi.
  EXPECT_NEAR(start, 1.5 * std::numbers::pi, 1e-12);
  EXPECT_NEAR(sweep, 1.5 * std::numbers::pi, 1e-12);
}

TEST(Measures, MakeArcRefusesDegenerateInput) {
  TPoint2D c{-7, -7};
  double radius = -1, start = -1, sweep = -1;
  // Collinear points, two coinciding points and a NaN coordinate all fail, and a failure writes
  // none of the outputs.
  EXPECT_FALSE(MakeArc(Point2D(0, 0), Point2D(1, 1), Point2D(2, 2), c, radius, start, sweep));
  EXPECT_FALSE(MakeArc(Point2D(0, 0), Point2D(0, 0), Point2D(2, 5), c, radius, start, sweep));
  EXPECT_FALSE(MakeArc(Point2D(0, 0), Point2D(1, std::nan("")), Point2D(2, 5), c, radius, start, sweep));
  EXPECT_EQ(c.X, -7);
  EXPECT_EQ(radius, -1);
  EXPECT_EQ(start, -1);
  EXPECT_EQ(sweep, -1);
}
