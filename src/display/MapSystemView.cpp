/*
 * Builds a helper viewport in a map's source system over the inverse-transformed world rectangle
 * of the target's visible pixels. CopyPlacedPixels then looks up each view pixel's map place in
 * that helper's buffer. It reads the helper's view rectangle, scale and buffer, so MapSystemViewOf
 * must run first. PlaceSegments transforms contour segments forward, in place.
 */
#include "display/MapSystemView.h"

#include <algorithm>
#include <cmath>

#include "display/GridRasterizer.h"
#include "display/ViewPortUnit.h"
#include "projection/CoordTransform.h"
#include "projection/Projection.h"

namespace {

// However sheared the transformation, the map picture never holds more than
// this many times the view's pixels along a side.
constexpr double MostPixelsPerSide = 4;

}  // namespace

std::unique_ptr<TdgtViewPort> MapSystemViewOf(const TdgtViewPort& viewport, const TCoordTransform& transform,
                                              const QImage& target) {
  const QRect Pixels = VisiblePixels(viewport, target);
  if (Pixels.isEmpty()) return nullptr;
  // The sizes run from pixel 0 to the visible rectangle's far edge, not just across the visible
  // part.
  const int Width = Pixels.right() + 1, Height = Pixels.bottom() + 1;
  TRect2D Picture;
  ValidateRectangle(PictureWorldRect(viewport, target), Picture);
  const TRect2D Map = transform.InverseRect(Picture);
  const double MapWidth = Map.Right - Map.Left, MapHeight = Map.Top - Map.Bottom;
  if (!ValidRectangle(Map) || !(MapWidth > 0) || !(MapHeight > 0)) return nullptr;
  const double Side = std::max(Width, Height) * MostPixelsPerSide;
  // Scale is map units per helper pixel. It takes the finer of the two axis ratios, but is never
  // finer than fitting Side pixels along either side. Example: a 400 by 300 view and an 8000 by
  // 100 map give min(20, 0.333) = 0.333 against 8000/1600 = 5. The scale is 5, so the helper is
  // 1601 by 21 pixels.
  const double Scale = std::max({std::min(MapWidth / Width, MapHeight / Height), MapWidth / Side, MapHeight / Side});
  auto MapView = std::make_unique<TdgtViewPort>();
  MapView->BeginUpdate();
  MapView->SetWidth(int(std::ceil(MapWidth / Scale)) + 1);
  MapView->SetHeight(int(std::ceil(MapHeight / Scale)) + 1);
  MapView->Projection().SetCoordSys(transform.Source());
  MapView->ZoomToRect(Map);
  MapView->ClearDrawBuffer();
  return MapView;
}

void CopyPlacedPixels(TdgtViewPort& viewport, const TCoordTransform& transform, const TdgtViewPort& mapView,
                      const TPlaceCovered& covered, uint8_t alpha, bool blend) {
  const QImage& Source = mapView.DrawBuffer();
  const TRect2D& Origin = mapView.ViewRect();
  const double Scale = mapView.Scale();
  ForEachPlacedPixel(viewport, transform, viewport.DrawBuffer(), [&](uchar* line, int x, double mapX, double mapY) {
    if (!covered(mapX, mapY)) return;
    // Columns grow with X from Left and rows grow downward from Top. Example: with Scale 5, mapX =
    // Left + 12 gives SX = 2.
    const double SX = std::floor((mapX - Origin.Left) / Scale), SY = std::floor((Origin.Top - mapY) / Scale);
    if (!(SX >= 0 && SY >= 0 && SX < Source.width() && SY < Source.height())) return;
    // Three bytes per pixel are read, so the helper's buffer must be packed RGB; they are composed
    // as 0xRRGGBB.
    const uchar* P = Source.constScanLine(int(SY)) + int(SX) * 3;
    PutPixel(line + x * 3, uint32_t(P[0]) << 16 | uint32_t(P[1]) << 8 | P[2], alpha, blend);
  });
}

void PlaceSegments(std::vector<TContourSegment>& segments, const TCoordTransform& transform) {
  std::erase_if(segments, [&](TContourSegment& s) {
    TPoint2D P1, P2;
    // If either end fails, the segment is erased; s is changed only when both ends succeed.
    if (!transform.Forward(s.P1, P1) || !transform.Forward(s.P2, P2)) return true;
    s.P1 = P1;
    s.P2 = P2;
    return false;
  });
}
