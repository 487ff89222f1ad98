#include "display/RubberShape.h"

#include <QPen>

#include <algorithm>
#include <cstdlib>

void PaintRubber(QPainter& Canvas, const TRubberShape& Shape) {
  if (Shape.Kind == TRubberKind::None || Shape.Points.isEmpty()) return;
  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  Canvas.setPen(QPen(Shape.Colour, 0, Shape.Style));
  Canvas.setBrush(Qt::NoBrush);
  const QPolygon& P = Shape.Points;
  switch (Shape.Kind) {
    case TRubberKind::Line:
      Canvas.drawLine(P.first(), P.last());
      break;
    case TRubberKind::Rectangle: {
      // A stroked QRect covers one pixel more than its size: give it the
      // distances so that its edges pass through both corners.
      const QPoint A = P.first(), B = P.last();
      Canvas.drawRect(std::min(A.x(), B.x()), std::min(A.y(), B.y()), std::abs(B.x() - A.x()), std::abs(B.y() - A.y()));
      break;
    }
    case TRubberKind::Circle:
      Canvas.drawEllipse(P.first(), Shape.Radius, Shape.Radius);
      break;
    case TRubberKind::Polyline:
      Canvas.drawPolyline(P);
      break;
    case TRubberKind::None:
      break;
  }
  Canvas.restore();
}
