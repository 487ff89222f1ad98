/*
 * Flattens the control points into one polyline, evaluating each span at evenly spaced parameters
 * from its Bernstein form, then strokes it with a single round-capped aliased pen and draws the
 * requested handles on top. PiecesPerSpan picks one piece count shared by all spans, so the whole
 * curve holds 1 + spans × pieces points.
 */
#include "drawing/BezierCurve.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/WinColor.h"

namespace {

// Point at parameter t of the span of n + 1 control points (n = 1 to 3).
QPointF SpanPoint(const QPoint* c, int n, double t) {
  const double u = 1.0 - t;
  switch (n) {
    case 1:
      return u * QPointF(c[0]) + t * QPointF(c[1]);
    case 2:
      return u * u * QPointF(c[0]) + 2 * u * t * QPointF(c[1]) + t * t * QPointF(c[2]);
    default:
      return u * u * u * QPointF(c[0]) + 3 * u * u * t * QPointF(c[1]) + 3 * u * t * t * QPointF(c[2]) +
             t * t * t * QPointF(c[3]);
  }
}

int PiecesPerSpan(const TBezierOptions& options, int spans) {
  // A step that is NaN, infinite, zero or negative falls back to 0.1, which gives 10 pieces.
  const double step = std::isfinite(options.Step) && options.Step > 0.0f ? options.Step : 0.1;
  const int wanted = int(std::min(std::ceil(1.0 / step), 1e6));
  // Divided in unsigned: a limit above INT_MAX means no limit, not a negative one.
  const uint32_t cap = std::max<uint32_t>(options.MaxSegments, 1) / uint32_t(spans);
  // The count is at least 1 and at most what the step asks for; e.g. MaxSegments 12 over 2 spans
  // gives cap 6, so 6 pieces per span even when the step wants 10.
  return int(std::clamp<uint32_t>(cap, 1, uint32_t(wanted)));
}

void DrawHandle(QPainter& p, const QPoint& at, const QColor& color) {
  p.fillRect(at.x() - BezierHandleSize / 2, at.y() - BezierHandleSize / 2, BezierHandleSize, BezierHandleSize, color);
}

}  // namespace

void Bezier(QPainter* painter, int count, const QPoint* points, const TBezierOptions& options, int marked) {
  if (!painter || !painter->isActive() || !points || count < 2) return;
  // Spans are ceil((count - 1) / 3); e.g. 5 points give 2 spans: a cubic over points 0-3 and a
  // straight one over 3-4.
  const int spans = (count - 1 + 2) / 3;
  const int pieces = PiecesPerSpan(options, spans);
  // Only the storage is reused between calls; clear() empties it before each curve.
  static std::vector<QPointF> curve;  // kept between calls: curves redraw while dragged
  curve.clear();
  curve.push_back(QPointF(points[0]));
  for (int first = 0; first < count - 1; first += 3) {
    const int n = std::min(3, count - 1 - first);
    // k starts at 1 because t = 0 is the span's first point, already pushed as the end of the
    // previous span or as points[0].
    for (int k = 1; k <= pieces; ++k) curve.push_back(SpanPoint(points + first, n, double(k) / pieces));
  }
  painter->setRenderHint(QPainter::Antialiasing, false);
  // The pen width is kept between 1 and 255 whatever the options hold.
  QPen pen(ColorFromWin(options.CurveColor), std::clamp<uint32_t>(options.PenWidth, 1, 255));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter->setPen(pen);
  painter->drawPolyline(curve.data(), int(curve.size()));
  const QColor handle = ColorFromWin(options.HandleColor);
  if (options.Flags & BezierMarkAll)
    for (int i = 0; i < count; ++i) DrawHandle(*painter, points[i], handle);
  // The marked handle is drawn even when BezierMarkAll has drawn every handle already.
  if (marked >= 0 && marked < count) DrawHandle(*painter, points[marked], handle);
}
