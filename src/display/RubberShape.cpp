#include "display/RubberShape.h"

#include <QPen>

#include <algorithm>
#include <cstdlib>

void PaintRubber(QPainter& canvas, const TRubberShape& shape) {
  if (shape.Kind == TRubberKind::None || shape.Points.isEmpty()) return;
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setPen(QPen(shape.Colour, 0, shape.Style));
  canvas.setBrush(Qt::NoBrush);
  const QPolygon& P = shape.Points;
  switch (shape.Kind) {
    case TRubberKind::Line:
      canvas.drawLine(P.first(), P.last());
      break;
    case TRubberKind::Rectangle: {
      // A stroked QRect covers one pixel more than its size: give it the
      // distances so that its edges pass through both corners.
      const QPoint A = P.first(), B = P.last();
      canvas.drawRect(std::min(A.x(), B.x()), std::min(A.y(), B.y()), std::abs(B.x() - A.x()), std::abs(B.y() - A.y()));
      break;
    }
    case TRubberKind::Circle:
      canvas.drawEllipse(P.first(), shape.Radius, shape.Radius);
      break;
    case TRubberKind::Polyline:
      canvas.drawPolyline(P);
      break;
    case TRubberKind::None:
      break;
  }
  canvas.restore();
}
