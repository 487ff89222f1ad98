#include "drawing/DrawingPrimitives.h"

#include "drawing/RenderContext.h"

void GetdgtDCOptions(TdgtDCOptions& Options) { Options = CurrentRenderContext().Options(); }

void SetdgtDCOptions(const TdgtDCOptions& Options) { CurrentRenderContext().SetOptions(Options); }

void dgtMoveTo(int x, int y) { CurrentRenderContext().MoveTo(x, y); }

void dgtLineTo(int x, int y) { CurrentRenderContext().LineTo(x, y); }

void dgtLine(int x1, int y1, int x2, int y2) { CurrentRenderContext().Line(x1, y1, x2, y2); }

void dgtRectangle1(int x1, int y1, int x2, int y2) { CurrentRenderContext().Rectangle1(x1, y1, x2, y2); }

void dgtRectangle2(const QPoint& Corner1, const QPoint& Corner2) {
  CurrentRenderContext().Rectangle2(Corner1, Corner2);
}

void dgtEllipse1(int x1, int y1, int x2, int y2) { CurrentRenderContext().Ellipse1(x1, y1, x2, y2); }

void dgtTextOut(int x, int y, std::string_view Text) { CurrentRenderContext().TextOut(x, y, Text); }

void dgtPolyLine(const QPoint* Points, int Count) { CurrentRenderContext().PolyLine(Points, Count); }

void dgtPolygon(const QPoint* Points, int Count) { CurrentRenderContext().Polygon(Points, Count); }

void dgtMultiPoints(const QPoint* Points, int Count) { CurrentRenderContext().MultiPoints(Points, Count); }

void dgtPolyPolyline(const QPoint* Points, const int* Counts, int PartCount) {
  CurrentRenderContext().PolyPolyline(Points, Counts, PartCount);
}

void dgtPolyPolygon(const QPoint* Points, const int* Counts, int PartCount) {
  CurrentRenderContext().PolyPolygon(Points, Counts, PartCount);
}

void dgtPolyPolygonAndLine(const QPoint* Points, const int* Counts, const uint8_t* Closed, int PartCount) {
  CurrentRenderContext().PolyPolygonAndLine(Points, Counts, Closed, PartCount);
}
