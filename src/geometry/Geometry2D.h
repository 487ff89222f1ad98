#pragma once
// Plane geometry on world coordinates. World Y grows upwards: a valid
// rectangle has Left <= Right and Bottom <= Top, and a union keeps the largest
// Top and the smallest Bottom.
#include <zevAveveve.h>

#pragma pack(push, 1)
// The world point of the vector map elements.
struct TPoint3D {
  double X;
  double Y;
  double Z;
};
#pragma pack(pop)
static_assert(sizeof(TPoint3D) == 24, "TPoint3D is 24 bytes");
static_assert(sizeof(TPoint2D) == 16, "TPoint2D is 16 bytes");

// Start value of every union of extents. Its edges are inside out, so that the
// first rectangle or point taken in replaces it; it is never valid.
inline constexpr TRect2D EmptyRect2D{2147483647.0, -2147483647.0, -2147483647.0, 2147483647.0};

// Construction.
TPoint2D Point2D(double X, double Y);
TPoint2D APoint2D(const TPoint3D& P);  // drops Z
TRect2D Rectangle2(double Left, double Top, double Right, double Bottom);
void Rectangle3(const TPoint2D& P1, const TPoint2D& P2, TRect2D& R);  // ordered corners
void MidPoint2D(const TPoint2D& P1, const TPoint2D& P2, TPoint2D& M);
void Point2DSubtract(const TPoint2D& A, const TPoint2D& B, TPoint2D& Result);

// Validity and comparison. A rectangle with a NaN edge is never valid.
bool RectangleValid2(const TRect2D& R);
bool ValidRectangle(const TRect2D& R);
void ValidateRectangle(const TRect2D& R, TRect2D& Result);
// R as a valid rectangle whichever way round it was given; false, with Result
// untouched, when an edge is NaN (which ValidateRectangle could hide).
bool NormalRectangle(const TRect2D& R, TRect2D& Result);
bool IsSameRectangle(const TRect2D& A, const TRect2D& B, double Epsilon);
bool DoubleChanged(double A, double B, double Tolerance);

// Set operations. The "2" forms take an array and its highest index (as an
// open array does); a negative highest index means no rectangle at all.
void RectangleOr1(const TRect2D& A, const TRect2D& B, TRect2D& Union);
void RectangleOr2(const TRect2D* Rects, int HighIndex, TRect2D& Union);
bool RectangleAnd1(const TRect2D& A, const TRect2D& B, TRect2D& Intersection);
bool RectangleAnd2(const TRect2D* Rects, int HighIndex, TRect2D& Intersection);

// Enlarging in place so that R includes a point or a rectangle.
void RectangleEncompass(TRect2D& R, const TRect2D& Other);
void Encompass2(TRect2D& R, const TPoint2D& P);
void RectangleExpand2(TRect2D& R, const TPoint2D& P);
void RectangleExpand3(TRect2D& R, const TPoint3D& P);
void RectExpand2(TRect2D& R, double X, double Y);

// Tests; edges count as inside.
bool Point2DInRectangle(const TPoint2D& P, const TRect2D& R);
bool PointInRectangle2(double X, double Y, const TRect2D& R);
bool PointInRectangle3(const TPoint3D& P, const TRect2D& R);
bool IsRectCross1(const TRect2D& A, const TRect2D& B);  // touching counts as crossing
bool RectangleIn1(const TRect2D& Inner, const TRect2D& Outer);
bool RectangleInRectangle(const TRect2D& Inner, const TRect2D& Outer);
// Whether the valid rectangle R comes within Distance of P (the straight
// distance to its nearest point, 0 inside); never for a negative or NaN
// Distance or a NaN point.
bool RectangleNearPoint(const TRect2D& R, const TPoint2D& P, double Distance);

// Whether R spans an area (valid, finite and neither side of zero length);
// the image adjustment needs at least that.
bool CheckRect2D(const TRect2D& R);
