/*
 * Works on rectangles in world coordinates where Top is the larger Y and Bottom the smaller, so a
 * valid rectangle has Left <= Right and Bottom <= Top. Unions take the outer edges and start from
 * EmptyRect2D. Intersections take the inner edges, and when there is no overlap they come out
 * inverted, which RectangleValid2 reports. The containment, crossing, near-point and point tests
 * all give false for an inverted rectangle.
 */
#include "geometry/Geometry2D.h"

#include <algorithm>
#include <cmath>

TPoint2D Point2D(double x, double y) { return TPoint2D{x, y}; }

TPoint2D APoint2D(const TPoint3D& p) { return TPoint2D{p.X, p.Y}; }

TRect2D Rectangle2(double left, double top, double right, double bottom) { return TRect2D{left, top, right, bottom}; }

void Rectangle3(const TPoint2D& p1, const TPoint2D& p2, TRect2D& r) {
  // Works from any two opposite corners: (3,1) and (0,5) give Left 0, Top 5, Right 3, Bottom 1.
  r = TRect2D{std::min(p1.X, p2.X), std::max(p1.Y, p2.Y), std::max(p1.X, p2.X), std::min(p1.Y, p2.Y)};
}

void MidPoint2D(const TPoint2D& p1, const TPoint2D& p2, TPoint2D& m) {
  m = TPoint2D{(p1.X + p2.X) / 2.0, (p1.Y + p2.Y) / 2.0};
}

void Point2DSubtract(const TPoint2D& a, const TPoint2D& b, TPoint2D& result) {
  result = TPoint2D{a.X - b.X, a.Y - b.Y};
}

// Equal edges count, so a single point is a valid rectangle here but not for CheckRect2D.
bool RectangleValid2(const TRect2D& r) { return r.Left <= r.Right && r.Bottom <= r.Top; }

bool ValidRectangle(const TRect2D& r) { return RectangleValid2(r); }

void ValidateRectangle(const TRect2D& r, TRect2D& result) {
  // Inverted edges are swapped: {5,0,1,4} becomes {1,4,5,0}.
  result = TRect2D{std::min(r.Left, r.Right), std::max(r.Top, r.Bottom), std::max(r.Left, r.Right),
                   std::min(r.Top, r.Bottom)};
}

bool NormalRectangle(const TRect2D& r, TRect2D& result) {
  // NaN is rejected first because std::min and std::max compare with <, which is false against
  // NaN, so the result would depend on argument order. Infinite edges pass.
  if (std::isnan(r.Left) || std::isnan(r.Top) || std::isnan(r.Right) || std::isnan(r.Bottom)) return false;
  ValidateRectangle(r, result);
  return true;
}

bool IsSameRectangle(const TRect2D& a, const TRect2D& b, double epsilon) {
  // Each edge is compared within epsilon; a NaN edge makes the rectangles differ, even when both
  // edges are NaN.
  return !DoubleChanged(a.Left, b.Left, epsilon) && !DoubleChanged(a.Top, b.Top, epsilon) &&
         !DoubleChanged(a.Right, b.Right, epsilon) && !DoubleChanged(a.Bottom, b.Bottom, epsilon);
}

// A NaN on either side always counts as a change, so it is never kept silently.
bool DoubleChanged(double a, double b, double tolerance) { return !(std::fabs(a - b) <= tolerance); }

void RectangleOr1(const TRect2D& a, const TRect2D& b, TRect2D& result) {
  // The new rectangle is built in full before it is assigned, so result may alias a or b, as
  // RectangleOr2 and RectangleEncompass rely on.
  result = TRect2D{std::min(a.Left, b.Left), std::max(a.Top, b.Top), std::max(a.Right, b.Right),
                   std::min(a.Bottom, b.Bottom)};
}

void RectangleOr2(const TRect2D* rects, int highIndex, TRect2D& united) {
  TRect2D result = EmptyRect2D;
  // highIndex is the last index, not a count: 2 unites rects[0] to rects[2]. A null array or a
  // negative highIndex leaves EmptyRect2D.
  for (int i = 0; rects && i <= highIndex; ++i) RectangleOr1(result, rects[i], result);
  united = result;
}

bool RectangleAnd1(const TRect2D& a, const TRect2D& b, TRect2D& intersection) {
  // {0,4,4,0} and {2,6,6,2} give {2,4,4,2}. Disjoint {0,1,1,0} and {2,3,3,2} give Left 2 and Right
  // 1, which is invalid.
  intersection = TRect2D{std::max(a.Left, b.Left), std::min(a.Top, b.Top), std::min(a.Right, b.Right),
                         std::max(a.Bottom, b.Bottom)};
  return RectangleValid2(intersection);
}

bool RectangleAnd2(const TRect2D* rects, int highIndex, TRect2D& intersection) {
  if (!rects || highIndex < 0) {
    intersection = EmptyRect2D;
    return false;
  }
  TRect2D result = rects[0];
  // Once inverted, the running result stays inverted, since Left only grows and Right only
  // shrinks. That is why only the final validity is checked.
  for (int i = 1; i <= highIndex; ++i) RectangleAnd1(result, rects[i], result);
  intersection = result;
  return RectangleValid2(result);
}

void RectangleEncompass(TRect2D& r, const TRect2D& other) { RectangleOr1(r, other, r); }

void RectExpand2(TRect2D& r, double x, double y) {
  // A NaN coordinate leaves the rectangle unchanged, because std::min and std::max return their
  // first argument when a comparison with NaN is false.
  r.Left = std::min(r.Left, x);
  r.Right = std::max(r.Right, x);
  r.Top = std::max(r.Top, y);
  r.Bottom = std::min(r.Bottom, y);
}

void Encompass2(TRect2D& r, const TPoint2D& p) { RectExpand2(r, p.X, p.Y); }

void RectangleExpand2(TRect2D& r, const TPoint2D& p) { RectExpand2(r, p.X, p.Y); }

void RectangleExpand3(TRect2D& r, const TPoint3D& p) { RectExpand2(r, p.X, p.Y); }

bool PointInRectangle2(double x, double y, const TRect2D& r) {
  // All four edges are inclusive.
  return r.Left <= x && x <= r.Right && r.Bottom <= y && y <= r.Top;
}

bool Point2DInRectangle(const TPoint2D& p, const TRect2D& r) { return PointInRectangle2(p.X, p.Y, r); }

bool PointInRectangle3(const TPoint3D& p, const TRect2D& r) { return PointInRectangle2(p.X, p.Y, r); }

bool IsRectCross1(const TRect2D& a, const TRect2D& b) {
  // Rectangles that only touch along an edge or at a corner count as crossing.
  return RectangleValid2(a) && RectangleValid2(b) && a.Left <= b.Right && b.Left <= a.Right && a.Bottom <= b.Top &&
         b.Bottom <= a.Top;
}

bool RectangleIn1(const TRect2D& inner, const TRect2D& outer) {
  // A rectangle lies inside an equal one.
  return RectangleValid2(inner) && RectangleValid2(outer) && outer.Left <= inner.Left && inner.Right <= outer.Right &&
         outer.Bottom <= inner.Bottom && inner.Top <= outer.Top;
}

bool RectangleInRectangle(const TRect2D& inner, const TRect2D& outer) { return RectangleIn1(inner, outer); }

namespace {

// How far C lies outside [Low, High]; 0 inside, even at an infinite C.
double Gap(double c, double low, double high) { return c < low ? low - c : (c > high ? c - high : 0.0); }

}  // namespace

bool RectangleNearPoint(const TRect2D& r, const TPoint2D& p, double distance) {
  // Writing !(distance >= 0) rejects NaN as well as negative distances.
  if (!RectangleValid2(r) || std::isnan(p.X) || std::isnan(p.Y) || !(distance >= 0)) return false;
  const double Dx = Gap(p.X, r.Left, r.Right), Dy = Gap(p.Y, r.Bottom, r.Top);
  // Beside an edge, the gap in one direction decides; off a corner, the straight-line distance to
  // the corner decides. For rectangle {0,10,10,0}, point (13,14) and distance 5: Dx 3, Dy 4, and 9
  // + 16 <= 25, so the result is true.
  return Dx <= distance && Dy <= distance && (Dx == 0 || Dy == 0 || Dx * Dx + Dy * Dy <= distance * distance);
}

bool CheckRect2D(const TRect2D& r) {
  // Stricter than RectangleValid2: the edges must be finite and the area non-zero.
  return std::isfinite(r.Left) && std::isfinite(r.Top) && std::isfinite(r.Right) && std::isfinite(r.Bottom) &&
         r.Left < r.Right && r.Bottom < r.Top;
}
