#pragma once
// The rubber drawing of a mouse tool in progress. Widgets have no xor
// drawing, so the control paints this over the map on every paint instead.
#include <QColor>
#include <QPainter>
#include <QPolygon>

enum class TRubberKind { None, Line, Rectangle, Circle, Polyline };

struct TRubberShape {
  TRubberKind Kind = TRubberKind::None;
  // Line: its two ends; Rectangle: two opposite corners; Circle: the
  // centre; Polyline: its vertices.
  QPolygon Points;
  int Radius = 0;
  Qt::PenStyle Style = Qt::SolidLine;
  QColor Colour = Qt::black;
};

// Navigation tools draw in this blue, measuring and selection tools in black.
inline const QColor NavigationRubberColour(0, 150, 225);
inline const QColor ShapeRubberColour(0, 0, 0);

// Draws the outline only, with a one-pixel pen and no fill.
void PaintRubber(QPainter& canvas, const TRubberShape& shape);
