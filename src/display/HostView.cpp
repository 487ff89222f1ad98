/*
 * Carries out the host's drawing calls on top of one viewport and one painter. Coordinate calls go
 * to the viewport, and pen, brush and shape calls go to the painter. Point lists are first copied
 * into a QPolygon.
 */
#include "display/HostView.h"

#include <QFontMetrics>
#include <QPolygon>

#include "core/FontRecord.h"
#include "core/WinColor.h"
#include "display/ViewPortUnit.h"

namespace {

// Hosts pass counts and pointers of their own: nothing is read for a missing
// list or a count below one.
QPolygon PolygonOf(const TOverlayPoint* points, int32_t count) {
  QPolygon polygon;
  if (!points || count < 1) return polygon;
  polygon.reserve(count);
  for (int32_t i = 0; i < count; ++i) polygon.append(QPoint(points[i].X, points[i].Y));
  return polygon;
}

}  // namespace

THostView::THostView(TdgtViewPort& viewport, QPainter& painter) : FViewport(viewport), FPainter(painter) {}

void THostView::WorldToDevice(const TPoint2D* world, TOverlayPoint* device) {
  // With either pointer null, nothing is converted and nothing is written.
  if (!world || !device) return;
  const QPoint p = FViewport.WorldToDevice(*world);
  *device = {p.x(), p.y()};
}

void THostView::DeviceToWorld(const TOverlayPoint* device, TPoint2D* world) {
  if (!world || !device) return;
  *world = FViewport.DeviceToWorld(device->X, device->Y);
}

double THostView::WorldPerPixel() { return FViewport.WorldOf(1); }

void THostView::SetPen(uint32_t color, int32_t width) {
  // A width of zero or less sets no pen, so shapes drawn after it have no outline.
  if (width <= 0) {
    FPainter.setPen(Qt::NoPen);
    return;
  }
  FPainter.setPen(QPen(ColorFromWin(color), width));
}

void THostView::SetBrush(uint32_t color, int32_t filled) {
  FPainter.setBrush(filled ? QBrush(ColorFromWin(color)) : QBrush(Qt::NoBrush));
}

void THostView::Polyline(const TOverlayPoint* points, int32_t count) {
  const QPolygon polygon = PolygonOf(points, count);
  // A polyline needs at least two points and a polygon three. Shorter or missing lists draw
  // nothing.
  if (polygon.size() > 1) FPainter.drawPolyline(polygon);
}

void THostView::Polygon(const TOverlayPoint* points, int32_t count) {
  const QPolygon polygon = PolygonOf(points, count);
  if (polygon.size() > 2) FPainter.drawPolygon(polygon);
}

void THostView::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Normalising lets the corners arrive in either order and still draw the same ellipse.
  FPainter.drawEllipse(QRect(QPoint(left, top), QPoint(right, bottom)).normalized());
}

void THostView::TextOut(int32_t x, int32_t y, const char* text, const TOverlayFontRec* font) {
  if (!text || !*text) return;
  // The pen is saved because a font record replaces it with the font's colour. It is put back
  // after the text.
  const QPen pen = FPainter.pen();
  if (font) {
    FPainter.setFont(FontFromRecord(*font));
    FPainter.setPen(ColorFromWin(font->Color));
  }
  const QFontMetrics metrics(FPainter.font());
  // Y is the top of the text, and drawText wants the baseline. For example, y = 10 with an ascent
  // of 12 draws on baseline 22.
  FPainter.drawText(QPoint(x, y + metrics.ascent()), QString::fromUtf8(text));
  FPainter.setPen(pen);
}
