#pragma once
// The map control's navigation, measuring and selection-by-shape tools
// (operator classes 3 and 4), driven by the control's mouse events. They
// keep the drag state, the rubber drawing and the pan offset, and act
// through the control's commands.
//
// Operators of classes 0 to 2 are not handled here: the control broadcasts
// class 0 to the layers and gives classes 1 and 2 to the entity designer.
// The mouse handlers answer false for them.
#include <QPainter>
#include <QPoint>
#include <QPolygon>

#include <string>

#include "display/MapControlCommands.h"
#include "display/MouseOperators.h"
#include "display/RubberShape.h"

class TMapControlTools {
public:
  // A zoom window narrower than this (horizontally) is taken as a slip.
  static constexpr int MinZoomWindowWidth = 10;

  explicit TMapControlTools(TMapControlCommands& commands) : FCommands(commands) {}

  TMouseOperator Operator() const { return FOperator; }
  // A change abandons the drawing in progress.
  void SetOperator(TMouseOperator value);
  // Whether the current operator's mouse belongs to these tools.
  bool HandlesOperator() const;

  // Each answers whether the event was for these tools. Only the left button
  // acts; the others do nothing for these operators.
  bool MouseDown(Qt::MouseButton button, const QPoint& p);
  bool MouseMove(const QPoint& p);
  bool MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers keys, const QPoint& p);
  // A double click comes in place of the second press: it ends a polyline
  // tool and is a press for every other tool.
  bool DoubleClick(Qt::MouseButton button, Qt::KeyboardModifiers keys, const QPoint& p);

  // Abandons the drawing in progress (lost capture, Escape, new operator).
  void Cancel();

  // A left-button drag is running.
  bool Dragging() const { return FDragging; }
  // While panning, how far the map picture follows the mouse; the control
  // paints the display buffer shifted by it.
  QPoint PanOffset() const { return FPanOffset; }
  const TRubberShape& Rubber() const { return FRubber; }
  // Draws the rubber over the map; called at the end of the control's paint.
  void PaintRubber(QPainter& canvas) const { ::PaintRubber(canvas, FRubber); }
  // Vertices clicked so far by the polyline tools, or drawn free-hand.
  const QPolygon& Vertices() const { return FVertices; }

private:
  void StartDrag(const QPoint& p);
  void Drag(const QPoint& p);
  void EndDrag(Qt::KeyboardModifiers keys, const QPoint& p);
  void AddVertex(const QPoint& p);
  void FollowVertices(const QPoint& p);
  void EndVertices(Qt::KeyboardModifiers keys);
  void SetRubber(TRubberKind kind, QPolygon points, Qt::PenStyle style, const QColor& colour, int radius = 0);
  void ShowHint(const std::string& text, const QPoint& near);
  void HideHint();
  void Select(TSelectionShapeKind kind, const QPolygon& points, Qt::KeyboardModifiers keys);
  // Clears the drag state and rubber and asks for a paint.
  void Reset();

  TMapControlCommands& FCommands;
  TMouseOperator FOperator = mpNone;
  bool FDragging = false;
  QPoint FDown;
  QPoint FPanOffset;
  QPolygon FVertices;
  TRubberShape FRubber;
  bool FHintShown = false;
};
