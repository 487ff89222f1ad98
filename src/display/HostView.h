#pragma once
// The view that a host's theme reader or network model draws through: the
// map control's viewport for the conversions and one painter on the buffer
// being drawn, for the duration of one call into the host.
#include <zevAveveve.h>

#include <QPainter>

class TdgtViewPort;

class THostView final : public TZevView {
public:
  THostView(TdgtViewPort& viewport, QPainter& painter);

  void WorldToDevice(const TPoint2D* world, TOverlayPoint* device) override;
  void DeviceToWorld(const TOverlayPoint* device, TPoint2D* world) override;
  double WorldPerPixel() override;
  void SetPen(uint32_t color, int32_t width) override;
  void SetBrush(uint32_t color, int32_t filled) override;
  void Polyline(const TOverlayPoint* points, int32_t count) override;
  void Polygon(const TOverlayPoint* points, int32_t count) override;
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void TextOut(int32_t x, int32_t y, const char* text, const TOverlayFontRec* font) override;

  QPainter& Painter() { return FPainter; }
  // The painter as the opaque surface handle of the reader calls.
  TZevDrawSurface Surface() { return &FPainter; }

private:
  TdgtViewPort& FViewport;
  QPainter& FPainter;
};
