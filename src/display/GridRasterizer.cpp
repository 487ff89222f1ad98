#include "display/GridRasterizer.h"

#include <algorithm>

#include "display/ViewPortUnit.h"

QRect VisiblePixels(const TdgtViewPort& ViewPort, const QImage& Target) {
  return ViewPort.ClipBox().intersected(Target.rect());
}

TRect2D PictureWorldRect(const TdgtViewPort& ViewPort, const QImage& Target) {
  const QRect Pixels = VisiblePixels(ViewPort, Target);
  const TRect2D& Origin = ViewPort.ViewRect();
  const double Scale = ViewPort.Scale();
  const double Sign = ViewPort.YUp ? 1 : -1;
  return TRect2D{Origin.Left, Origin.Top, Origin.Left + (Pixels.right() + 1) * Scale,
                 Origin.Top - Sign * (Pixels.bottom() + 1) * Scale};
}

TGridSampling SampleViewport(const TdgtViewPort& ViewPort, const TGridGeometry& Grid, const TRect2D& View,
                             const QImage& Target) {
  const QRect Pixels = VisiblePixels(ViewPort, Target);
  const int Width = Pixels.isEmpty() ? 0 : Pixels.right() + 1, Height = Pixels.isEmpty() ? 0 : Pixels.bottom() + 1;
  const TRect2D Picture = PictureWorldRect(ViewPort, Target);
  TGridSampling Sampling = SampleGridWindow(Grid, Picture, Width, Height);
  // Pixels whose centre lies outside View are not the caller's.
  const double PixelWidth = (Picture.Right - Picture.Left) / std::max(Width, 1);
  const double PixelHeight = (Picture.Top - Picture.Bottom) / std::max(Height, 1);
  for (size_t X = 0; X < Sampling.Columns.size(); ++X) {
    const double Centre = Picture.Left + (X + 0.5) * PixelWidth;
    if (Centre < View.Left || Centre >= View.Right) Sampling.Columns[X] = -1;
  }
  const double Low = std::min(View.Bottom, View.Top), High = std::max(View.Bottom, View.Top);
  for (size_t Y = 0; Y < Sampling.Rows.size(); ++Y) {
    const double Centre = Picture.Top - (Y + 0.5) * PixelHeight;
    if (Centre <= Low || Centre > High) Sampling.Rows[Y] = -1;
  }
  return Sampling;
}

void RasterizeGrid(const TdgtViewPort& ViewPort, const TGridValueFunc& ValueOf, const TValueColourFunc& ColourOf,
                   const TGridGeometry& Grid, uint8_t Alpha, bool Blend, const TRect2D& View, QImage& Target) {
  if (Target.isNull() || Target.depth() != 24) return;
  const TGridSampling Sampling = SampleViewport(ViewPort, Grid, View, Target);
  // The colour is asked again only when the value changes.
  bool HasLast = false, LastColoured = false;
  int32_t LastValue = 0;
  uint32_t LastColour = 0;
  for (size_t Y = 0; Y < Sampling.Rows.size(); ++Y) {
    const int32_t Row = Sampling.Rows[Y];
    if (Row < 0) continue;
    uchar* Line = Target.scanLine(int(Y));
    for (size_t X = 0; X < Sampling.Columns.size(); ++X) {
      const int32_t Column = Sampling.Columns[X];
      if (Column < 0) continue;
      const int32_t Value = ValueOf(Column, Row);
      if (Value == NoGridValue) continue;
      if (!HasLast || Value != LastValue) {
        LastValue = Value;
        LastColoured = ColourOf(Value, LastColour);
        HasLast = true;
      }
      if (LastColoured) PutPixel(Line + X * 3, LastColour, Alpha, Blend);
    }
  }
}
