/*
 * Checks TLegendTracker: a press picks the drag mode from its point in the legend and the Control
 * key, Move maps the mouse to new legend geometry from the geometry passed in, and Release ends
 * the drag.
 */
#include <gtest/gtest.h>

#include "display/LegendTracker.h"

namespace {

const QSize Size(160, 240);
const QRect Geometry(QPoint(100, 50), Size);

TEST(LegendTrackerTest, ThePressChoosesTheDrag) {
  struct TCase {
    QPoint Press;
    bool Control;
    TLegendDragMode Mode;
  };
  // Without Control, a press within the last 16 pixels of both axes resizes: (144, 224) is (160 -
  // 16, 240 - 16), while 143 or 223 moves.
  const TCase Cases[] = {
      {{150, 230}, false, ldmResizing}, {{144, 224}, false, ldmResizing},  // 16 pixels from both edges
      {{143, 230}, false, ldmMoving},   {{150, 223}, false, ldmMoving},
      {{10, 10}, false, ldmMoving},     {{150, 230}, true, ldmControlPress},
  };
  for (const TCase& Case : Cases) {
    TLegendTracker Tracker;
    Tracker.Press(Case.Press, Case.Control, Size);
    EXPECT_EQ(Tracker.Mode(), Case.Mode) << Case.Press.x() << "," << Case.Press.y();
    Tracker.Release();
    EXPECT_EQ(Tracker.Mode(), ldmNone);
  }
}

TEST(LegendTrackerTest, MovingKeepsThePressPointUnderTheMouse) {
  TLegendTracker Tracker;
  Tracker.Press({10, 10}, false, Size);
  // The press offset is kept: (15, 30) - (10, 10) = (5, 20) moves the origin (100, 50) to (105,
  // 70).
  EXPECT_EQ(Tracker.Move({15, 30}, Geometry), QRect(QPoint(105, 70), Size));
  EXPECT_EQ(Tracker.Move({-40, 0}, Geometry), QRect(QPoint(50, 40), Size));
}

TEST(LegendTrackerTest, ResizingFollowsTheCornerAndStopsAtTwentyPixels) {
  TLegendTracker Tracker;
  Tracker.Press({155, 235}, false, Size);
  // The press is 5 pixels short of the corner, so the size is the mouse plus 5: (195, 45) gives
  // 200 x 50, and (2, 3) stops at 20 x 20.
  EXPECT_EQ(Tracker.Move({195, 45}, Geometry), QRect(QPoint(100, 50), QSize(200, 50)));
  EXPECT_EQ(Tracker.Move({2, 3}, Geometry), QRect(QPoint(100, 50), QSize(20, 20)));
  EXPECT_EQ(Tracker.Move({-50, 100}, Geometry).size(), QSize(20, 105));
}

TEST(LegendTrackerTest, WithoutADragTheLegendStays) {
  TLegendTracker Tracker;
  EXPECT_EQ(Tracker.Move({30, 30}, Geometry), Geometry);
  Tracker.Press({30, 30}, true, Size);
  EXPECT_EQ(Tracker.Move({60, 90}, Geometry), Geometry);
}

TEST(LegendTrackerTest, TheResizeCursorShowsNearTheCorner) {
  EXPECT_TRUE(TLegendTracker::OverResizeCorner({145, 225}, Size));
  EXPECT_FALSE(TLegendTracker::OverResizeCorner({144, 225}, Size));
  EXPECT_FALSE(TLegendTracker::OverResizeCorner({145, 224}, Size));
}

}  // namespace
