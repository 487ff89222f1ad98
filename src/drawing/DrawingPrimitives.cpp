/*
 * Each primitive forwards its arguments unchanged to the calling thread's current render context,
 * which holds the options, current position and painter; these functions keep no state of their
 * own.
 */
#include "drawing/DrawingPrimitives.h"

#include "drawing/RenderContext.h"

// The whole options record is copied out, so a caller can change some fields and pass it back
// through SetdgtDCOptions.
void GetdgtDCOptions(TdgtDCOptions& options) { options = CurrentRenderContext().Options(); }

void SetdgtDCOptions(const TdgtDCOptions& options) { CurrentRenderContext().SetOptions(options); }

// Only the context's current position changes here, and dgtLineTo then starts from it.
void dgtMoveTo(int x, int y) { CurrentRenderContext().MoveTo(x, y); }

void dgtLineTo(int x, int y) { CurrentRenderContext().LineTo(x, y); }

void dgtLine(int x1, int y1, int x2, int y2) { CurrentRenderContext().Line(x1, y1, x2, y2); }

void dgtRectangle1(int x1, int y1, int x2, int y2) { CurrentRenderContext().Rectangle1(x1, y1, x2, y2); }

void dgtRectangle2(const QPoint& corner1, const QPoint& corner2) {
  CurrentRenderContext().Rectangle2(corner1, corner2);
}

void dgtEllipse1(int x1, int y1, int x2, int y2) { CurrentRenderContext().Ellipse1(x1, y1, x2, y2); }

void dgtTextOut(int x, int y, std::string_view text) { CurrentRenderContext().TextOut(x, y, text); }

void dgtPolyLine(const QPoint* points, int count) { CurrentRenderContext().PolyLine(points, count); }

void dgtPolygon(const QPoint* points, int count) { CurrentRenderContext().Polygon(points, count); }

void dgtMultiPoints(const QPoint* points, int count) { CurrentRenderContext().MultiPoints(points, count); }

void dgtPolyPolyline(const QPoint* points, const int* counts, int partCount) {
  CurrentRenderContext().PolyPolyline(points, counts, partCount);
}

void dgtPolyPolygon(const QPoint* points, const int* counts, int partCount) {
  CurrentRenderContext().PolyPolygon(points, counts, partCount);
}

// Closed holds one flag per part, PartCount entries, in the same order as Counts.
void dgtPolyPolygonAndLine(const QPoint* points, const int* counts, const uint8_t* closed, int partCount) {
  CurrentRenderContext().PolyPolygonAndLine(points, counts, closed, partCount);
}
