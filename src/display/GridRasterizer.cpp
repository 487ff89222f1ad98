#include "display/GridRasterizer.h"

#include <algorithm>
#include <vector>

#include "display/PixelPlaces.h"
#include "display/ViewPortUnit.h"
#include "maps/GridFile.h"

namespace {

// The colours of cell values, asked again only when the value changes.
class TValueColours {
public:
  explicit TValueColours(const TValueColourFunc& ColourOf) : FColourOf(ColourOf) {}
  // False for cells without a value or whose value has no colour.
  bool Of(int32_t Value, uint32_t& Colour) {
    if (Value == NoGridValue) return false;
    if (!FHasLast || Value != FLastValue) {
      FLastValue = Value;
      FLastColoured = FColourOf(Value, FLastColour);
      FHasLast = true;
    }
    Colour = FLastColour;
    return FLastColoured;
  }

private:
  const TValueColourFunc& FColourOf;
  bool FHasLast = false, FLastColoured = false;
  int32_t FLastValue = 0;
  uint32_t FLastColour = 0;
};

}  // namespace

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
  TValueColours Colours(ColourOf);
  for (size_t Y = 0; Y < Sampling.Rows.size(); ++Y) {
    const int32_t Row = Sampling.Rows[Y];
    if (Row < 0) continue;
    uchar* Line = Target.scanLine(int(Y));
    for (size_t X = 0; X < Sampling.Columns.size(); ++X) {
      const int32_t Column = Sampling.Columns[X];
      if (Column < 0) continue;
      uint32_t Colour;
      if (Colours.Of(ValueOf(Column, Row), Colour)) PutPixel(Line + X * 3, Colour, Alpha, Blend);
    }
  }
}

TPlacedRows::TPlacedRows(const TdgtViewPort& ViewPort, const TCoordTransform& Transform, const QImage& Target) {
  const QRect Pixels = VisiblePixels(ViewPort, Target);
  if (Pixels.isEmpty()) return;
  FWidth = Pixels.right() + 1;
  FHeight = Pixels.bottom() + 1;
  FPlaces = std::make_unique<TPixelPlaces>(Transform, PictureWorldRect(ViewPort, Target), FWidth, FHeight);
  FX.resize(size_t(FWidth));
  FY.resize(size_t(FWidth));
  FValid.resize(size_t(FWidth));
}

TPlacedRows::~TPlacedRows() = default;

void TPlacedRows::Compute(int Y) { FPlaces->Row(Y, FX, FY, FValid); }

namespace {

// The thinning of a grid that a picture showing CellsPerPixel cells a pixel
// may read (TGrid::Overview): the cell it takes for a pixel still lies
// within half a pixel of the pixel's place.
int32_t OverviewFactor(double CellsPerPixel) {
  int32_t Factor = 1;
  while (2 * Factor <= CellsPerPixel - 1 && Factor < MaxGridSide) Factor *= 2;
  return Factor;
}

// The values of the cells under the centres of row Y's pixels, read from
// Values thinned by Factor. Along a stretch of the row the cell places move
// by the same step from pixel to pixel; exact stretches (next to places
// without an answer) go through the transformation pixel by pixel.
void CellValuesOfRow(const TPixelPlaces& Places, int Y, const TGridGeometry& Grid, const TGrid& Values, int32_t Factor,
                     std::vector<TPixelPlaces::TSpan>& Spans, std::span<int32_t> Cells) {
  const double PerCell = 1 / (Grid.CellSize * Factor);
  Places.RowSpans(Y, Spans);
  for (const TPixelPlaces::TSpan& Span : Spans) {
    if (Span.Exact) {
      for (int X = Span.First; X < Span.End; ++X) {
        TPoint2D Place;
        int32_t Column = 0, Row = 0;
        const bool OnGrid = Places.Exact(X, Y, Place) && Grid.CellOf(Place.X, Place.Y, Column, Row);
        Cells[size_t(X)] = OnGrid ? Values.Value(Column / Factor, Row / Factor) : NoGridValue;
      }
      continue;
    }
    Values.GatherLine((Span.Start.X - Grid.Left) * PerCell, (Grid.Top - Span.Start.Y) * PerCell, Span.Step.X * PerCell,
                      -Span.Step.Y * PerCell, Cells.subspan(size_t(Span.First), size_t(Span.End - Span.First)));
  }
}

}  // namespace

// Row by row: the values of the cells under the pixels, read stretch by
// stretch in tight loops (so that reads of cells far apart overlap) from a
// grid no finer than the picture needs, then the colours.
void RasterizeGridPlaced(const TdgtViewPort& ViewPort, const TCoordTransform& Transform, const TGrid& Values,
                         const TValueColourFunc& ColourOf, const TGridGeometry& Grid, uint8_t Alpha, bool Blend,
                         QImage& Target) {
  if (Target.isNull() || Target.depth() != 24 || !(Grid.CellSize > 0)) return;
  const TPlacedRows Rows(ViewPort, Transform, Target);
  if (Rows.Height() == 0) return;
  const int32_t Factor = OverviewFactor(Rows.Places().SmallestPixelSpan() / Grid.CellSize);
  const TGrid& Read = Values.Overview(Factor);
  const size_t Width = static_cast<size_t>(Rows.Width());
  std::vector<int32_t> Cells(Width);
  std::vector<TPixelPlaces::TSpan> Spans;
  TValueColours Colours(ColourOf);
  for (int Y = 0; Y < Rows.Height(); ++Y) {
    CellValuesOfRow(Rows.Places(), Y, Grid, Read, Factor, Spans, Cells);
    uchar* Line = Target.scanLine(Y);
    for (size_t X = 0; X < Width; ++X) {
      uint32_t Colour;
      if (Colours.Of(Cells[X], Colour)) PutPixel(Line + X * 3, Colour, Alpha, Blend);
    }
  }
}
