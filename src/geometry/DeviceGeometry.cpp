/*
 * Pixel-space helpers: distances computed in double through std::hypot, drag-size tests against
 * MinDragPixels, and checks, unions and overlap tests on QRect's inclusive edges.
 */
#include "geometry/DeviceGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/MathUtils.h"

void PointSubtract(const QPoint& a, const QPoint& b, QPoint& result) { result = a - b; }

double CalcDistance2(int x1, int y1, int x2, int y2) {
  // Converting to double before subtracting keeps differences such as INT_MAX minus INT_MIN from
  // overflowing int.
  return std::hypot(double(x2) - double(x1), double(y2) - double(y1));
}

int IDistance(int x1, int y1, int x2, int y2) {
  // The largest possible distance, about 6.07e9 for opposite int corners, exceeds INT_MAX, hence
  // the cap.
  return int(std::min<int64_t>(Round(CalcDistance2(x1, y1, x2, y2)), INT_MAX));
}

bool CheckRectSize(const QPoint& p1, const QPoint& p2) {
  // A drag from (0,0) to (3,5) passes; one from (0,0) to (2,9) fails because x moved only 2.
  return std::abs(int64_t(p2.x()) - p1.x()) >= MinDragPixels && std::abs(int64_t(p2.y()) - p1.y()) >= MinDragPixels;
}

bool CheckCircleSize(const QPoint& p1, const QPoint& p2) {
  return CalcDistance2(p1.x(), p1.y(), p2.x(), p2.y()) >= MinDragPixels;
}

// QRect(0,0,1,1) fails because its left and right are equal.
bool CheckRect(const QRect& r) { return r.left() < r.right() && r.top() < r.bottom(); }

void Encompass4(QRect& r, const QPoint& p) {
  // An invalid start is replaced rather than united, because QRect() has edges (0,0)-(-1,-1) and
  // the min and max would pull the origin in.
  if (!r.isValid()) {
    r = QRect(p, p);
    return;
  }
  r.setCoords(std::min(r.left(), p.x()), std::min(r.top(), p.y()), std::max(r.right(), p.x()),
              std::max(r.bottom(), p.y()));
}

bool IsRectCross2(const QRect& a, const QRect& b) {
  return a.isValid() && b.isValid() && a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
         b.top() <= a.bottom();
}
