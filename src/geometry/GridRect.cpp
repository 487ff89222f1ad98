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

bool RectInfo(const TPoint2D& origin, double cellSize, int columns, int rows, const TRect2D& view, QRect& cells) {
  cells = QRect();
  if (!(cellSize > 0.0) || columns <= 0 || rows <= 0 || !RectangleValid2(view)) return false;
  int c1, c2, r1, r2;
  if (!CellSpan(view.Left - origin.X, view.Right - origin.X, cellSize, columns, c1, c2) ||
      !CellSpan(origin.Y - view.Top, origin.Y - view.Bottom, cellSize, rows, r1, r2))
    return false;
  cells.setCoords(c1, r1, c2, r2);
  return true;
}

bool AdjustRect(const TPoint2D& origin, double cellSize, int columns, int rows, TRect2D& r) {
  QRect cells;
  if (!RectInfo(origin, cellSize, columns, rows, r, cells)) return false;
  r = TRect2D{origin.X + cells.left() * cellSize, origin.Y - cells.top() * cellSize,
              origin.X + (cells.right() + 1.0) * cellSize, origin.Y - (cells.bottom() + 1.0) * cellSize};
  return true;
}
