/*
 * Press records what the drag will do and the point it needs, Move turns each later pointer
 * position into the legend's new geometry from that record, and Release ends the drag;
 * OverResizeCorner and Bounded are static helpers that need no drag state.
 */
#include "display/LegendTracker.h"

#include <algorithm>

void TLegendTracker::Press(const QPoint& p, bool controlHeld, const QSize& size) {
  // Distance from P to the bottom-right corner: a 100x50 legend pressed at (90,40) gives (10,10),
  // within ResizeGrip, so that press resizes.
  const QSize ToCorner(size.width() - p.x(), size.height() - p.y());
  if (controlHeld) {
    FMode = ldmControlPress;
  } else if (ToCorner.width() <= ResizeGrip && ToCorner.height() <= ResizeGrip) {
    FMode = ldmResizing;
    FCornerDistance = ToCorner;
  } else {
    FMode = ldmMoving;
    FPressPoint = p;
  }
}

QRect TLegendTracker::Move(const QPoint& p, const QRect& geometry) const {
  switch (FMode) {
    case ldmMoving:
      return geometry.translated(p - FPressPoint);
    case ldmResizing:
      return QRect(geometry.topLeft(),
                   Bounded(QSize(p.x() + FCornerDistance.width(), p.y() + FCornerDistance.height())));
    default:
      return geometry;
  }
}

bool TLegendTracker::OverResizeCorner(const QPoint& p, const QSize& size) {
  return size.width() - p.x() <= CursorGrip && size.height() - p.y() <= CursorGrip;
}

QSize TLegendTracker::Bounded(const QSize& size) {
  return QSize(std::max(MinSide, size.width()), std::max(MinSide, size.height()));
}
