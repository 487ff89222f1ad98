#pragma once
// Geometry on device (pixel) coordinates. A device rectangle is a QRect with
// its inclusive edges; an invalid QRect (QRect() for one) is the empty start
// value of a union.
#include <QPoint>
#include <QRect>

void PointSubtract(const QPoint& a, const QPoint& b, QPoint& result);
double CalcDistance2(int x1, int y1, int x2, int y2);
int IDistance(int x1, int y1, int x2, int y2);  // rounded, at most INT_MAX

// Whether a mouse drag from P1 to P2 is large enough to count as a shape:
// MinDragPixels in both directions for a rectangle, as radius for a circle.
inline constexpr int MinDragPixels = 3;
bool CheckRectSize(const QPoint& p1, const QPoint& p2);
bool CheckCircleSize(const QPoint& p1, const QPoint& p2);

// Whether R spans an area of more than one pixel row and column.
bool CheckRect(const QRect& r);
void Encompass4(QRect& r, const QPoint& p);
bool IsRectCross2(const QRect& a, const QRect& b);  // sharing a pixel counts
