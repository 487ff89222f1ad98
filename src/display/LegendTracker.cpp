#include "display/LegendTracker.h"

#include <algorithm>

void TLegendTracker::Press(const QPoint& P, bool ControlHeld, const QSize& Size) {
  const QSize ToCorner(Size.width() - P.x(), Size.height() - P.y());
  if (ControlHeld) {
    FMode = ldmControlPress;
  } else if (ToCorner.width() <= ResizeGrip && ToCorner.height() <= ResizeGrip) {
    FMode = ldmResizing;
    FCornerDistance = ToCorner;
  } else {
    FMode = ldmMoving;
    FPressPoint = P;
  }
}

QRect TLegendTracker::Move(const QPoint& P, const QRect& Geometry) const {
  switch (FMode) {
    case ldmMoving:
      return Geometry.translated(P - FPressPoint);
    case ldmResizing:
      return QRect(Geometry.topLeft(),
                   Bounded(QSize(P.x() + FCornerDistance.width(), P.y() + FCornerDistance.height())));
    default:
      return Geometry;
  }
}

bool TLegendTracker::OverResizeCorner(const QPoint& P, const QSize& Size) {
  return Size.width() - P.x() <= CursorGrip && Size.height() - P.y() <= CursorGrip;
}

QSize TLegendTracker::Bounded(const QSize& Size) {
  return QSize(std::max(MinSide, Size.width()), std::max(MinSide, Size.height()));
}
