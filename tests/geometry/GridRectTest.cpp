/*
 * Tests RectInfo, which finds the cells of a 5 x 4 grid that a view rectangle covers, and
 * AdjustRect, which widens a rectangle outward to whole cells. Row numbers grow downward from y
 * 200.
 */
#include <gtest/gtest.h>

#include "geometry/GridRect.h"

namespace {
// 5 columns x 4 rows of 10-unit cells, top-left at (100, 200).
const TPoint2D Origin{100, 200};
}  // namespace

TEST(GridRect, CellsInView) {
  struct Case {
    TRect2D view;
    bool hit;
    QRect cells;
  };
  // An edge lying exactly on a cell border stays out of the next cell. A view of x 110..130 covers
  // columns 1 and 2 only, and a view starting at x 150 misses the grid.
  const Case cases[] = {
      {Rectangle2(112, 188, 131, 171), true, QRect(QPoint(1, 1), QPoint(3, 2))},
      {Rectangle2(110, 190, 130, 170), true, QRect(QPoint(1, 1), QPoint(2, 2))},  // on cell edges
      {Rectangle2(0, 500, 1000, 0), true, QRect(QPoint(0, 0), QPoint(4, 3))},     // clipped
      {Rectangle2(145, 165, 145, 165), true, QRect(QPoint(4, 3), QPoint(4, 3))},  // a point
      {Rectangle2(150, 190, 170, 170), false, QRect()},                           // right of grid
      {Rectangle2(110, 230, 130, 201), false, QRect()},                           // above grid
      {EmptyRect2D, false, QRect()},
  };
  for (const Case& c : cases) {
    // Preset to a non-empty value, so each miss must reset it to an empty QRect.
    QRect cells(1, 1, 1, 1);
    EXPECT_EQ(RectInfo(Origin, 10, 5, 4, c.view, cells), c.hit) << c.view.Left;
    EXPECT_EQ(cells, c.cells) << c.view.Left;
  }
  QRect cells;
  // A cell size of zero, or zero columns, leaves no grid to hit.
  EXPECT_FALSE(RectInfo(Origin, 0, 5, 4, Rectangle2(0, 500, 1000, 0), cells));
  EXPECT_FALSE(RectInfo(Origin, 10, 0, 4, Rectangle2(0, 500, 1000, 0), cells));
}

TEST(GridRect, AdjustRectSnapsToWholeCells) {
  TRect2D r = Rectangle2(112, 188, 131, 171);
  // Each edge moves outward to a cell border: 112 to 110, 131 to 140, 188 to 190 and 171 to 170.
  ASSERT_TRUE(AdjustRect(Origin, 10, 5, 4, r));
  EXPECT_DOUBLE_EQ(r.Left, 110);
  EXPECT_DOUBLE_EQ(r.Top, 190);
  EXPECT_DOUBLE_EQ(r.Right, 140);
  EXPECT_DOUBLE_EQ(r.Bottom, 170);

  TRect2D outside = Rectangle2(0, 10, 10, 0);
  EXPECT_FALSE(AdjustRect(Origin, 10, 5, 4, outside));
  EXPECT_DOUBLE_EQ(outside.Right, 10);
}
