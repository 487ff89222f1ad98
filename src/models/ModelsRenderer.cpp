#include "models/ModelsRenderer.h"

#include <QPainter>

#include "display/HostView.h"
#include "display/ViewPortUnit.h"

namespace {

std::vector<TOverlayPoint> DevicePoints(const TdgtViewPort& viewport, const std::vector<TPoint2D>& world) {
  std::vector<TOverlayPoint> Points;
  Points.reserve(world.size());
  for (const TPoint2D& P : world) {
    const QPoint D = viewport.WorldToDevice(P);
    Points.push_back({D.x(), D.y()});
  }
  return Points;
}

void Replay(THostView& view, const TdgtViewPort& viewport, const TRecordedViewCall& call) {
  const std::vector<TOverlayPoint> Points = DevicePoints(viewport, call.Points);
  const auto Count = static_cast<int32_t>(Points.size());
  switch (call.Kind) {
    case TRecordedViewCall::Pen:
      return view.SetPen(call.Colour, call.Value);
    case TRecordedViewCall::Brush:
      return view.SetBrush(call.Colour, call.Value);
    case TRecordedViewCall::Polyline:
      return view.Polyline(Points.data(), Count);
    case TRecordedViewCall::Polygon:
      return view.Polygon(Points.data(), Count);
    case TRecordedViewCall::Ellipse:
      return view.Ellipse(Points[0].X, Points[0].Y, Points[1].X, Points[1].Y);
    case TRecordedViewCall::TextOut:
      return view.TextOut(Points[0].X, Points[0].Y, call.Text.c_str(), call.HasFont ? &call.Font : nullptr);
  }
}

}  // namespace

void TRecordingView::WorldToDevice(const TPoint2D* world, TOverlayPoint* device) {
  if (!world || !device) return;
  const QPoint P = FViewport.WorldToDevice(*world);
  *device = {P.x(), P.y()};
}

void TRecordingView::DeviceToWorld(const TOverlayPoint* device, TPoint2D* world) {
  if (!world || !device) return;
  *world = FViewport.DeviceToWorld(device->X, device->Y);
}

double TRecordingView::WorldPerPixel() { return FViewport.WorldOf(1); }

TRecordedViewCall& TRecordingView::Add(TRecordedViewCall::TKind kind) {
  TRecordedViewCall& Call = FCalls.emplace_back();
  Call.Kind = kind;
  return Call;
}

void TRecordingView::AddPoints(TRecordedViewCall& call, const TOverlayPoint* points, int32_t count) const {
  if (!points) return;
  for (int32_t i = 0; i < count; ++i) call.Points.push_back(FViewport.DeviceToWorld(points[i].X, points[i].Y));
}

void TRecordingView::SetPen(uint32_t color, int32_t width) {
  TRecordedViewCall& Call = Add(TRecordedViewCall::Pen);
  Call.Colour = color;
  Call.Value = width;
}

void TRecordingView::SetBrush(uint32_t color, int32_t filled) {
  TRecordedViewCall& Call = Add(TRecordedViewCall::Brush);
  Call.Colour = color;
  Call.Value = filled;
}

void TRecordingView::Polyline(const TOverlayPoint* points, int32_t count) {
  AddPoints(Add(TRecordedViewCall::Polyline), points, count);
}

void TRecordingView::Polygon(const TOverlayPoint* points, int32_t count) {
  AddPoints(Add(TRecordedViewCall::Polygon), points, count);
}

void TRecordingView::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const TOverlayPoint Corners[2] = {{left, top}, {right, bottom}};
  AddPoints(Add(TRecordedViewCall::Ellipse), Corners, 2);
}

void TRecordingView::TextOut(int32_t x, int32_t y, const char* text, const TOverlayFontRec* font) {
  if (!text || !*text) return;
  TRecordedViewCall& Call = Add(TRecordedViewCall::TextOut);
  const TOverlayPoint Corner{x, y};
  AddPoints(Call, &Corner, 1);
  Call.Text = text;
  Call.HasFont = font != nullptr;
  if (font) Call.Font = *font;
}

void TModelsRenderer::Render(TdgtViewPort& viewport) {
  if (FCalls.empty() || viewport.DrawBuffer().isNull()) return;
  QPainter Painter(&viewport.DrawBuffer());
  THostView View(viewport, Painter);
  for (const TRecordedViewCall& Call : FCalls) Replay(View, viewport, Call);
}
