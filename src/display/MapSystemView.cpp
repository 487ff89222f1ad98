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

std::unique_ptr<TdgtViewPort> MapSystemViewOf(const TdgtViewPort& Viewport, const TCoordTransform& Transform,
                                              const QImage& Target) {
  const QRect Pixels = VisiblePixels(Viewport, Target);
  if (Pixels.isEmpty()) return nullptr;
  const int Width = Pixels.right() + 1, Height = Pixels.bottom() + 1;
  TRect2D Picture;
  ValidateRectangle(PictureWorldRect(Viewport, Target), Picture);
  const TRect2D Map = Transform.InverseRect(Picture);
  const double MapWidth = Map.Right - Map.Left, MapHeight = Map.Top - Map.Bottom;
  if (!ValidRectangle(Map) || !(MapWidth > 0) || !(MapHeight > 0)) return nullptr;
  const double Side = std::max(Width, Height) * MostPixelsPerSide;
  const double Scale = std::max({std::min(MapWidth / Width, MapHeight / Height), MapWidth / Side, MapHeight / Side});
  auto MapView = std::make_unique<TdgtViewPort>();
  MapView->BeginUpdate();
  MapView->SetWidth(int(std::ceil(MapWidth / Scale)) + 1);
  MapView->SetHeight(int(std::ceil(MapHeight / Scale)) + 1);
  MapView->Projection().SetCoordSys(Transform.Source());
  MapView->ZoomToRect(Map);
  MapView->ClearDrawBuffer();
  return MapView;
}

void CopyPlacedPixels(TdgtViewPort& Viewport, const TCoordTransform& Transform, const TdgtViewPort& MapView,
                      const TPlaceCovered& Covered, uint8_t Alpha, bool Blend) {
  const QImage& Source = MapView.DrawBuffer();
  const TRect2D& Origin = MapView.ViewRect();
  const double Scale = MapView.Scale();
  ForEachPlacedPixel(Viewport, Transform, Viewport.DrawBuffer(), [&](uchar* Line, int X, double MapX, double MapY) {
    if (!Covered(MapX, MapY)) return;
    const double SX = std::floor((MapX - Origin.Left) / Scale), SY = std::floor((Origin.Top - MapY) / Scale);
    if (!(SX >= 0 && SY >= 0 && SX < Source.width() && SY < Source.height())) return;
    const uchar* P = Source.constScanLine(int(SY)) + int(SX) * 3;
    PutPixel(Line + X * 3, uint32_t(P[0]) << 16 | uint32_t(P[1]) << 8 | P[2], Alpha, Blend);
  });
}

void PlaceSegments(std::vector<TContourSegment>& Segments, const TCoordTransform& Transform) {
  std::erase_if(Segments, [&](TContourSegment& S) {
    TPoint2D P1, P2;
    if (!Transform.Forward(S.P1, P1) || !Transform.Forward(S.P2, P2)) return true;
    S.P1 = P1;
    S.P2 = P2;
    return false;
  });
}
