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
TPoint2D Point2D(double x, double y);
TPoint2D APoint2D(const TPoint3D& p);  // drops Z
TRect2D Rectangle2(double left, double top, double right, double bottom);
void Rectangle3(const TPoint2D& p1, const TPoint2D& p2, TRect2D& r);  // ordered corners
void MidPoint2D(const TPoint2D& p1, const TPoint2D& p2, TPoint2D& m);
void Point2DSubtract(const TPoint2D& a, const TPoint2D& b, TPoint2D& result);

// Validity and comparison. A rectangle with a NaN edge is never valid.
bool RectangleValid2(const TRect2D& r);
bool ValidRectangle(const TRect2D& r);
void ValidateRectangle(const TRect2D& r, TRect2D& result);
// R as a valid rectangle whichever way round it was given; false, with Result
// untouched, when an edge is NaN (which ValidateRectangle could hide).
bool NormalRectangle(const TRect2D& r, TRect2D& result);
bool IsSameRectangle(const TRect2D& a, const TRect2D& b, double epsilon);
bool DoubleChanged(double a, double b, double tolerance);

// Set operations. The "2" forms take an array and its highest index (as an
// open array does); a negative highest index means no rectangle at all.
void RectangleOr1(const TRect2D& a, const TRect2D& b, TRect2D& result);
void RectangleOr2(const TRect2D* rects, int highIndex, TRect2D& united);
bool RectangleAnd1(const TRect2D& a, const TRect2D& b, TRect2D& intersection);
bool RectangleAnd2(const TRect2D* rects, int highIndex, TRect2D& intersection);

// Enlarging in place so that R includes a point or a rectangle.
void RectangleEncompass(TRect2D& r, const TRect2D& other);
void Encompass2(TRect2D& r, const TPoint2D& p);
void RectangleExpand2(TRect2D& r, const TPoint2D& p);
void RectangleExpand3(TRect2D& r, const TPoint3D& p);
void RectExpand2(TRect2D& r, double x, double y);

// Tests; edges count as inside.
bool Point2DInRectangle(const TPoint2D& p, const TRect2D& r);
bool PointInRectangle2(double x, double y, const TRect2D& r);
bool PointInRectangle3(const TPoint3D& p, const TRect2D& r);
bool IsRectCross1(const TRect2D& a, const TRect2D& b);  // touching counts as crossing
bool RectangleIn1(const TRect2D& inner, const TRect2D& outer);
bool RectangleInRectangle(const TRect2D& inner, const TRect2D& outer);
// Whether the valid rectangle R comes within Distance of P (the straight
// distance to its nearest point, 0 inside); never for a negative or NaN
// Distance or a NaN point.
bool RectangleNearPoint(const TRect2D& r, const TPoint2D& p, double distance);

// Whether R spans an area (valid, finite and neither side of zero length);
// the image adjustment needs at least that.
bool CheckRect2D(const TRect2D& r);
