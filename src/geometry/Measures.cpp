/*
 * Computes plane distances and areas, metre factors for unit codes, and the circle and arc through
 * three points. The distance helpers all defer to distance2D, which uses hypot; the ring area is a
 * shoelace sum taken relative to the first vertex; MakeArc solves for the circumcentre as an
 * offset from P1, then reads the start angle and the sweep off atan2, with NormalAngle folding
 * angles into [0, 2*pi).
 */
#include "geometry/Measures.h"

#include <cmath>
#include <numbers>

double distance2D(const TPoint2D& p1, const TPoint2D& p2) { return std::hypot(p2.X - p1.X, p2.Y - p1.Y); }

double CalcDistance3(const TPoint2D& p1, const TPoint2D& p2) { return distance2D(p1, p2); }

double CalcDistance4(const TPoint2D& p1, const TPoint2D& p2) { return distance2D(p1, p2); }

double CalcArea5(const TPoint2D& p1, const TPoint2D& p2) { return std::fabs((p2.X - p1.X) * (p2.Y - p1.Y)); }

// A null array or fewer than three points encloses nothing and gives 0. The sum is a fan of
// triangles from the first point: (0,0), (2,0), (2,1) gives twice = 2*1 - 2*0 = 2 and area 1; its
// sign follows the winding, which fabs drops.
double CalcArea6(const TPoint2D* points, int count) {
  if (!points || count < 3) return 0.0;
  // Relative to the first point, so that large map coordinates keep their precision.
  const double x0 = points[0].X, y0 = points[0].Y;
  double twice = 0.0;
  for (int i = 1; i + 1 < count; ++i)
    twice += (points[i].X - x0) * (points[i + 1].Y - y0) - (points[i + 1].X - x0) * (points[i].Y - y0);
  return std::fabs(twice) / 2.0;
}

double MetersPerUnits(int unitCode) {
  // The length of one degree along the equator: radius times 2*pi over 360, about 111319.5 m.
  constexpr double EquatorMetersPerDegree = 6378137.0 * 2.0 * std::numbers::pi / 360.0;
  switch (unitCode) {
    case 0:
      return EquatorMetersPerDegree;
    case 1:
      return 1.0;
    case 2:
      return 1000.0;
    case 3:
      return 0.001;
    case 4:
      return 0.01;
    case 5:
      return 1609.344;
    case 6:
      return 0.9144;
    case 7:
      return 0.3048;
    case 8:
      return 0.0254;
    default:
      return 0.0;
  }
}

namespace {

// fmod keeps the sign of A, so a negative remainder is lifted by one full turn: -pi/2 becomes
// 3*pi/2.
double NormalAngle(double a) {
  constexpr double Full = 2.0 * std::numbers::pi;
  a = std::fmod(a, Full);
  return a < 0.0 ? a + Full : a;
}

}  // namespace

bool MakeArc(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& p3, TPoint2D& center, double& radius,
             double& startAngle, double& sweepAngle) {
  const double bx = p2.X - p1.X, by = p2.Y - p1.Y;
  const double cx = p3.X - p1.X, cy = p3.Y - p1.Y;
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const double d = 2.0 * (bx * cy - by * cx);
  // Nearly collinear points would give a centre far beyond any map.
  if (!(std::fabs(d) > 1e-12 * std::sqrt(b2 * c2))) return false;
  // Offset of the circumcentre from P1. For P1 (0,0), P2 (1,1), P3 (2,0): b2 = 2, c2 = 4, d = -4,
  // ux = (0*2 - 1*4) / -4 = 1, uy = (1*4 - 2*2) / -4 = 0, so the centre is (1,0) and the radius 1.
  const double ux = (cy * b2 - by * c2) / d;
  const double uy = (bx * c2 - cx * b2) / d;
  const TPoint2D centre{p1.X + ux, p1.Y + uy};
  const double a1 = std::atan2(p1.Y - centre.Y, p1.X - centre.X);
  const double toMiddle = NormalAngle(std::atan2(p2.Y - centre.Y, p2.X - centre.X) - a1);
  const double toEnd = NormalAngle(std::atan2(p3.Y - centre.Y, p3.X - centre.X) - a1);
  center = centre;
  radius = std::hypot(ux, uy);
  startAngle = NormalAngle(a1);
  // If P2 comes before P3 going counter-clockwise from P1, the sweep is that positive angle;
  // otherwise it is the negative remainder. In the example a1 = pi, toMiddle = 3*pi/2 and toEnd =
  // pi, so the sweep is -pi, clockwise over the top.
  sweepAngle = toMiddle < toEnd ? toEnd : toEnd - 2.0 * std::numbers::pi;
  return true;
}
