#pragma once
// What the mouse and wheel tools ask of the map control. The control
// implements it; the tools hold no widget, so they run headless.
#include <QPoint>
#include <QPolygon>

#include <string>

#include "display/MouseOperators.h"

class TdgtViewPort;

enum class TSelectionShapeKind { Rectangle, Circle, Polygon };

// A selection shape in device coordinates, as the selection outline builds
// it: a rectangle by two corners, a circle by its centre and a point on its
// edge, a polygon by its vertices.
struct TSelectionShape {
  TSelectionShapeKind Kind;
  QPolygon Points;
};

class TMapControlCommands {
public:
  virtual ~TMapControlCommands() = default;

  // The control's viewport: measuring texts, and the buffer flip a pan
  // starts with.
  virtual TdgtViewPort& Viewport() = 0;

  // The navigation commands; each tells the overview, rulers and scale
  // panel. ZoomIn and ZoomOut repaint the view themselves, Pan does not.
  virtual void ZoomIn(const QPoint& p1, const QPoint& p2) = 0;
  virtual void ZoomOut(const QPoint& p) = 0;
  virtual void Pan(const QPoint& p1, const QPoint& p2) = 0;
  // Repaints the map and then the legend when it is visible.
  virtual void RefreshView() = 0;

  // The shared hint box, placed beside the given device point.
  virtual void ShowHint(const std::string& text, const QPoint& near) = 0;
  virtual void HideHint() = 0;

  // Whether a selection outline exists that a new shape may combine with.
  virtual bool HasSelectionOutline() const = 0;
  // A shape that counts: it replaces the outline or combines with it, the
  // outline is shown, and the layers select what lies inside shortly after.
  virtual void SelectInside(const TSelectionShape& shape, TCombinationMode mode) = 0;

  // The rubber drawing or the pan offset changed: the window needs a paint.
  virtual void Invalidate() = 0;
};
