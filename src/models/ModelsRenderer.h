#pragma once
// How the models layer draws. The host's models draw themselves through a
// view, and only through it: the renderer has each shown model draw into a
// recording view when it is made, with the display settings of that moment,
// and plays the recording back when it draws. Neither the layer, the group
// nor the host's models are read then; a model deleted or moved since draws
// as it was.
//
// The recording answers the host's conversions as the layer's viewport does
// and keeps the world points of what the host draws: a render of the same
// view (as the map view's renders are) draws the same pixels, and another
// view puts each shape at its world place.
#include <zevAveveve.h>

#include <string>
#include <vector>

#include "display/LayerRenderer.h"
#include "geometry/Geometry2D.h"

class TdgtViewPort;

// One call of a host into a view.
struct TRecordedViewCall {
  enum TKind : uint8_t { Pen, Brush, Polyline, Polygon, Ellipse, TextOut };
  TKind Kind = Pen;
  // Pen: colour and width; brush: colour and filled.
  uint32_t Colour = 0;
  int32_t Value = 0;
  // World points; an ellipse's two corners; a text's top left corner.
  std::vector<TPoint2D> Points;
  std::string Text;
  bool HasFont = false;
  TOverlayFontRec Font{};
};

// A view that records what a host draws, converting as Viewport does.
class TRecordingView final : public TZevView {
public:
  explicit TRecordingView(const TdgtViewPort& viewport) : FViewport(viewport) {}

  void WorldToDevice(const TPoint2D* world, TOverlayPoint* device) override;
  void DeviceToWorld(const TOverlayPoint* device, TPoint2D* world) override;
  double WorldPerPixel() override;
  void SetPen(uint32_t color, int32_t width) override;
  void SetBrush(uint32_t color, int32_t filled) override;
  void Polyline(const TOverlayPoint* points, int32_t count) override;
  void Polygon(const TOverlayPoint* points, int32_t count) override;
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void TextOut(int32_t x, int32_t y, const char* text, const TOverlayFontRec* font) override;

  std::vector<TRecordedViewCall> TakeCalls() { return std::move(FCalls); }

private:
  TRecordedViewCall& Add(TRecordedViewCall::TKind kind);
  void AddPoints(TRecordedViewCall& call, const TOverlayPoint* points, int32_t count) const;

  const TdgtViewPort& FViewport;
  std::vector<TRecordedViewCall> FCalls;
};

class TModelsRenderer final : public TLayerRenderer {
public:
  TModelsRenderer(std::string caption, std::vector<TRecordedViewCall> calls)
      : TLayerRenderer(std::move(caption)), FCalls(std::move(calls)) {}
  // Plays the recording back through a view on the draw buffer.
  void Render(TdgtViewPort& viewport) override;

private:
  std::vector<TRecordedViewCall> FCalls;
};
