#include "geometry/Measures.h"

#include <cmath>
#include <numbers>

double distance2D(const TPoint2D& P1, const TPoint2D& P2) { return std::hypot(P2.X - P1.X, P2.Y - P1.Y); }

double CalcDistance3(const TPoint2D& P1, const TPoint2D& P2) { return distance2D(P1, P2); }

double CalcDistance4(const TPoint2D& P1, const TPoint2D& P2) { return distance2D(P1, P2); }

double CalcArea5(const TPoint2D& P1, const TPoint2D& P2) { return std::fabs((P2.X - P1.X) * (P2.Y - P1.Y)); }

double CalcArea6(const TPoint2D* Points, int Count) {
  if (!Points || Count < 3) return 0.0;
  // Relative to the first point, so that large map coordinates keep their precision.
  const double x0 = Points[0].X, y0 = Points[0].Y;
  double twice = 0.0;
  for (int i = 1; i + 1 < Count; ++i)
    twice += (Points[i].X - x0) * (Points[i + 1].Y - y0) - (Points[i + 1].X - x0) * (Points[i].Y - y0);
  return std::fabs(twice) / 2.0;
}

double MetersPerUnits(int UnitCode) {
  constexpr double EquatorMetersPerDegree = 6378137.0 * 2.0 * std::numbers::pi / 360.0;
  switch (UnitCode) {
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

double NormalAngle(double a) {
  constexpr double Full = 2.0 * std::numbers::pi;
  a = std::fmod(a, Full);
  return a < 0.0 ? a + Full : a;
}

}  // namespace

bool MakeArc(const TPoint2D& P1, const TPoint2D& P2, const TPoint2D& P3, TPoint2D& Center, double& Radius,
             double& StartAngle, double& SweepAngle) {
  const double bx = P2.X - P1.X, by = P2.Y - P1.Y;
  const double cx = P3.X - P1.X, cy = P3.Y - P1.Y;
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const double d = 2.0 * (bx * cy - by * cx);
  // Nearly collinear points would give a centre far beyond any map.
  if (!(std::fabs(d) > 1e-12 * std::sqrt(b2 * c2))) return false;
  const double ux = (cy * b2 - by * c2) / d;
  const double uy = (bx * c2 - cx * b2) / d;
  const TPoint2D centre{P1.X + ux, P1.Y + uy};
  const double a1 = std::atan2(P1.Y - centre.Y, P1.X - centre.X);
  const double toMiddle = NormalAngle(std::atan2(P2.Y - centre.Y, P2.X - centre.X) - a1);
  const double toEnd = NormalAngle(std::atan2(P3.Y - centre.Y, P3.X - centre.X) - a1);
  Center = centre;
  Radius = std::hypot(ux, uy);
  StartAngle = NormalAngle(a1);
  SweepAngle = toMiddle < toEnd ? toEnd : toEnd - 2.0 * std::numbers::pi;
  return true;
}
