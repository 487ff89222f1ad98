#include "geometry/DeviceGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/MathUtils.h"

void PointSubtract(const QPoint& A, const QPoint& B, QPoint& Result) { Result = A - B; }

double CalcDistance2(int x1, int y1, int x2, int y2) {
  return std::hypot(double(x2) - double(x1), double(y2) - double(y1));
}

int IDistance(int x1, int y1, int x2, int y2) {
  return int(std::min<int64_t>(Round(CalcDistance2(x1, y1, x2, y2)), INT_MAX));
}

bool CheckRectSize(const QPoint& P1, const QPoint& P2) {
  return std::abs(int64_t(P2.x()) - P1.x()) >= MinDragPixels && std::abs(int64_t(P2.y()) - P1.y()) >= MinDragPixels;
}

bool CheckCircleSize(const QPoint& P1, const QPoint& P2) {
  return CalcDistance2(P1.x(), P1.y(), P2.x(), P2.y()) >= MinDragPixels;
}

bool CheckRect(const QRect& R) { return R.left() < R.right() && R.top() < R.bottom(); }

void Encompass4(QRect& R, const QPoint& P) {
  if (!R.isValid()) {
    R = QRect(P, P);
    return;
  }
  R.setCoords(std::min(R.left(), P.x()), std::min(R.top(), P.y()), std::max(R.right(), P.x()),
              std::max(R.bottom(), P.y()));
}

bool IsRectCross2(const QRect& A, const QRect& B) {
  return A.isValid() && B.isValid() && A.left() <= B.right() && B.left() <= A.right() && A.top() <= B.bottom() &&
         B.top() <= A.bottom();
}
