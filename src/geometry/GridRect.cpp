#include "geometry/GridRect.h"

#include <algorithm>
#include <cmath>

namespace {

// First and last cell index of the span [low, high] measured from the grid's
// first edge, clipped to [0, count - 1]; false when the span misses the grid.
bool CellSpan(double low, double high, double cellSize, int count, int& first, int& last) {
  const double a = std::floor(low / cellSize);
  const double b = std::max(a, std::ceil(high / cellSize) - 1.0);
  if (!(b >= 0.0 && a <= count - 1.0)) return false;
  first = int(std::max(a, 0.0));
  last = int(std::min(b, count - 1.0));
  return true;
}

}  // namespace

bool RectInfo(const TPoint2D& Origin, double CellSize, int Columns, int Rows, const TRect2D& View, QRect& Cells) {
  Cells = QRect();
  if (!(CellSize > 0.0) || Columns <= 0 || Rows <= 0 || !RectangleValid2(View)) return false;
  int c1, c2, r1, r2;
  if (!CellSpan(View.Left - Origin.X, View.Right - Origin.X, CellSize, Columns, c1, c2) ||
      !CellSpan(Origin.Y - View.Top, Origin.Y - View.Bottom, CellSize, Rows, r1, r2))
    return false;
  Cells.setCoords(c1, r1, c2, r2);
  return true;
}

bool AdjustRect(const TPoint2D& Origin, double CellSize, int Columns, int Rows, TRect2D& R) {
  QRect cells;
  if (!RectInfo(Origin, CellSize, Columns, Rows, R, cells)) return false;
  R = TRect2D{Origin.X + cells.left() * CellSize, Origin.Y - cells.top() * CellSize,
              Origin.X + (cells.right() + 1.0) * CellSize, Origin.Y - (cells.bottom() + 1.0) * CellSize};
  return true;
}
