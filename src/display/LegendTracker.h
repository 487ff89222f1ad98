#pragma once
// The mouse rules of the legend, apart from any widget: a press chooses what
// a drag does (move, resize from the bottom-right corner, or nothing while
// the control key is held), and each move answers the legend's new place.
#include <QPoint>
#include <QRect>
#include <QSize>

enum TLegendDragMode : int { ldmNone = 0, ldmMoving = 1, ldmResizing = 2, ldmControlPress = 4 };

class TLegendTracker {
public:
  static constexpr int MinSide = 20;
  // Presses this close to the right and bottom edges resize.
  static constexpr int ResizeGrip = 16;
  // The resize cursor shows this close to them.
  static constexpr int CursorGrip = 15;

  // P in the legend's own coordinates.
  void Press(const QPoint& p, bool controlHeld, const QSize& size);
  // The legend's geometry in its parent after the mouse moved to P (in the
  // legend's coordinates before the move). Unchanged unless dragging.
  QRect Move(const QPoint& p, const QRect& geometry) const;
  void Release() { FMode = ldmNone; }
  TLegendDragMode Mode() const { return FMode; }

  static bool OverResizeCorner(const QPoint& p, const QSize& size);
  // Width and height at least MinSide.
  static QSize Bounded(const QSize& size);

private:
  TLegendDragMode FMode = ldmNone;
  QPoint FPressPoint;
  QSize FCornerDistance;
};
