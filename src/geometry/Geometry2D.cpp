#include "geometry/Geometry2D.h"

#include <algorithm>
#include <cmath>

TPoint2D Point2D(double X, double Y) { return TPoint2D{X, Y}; }

TPoint2D APoint2D(const TPoint3D& P) { return TPoint2D{P.X, P.Y}; }

TRect2D Rectangle2(double Left, double Top, double Right, double Bottom) { return TRect2D{Left, Top, Right, Bottom}; }

void Rectangle3(const TPoint2D& P1, const TPoint2D& P2, TRect2D& R) {
  R = TRect2D{std::min(P1.X, P2.X), std::max(P1.Y, P2.Y), std::max(P1.X, P2.X), std::min(P1.Y, P2.Y)};
}

void MidPoint2D(const TPoint2D& P1, const TPoint2D& P2, TPoint2D& M) {
  M = TPoint2D{(P1.X + P2.X) / 2.0, (P1.Y + P2.Y) / 2.0};
}

void Point2DSubtract(const TPoint2D& A, const TPoint2D& B, TPoint2D& Result) {
  Result = TPoint2D{A.X - B.X, A.Y - B.Y};
}

bool RectangleValid2(const TRect2D& R) { return R.Left <= R.Right && R.Bottom <= R.Top; }

bool ValidRectangle(const TRect2D& R) { return RectangleValid2(R); }

void ValidateRectangle(const TRect2D& R, TRect2D& Result) {
  Result = TRect2D{std::min(R.Left, R.Right), std::max(R.Top, R.Bottom), std::max(R.Left, R.Right),
                   std::min(R.Top, R.Bottom)};
}

bool NormalRectangle(const TRect2D& R, TRect2D& Result) {
  if (std::isnan(R.Left) || std::isnan(R.Top) || std::isnan(R.Right) || std::isnan(R.Bottom)) return false;
  ValidateRectangle(R, Result);
  return true;
}

bool IsSameRectangle(const TRect2D& A, const TRect2D& B, double Epsilon) {
  return !DoubleChanged(A.Left, B.Left, Epsilon) && !DoubleChanged(A.Top, B.Top, Epsilon) &&
         !DoubleChanged(A.Right, B.Right, Epsilon) && !DoubleChanged(A.Bottom, B.Bottom, Epsilon);
}

// A NaN on either side always counts as a change, so it is never kept silently.
bool DoubleChanged(double A, double B, double Tolerance) { return !(std::fabs(A - B) <= Tolerance); }

void RectangleOr1(const TRect2D& A, const TRect2D& B, TRect2D& Union) {
  Union = TRect2D{std::min(A.Left, B.Left), std::max(A.Top, B.Top), std::max(A.Right, B.Right),
                  std::min(A.Bottom, B.Bottom)};
}

void RectangleOr2(const TRect2D* Rects, int HighIndex, TRect2D& Union) {
  TRect2D result = EmptyRect2D;
  for (int i = 0; Rects && i <= HighIndex; ++i) RectangleOr1(result, Rects[i], result);
  Union = result;
}

bool RectangleAnd1(const TRect2D& A, const TRect2D& B, TRect2D& Intersection) {
  Intersection = TRect2D{std::max(A.Left, B.Left), std::min(A.Top, B.Top), std::min(A.Right, B.Right),
                         std::max(A.Bottom, B.Bottom)};
  return RectangleValid2(Intersection);
}

bool RectangleAnd2(const TRect2D* Rects, int HighIndex, TRect2D& Intersection) {
  if (!Rects || HighIndex < 0) {
    Intersection = EmptyRect2D;
    return false;
  }
  TRect2D result = Rects[0];
  for (int i = 1; i <= HighIndex; ++i) RectangleAnd1(result, Rects[i], result);
  Intersection = result;
  return RectangleValid2(result);
}

void RectangleEncompass(TRect2D& R, const TRect2D& Other) { RectangleOr1(R, Other, R); }

void RectExpand2(TRect2D& R, double X, double Y) {
  R.Left = std::min(R.Left, X);
  R.Right = std::max(R.Right, X);
  R.Top = std::max(R.Top, Y);
  R.Bottom = std::min(R.Bottom, Y);
}

void Encompass2(TRect2D& R, const TPoint2D& P) { RectExpand2(R, P.X, P.Y); }

void RectangleExpand2(TRect2D& R, const TPoint2D& P) { RectExpand2(R, P.X, P.Y); }

void RectangleExpand3(TRect2D& R, const TPoint3D& P) { RectExpand2(R, P.X, P.Y); }

bool PointInRectangle2(double X, double Y, const TRect2D& R) {
  return R.Left <= X && X <= R.Right && R.Bottom <= Y && Y <= R.Top;
}

bool Point2DInRectangle(const TPoint2D& P, const TRect2D& R) { return PointInRectangle2(P.X, P.Y, R); }

bool PointInRectangle3(const TPoint3D& P, const TRect2D& R) { return PointInRectangle2(P.X, P.Y, R); }

bool IsRectCross1(const TRect2D& A, const TRect2D& B) {
  return RectangleValid2(A) && RectangleValid2(B) && A.Left <= B.Right && B.Left <= A.Right && A.Bottom <= B.Top &&
         B.Bottom <= A.Top;
}

bool RectangleIn1(const TRect2D& Inner, const TRect2D& Outer) {
  return RectangleValid2(Inner) && RectangleValid2(Outer) && Outer.Left <= Inner.Left && Inner.Right <= Outer.Right &&
         Outer.Bottom <= Inner.Bottom && Inner.Top <= Outer.Top;
}

bool RectangleInRectangle(const TRect2D& Inner, const TRect2D& Outer) { return RectangleIn1(Inner, Outer); }

namespace {

// How far C lies outside [Low, High]; 0 inside, even at an infinite C.
double Gap(double C, double Low, double High) { return C < Low ? Low - C : (C > High ? C - High : 0.0); }

}  // namespace

bool RectangleNearPoint(const TRect2D& R, const TPoint2D& P, double Distance) {
  if (!RectangleValid2(R) || std::isnan(P.X) || std::isnan(P.Y) || !(Distance >= 0)) return false;
  const double Dx = Gap(P.X, R.Left, R.Right), Dy = Gap(P.Y, R.Bottom, R.Top);
  return Dx <= Distance && Dy <= Distance && (Dx == 0 || Dy == 0 || Dx * Dx + Dy * Dy <= Distance * Distance);
}

bool CheckRect2D(const TRect2D& R) {
  return std::isfinite(R.Left) && std::isfinite(R.Top) && std::isfinite(R.Right) && std::isfinite(R.Bottom) &&
         R.Left < R.Right && R.Bottom < R.Top;
}
