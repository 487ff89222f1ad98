// Curves of DXF drawings against closed forms: bulge arcs, the chord
// tolerance, and B-splines at points that textbook formulas give.
#include "import/DxfCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

double Distance(const TPoint3D& a, double x, double y) { return std::hypot(a.X - x, a.Y - y); }

}  // namespace

// A bulge of 1 is a half circle, counterclockwise from start to end: from
// (0, 0) to (2, 0) it passes (1, -1). A bulge of tan 22.5° turns by 90°; a
// negative one runs the mirrored way.
TEST(DxfCurves, BulgesBecomeArcs) {
  const std::vector<TPoint3D> Half = BulgedPolyline({{0, 0, 0}, {2, 0, 0}}, {1, 0}, false);
  ASSERT_EQ(Half.size(), 37u);  // 180° in steps of 5°
  EXPECT_LT(Distance(Half[18], 1, -1), 1e-12);
  EXPECT_LT(Distance(Half.back(), 2, 0), 1e-12);

  const double Quarter = std::tan(std::numbers::pi / 8);
  const std::vector<TPoint3D> Arc = BulgedPolyline({{1, 0, 0}, {0, 1, 0}}, {Quarter, 0}, false);
  ASSERT_EQ(Arc.size(), 19u);
  for (const TPoint3D& P : Arc) EXPECT_NEAR(std::hypot(P.X, P.Y), 1, 1e-12);
  EXPECT_LT(Distance(Arc[9], std::sqrt(0.5), std::sqrt(0.5)), 1e-12);
  const std::vector<TPoint3D> Mirrored = BulgedPolyline({{1, 0, 0}, {0, 1, 0}}, {-Quarter, 0}, false);
  EXPECT_LT(Distance(Mirrored[9], 1 - std::sqrt(0.5), 1 - std::sqrt(0.5)), 1e-12);

  // A closed polyline's last bulge closes the ring: two half circles make a
  // circle through (1, ±1) without repeating the first vertex.
  const std::vector<TPoint3D> Ring = BulgedPolyline({{0, 0, 0}, {2, 0, 0}}, {1, 1}, true);
  EXPECT_EQ(Ring.size(), 72u);
  EXPECT_LT(Distance(Ring[54], 1, 1), 1e-12);
  // Without bulges the vertices stay as they are.
  EXPECT_EQ(BulgedPolyline({{0, 0, 0}, {2, 0, 0}}, {}, false).size(), 2u);
}

// Every chord of a circle stays within 0.1 % of the radius of the curve.
TEST(DxfCurves, ChordToleranceOfArcs) {
  std::vector<TPoint3D> Circle;
  AppendArc(Circle, {10, 20, 3}, 100, 0.3, 2 * std::numbers::pi);
  EXPECT_EQ(Circle.size(), 73u);
  for (size_t I = 0; I + 1 < Circle.size(); ++I) {
    const double Mx = (Circle[I].X + Circle[I + 1].X) / 2, My = (Circle[I].Y + Circle[I + 1].Y) / 2;
    EXPECT_LT(100 - std::hypot(Mx - 10, My - 20), 0.1);
    EXPECT_EQ(Circle[I].Z, 3);
  }
  EXPECT_DOUBLE_EQ(CounterclockwiseSweep(350, 10), 20 * std::numbers::pi / 180);
  EXPECT_DOUBLE_EQ(CounterclockwiseSweep(30, 30), 2 * std::numbers::pi);

  // An ellipse of axes 3 and 1 through its four vertices.
  const std::vector<TPoint3D> Ellipse = EllipseArc({0, 0, 0}, {3, 0, 0}, {0, 1, 0}, 0, 2 * std::numbers::pi);
  ASSERT_EQ(Ellipse.size(), 73u);
  for (const auto& [Index, X, Y] : {std::tuple{0, 3.0, 0.0}, {18, 0.0, 1.0}, {36, -3.0, 0.0}, {54, 0.0, -1.0}})
    EXPECT_LT(Distance(Ellipse[Index], X, Y), 1e-12) << Index;
}

// Worked examples: a clamped quadratic is the Bézier curve, 0.25 P0 +
// 0.5 P1 + 0.25 P2 at its middle; a uniform cubic passes (P0 + 4 P1 + P2) / 6
// at its knots; the rational quadratic of weights 1, √2/2, 1 is a quarter of
// the unit circle.
TEST(DxfCurves, SplinesMatchClosedForms) {
  const std::vector<TPoint3D> Bezier = SplinePoints(2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, {});
  ASSERT_EQ(Bezier.size(), static_cast<size_t>(DxfSplineSteps + 1));
  EXPECT_LT(Distance(Bezier[DxfSplineSteps / 2], 1, 1), 1e-12);
  EXPECT_LT(Distance(Bezier.back(), 2, 0), 1e-12);

  const std::vector<TPoint3D> P{{0, 0, 0}, {1, 3, 0}, {4, 4, 0}, {6, 1, 0}, {9, 0, 0}};
  const std::vector<TPoint3D> Cubic = SplinePoints(3, {0, 1, 2, 3, 4, 5, 6, 7, 8}, P, {});
  ASSERT_EQ(Cubic.size(), static_cast<size_t>(2 * DxfSplineSteps + 1));
  for (const auto& [Index, First] : {std::pair{0, 0}, {DxfSplineSteps, 1}, {2 * DxfSplineSteps, 2}}) {
    const double X = (P[First].X + 4 * P[First + 1].X + P[First + 2].X) / 6;
    const double Y = (P[First].Y + 4 * P[First + 1].Y + P[First + 2].Y) / 6;
    EXPECT_LT(Distance(Cubic[Index], X, Y), 1e-12) << Index;
  }

  const std::vector<TPoint3D> Quarter =
      SplinePoints(2, {0, 0, 0, 1, 1, 1}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, std::sqrt(0.5), 1});
  ASSERT_FALSE(Quarter.empty());
  for (const TPoint3D& Q : Quarter) EXPECT_NEAR(std::hypot(Q.X, Q.Y), 1, 1e-12);
  EXPECT_LT(Distance(Quarter.back(), 0, 1), 1e-12);

  // Knots, weights or degree that make no spline give nothing.
  EXPECT_TRUE(SplinePoints(2, {0, 0, 1, 1}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {}).empty());
  EXPECT_TRUE(SplinePoints(2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {1, 0, 1}).empty());
  EXPECT_TRUE(SplinePoints(2, {1, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {}).empty());
  EXPECT_TRUE(SplinePoints(0, {0, 1}, {{0, 0, 0}}, {}).empty());
}
