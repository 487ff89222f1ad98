#include <gtest/gtest.h>

#include "geometry/DeviceGeometry.h"

TEST(DeviceGeometry, DragSizes) {
  EXPECT_FALSE(CheckRectSize(QPoint(10, 10), QPoint(12, 40)));
  EXPECT_TRUE(CheckRectSize(QPoint(10, 10), QPoint(7, 13)));
  EXPECT_FALSE(CheckCircleSize(QPoint(10, 10), QPoint(12, 12)));  // radius 2.83
  EXPECT_TRUE(CheckCircleSize(QPoint(10, 10), QPoint(10, 13)));
}

TEST(DeviceGeometry, RectangleUnionStartsEmpty) {
  QRect r;
  Encompass4(r, QPoint(5, 7));
  EXPECT_EQ(r, QRect(5, 7, 1, 1));
  EXPECT_FALSE(CheckRect(r));  // a single pixel spans no area
  Encompass4(r, QPoint(-2, 9));
  Encompass4(r, QPoint(3, 1));
  EXPECT_EQ(r, QRect(QPoint(-2, 1), QPoint(5, 9)));
  EXPECT_TRUE(CheckRect(r));
  EXPECT_FALSE(CheckRect(QRect()));

  QPoint d;
  PointSubtract(QPoint(5, 1), QPoint(2, 3), d);
  EXPECT_EQ(d, QPoint(3, -2));
}

TEST(DeviceGeometry, RectanglesCross) {
  const QRect a(QPoint(0, 0), QPoint(9, 9));
  EXPECT_TRUE(IsRectCross2(a, QRect(QPoint(9, 9), QPoint(20, 20))));  // one shared pixel
  EXPECT_FALSE(IsRectCross2(a, QRect(QPoint(10, 0), QPoint(20, 9))));
  EXPECT_FALSE(IsRectCross2(a, QRect()));
}
