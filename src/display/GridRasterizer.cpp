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
  explicit TValueColours(const TValueColourFunc& colourOf) : FColourOf(colourOf) {}
  // False for cells without a value or whose value has no colour.
  bool Of(int32_t value, uint32_t& colour) {
    if (value == NoGridValue) return false;
    if (!FHasLast || value != FLastValue) {
      FLastValue = value;
      FLastColoured = FColourOf(value, FLastColour);
      FHasLast = true;
    }
    colour = FLastColour;
    return FLastColoured;
  }

private:
  const TValueColourFunc& FColourOf;
  bool FHasLast = false, FLastColoured = false;
  int32_t FLastValue = 0;
  uint32_t FLastColour = 0;
};

}  // namespace

QRect VisiblePixels(const TdgtViewPort& viewPort, const QImage& target) {
  return viewPort.ClipBox().intersected(target.rect());
}

TRect2D PictureWorldRect(const TdgtViewPort& viewPort, const QImage& target) {
  const QRect Pixels = VisiblePixels(viewPort, target);
  const TRect2D& Origin = viewPort.ViewRect();
  const double Scale = viewPort.Scale();
  const double Sign = viewPort.YUp ? 1 : -1;
  return TRect2D{Origin.Left, Origin.Top, Origin.Left + (Pixels.right() + 1) * Scale,
                 Origin.Top - Sign * (Pixels.bottom() + 1) * Scale};
}

TGridSampling SampleViewport(const TdgtViewPort& viewPort, const TGridGeometry& grid, const TRect2D& view,
                             const QImage& target) {
  const QRect Pixels = VisiblePixels(viewPort, target);
  const int Width = Pixels.isEmpty() ? 0 : Pixels.right() + 1, Height = Pixels.isEmpty() ? 0 : Pixels.bottom() + 1;
  const TRect2D Picture = PictureWorldRect(viewPort, target);
  TGridSampling Sampling = SampleGridWindow(grid, Picture, Width, Height);
  // Pixels whose centre lies outside View are not the caller's.
  const double PixelWidth = (Picture.Right - Picture.Left) / std::max(Width, 1);
  const double PixelHeight = (Picture.Top - Picture.Bottom) / std::max(Height, 1);
  for (size_t X = 0; X < Sampling.Columns.size(); ++X) {
    const double Centre = Picture.Left + (X + 0.5) * PixelWidth;
    if (Centre < view.Left || Centre >= view.Right) Sampling.Columns[X] = -1;
  }
  const double Low = std::min(view.Bottom, view.Top), High = std::max(view.Bottom, view.Top);
  for (size_t Y = 0; Y < Sampling.Rows.size(); ++Y) {
    const double Centre = Picture.Top - (Y + 0.5) * PixelHeight;
    if (Centre <= Low || Centre > High) Sampling.Rows[Y] = -1;
  }
  return Sampling;
}

void RasterizeGrid(const TdgtViewPort& viewPort, const TGridValueFunc& valueOf, const TValueColourFunc& colourOf,
                   const TGridGeometry& grid, uint8_t alpha, bool blend, const TRect2D& view, QImage& target) {
  if (target.isNull() || target.depth() != 24) return;
  const TGridSampling Sampling = SampleViewport(viewPort, grid, view, target);
  TValueColours Colours(colourOf);
  for (size_t Y = 0; Y < Sampling.Rows.size(); ++Y) {
    const int32_t Row = Sampling.Rows[Y];
    if (Row < 0) continue;
    uchar* Line = target.scanLine(int(Y));
    for (size_t X = 0; X < Sampling.Columns.size(); ++X) {
      const int32_t Column = Sampling.Columns[X];
      if (Column < 0) continue;
      uint32_t Colour;
      if (Colours.Of(valueOf(Column, Row), Colour)) PutPixel(Line + X * 3, Colour, alpha, blend);
    }
  }
}

TPlacedRows::TPlacedRows(const TdgtViewPort& viewPort, const TCoordTransform& transform, const QImage& target) {
  const QRect Pixels = VisiblePixels(viewPort, target);
  if (Pixels.isEmpty()) return;
  FWidth = Pixels.right() + 1;
  FHeight = Pixels.bottom() + 1;
  FPlaces = std::make_unique<TPixelPlaces>(transform, PictureWorldRect(viewPort, target), FWidth, FHeight);
  FX.resize(size_t(FWidth));
  FY.resize(size_t(FWidth));
  FValid.resize(size_t(FWidth));
}

TPlacedRows::~TPlacedRows() = default;

void TPlacedRows::Compute(int y) { FPlaces->Row(y, FX, FY, FValid); }

namespace {

// The thinning of a grid that a picture showing CellsPerPixel cells a pixel
// may read (TGrid::Overview): the cell it takes for a pixel still lies
// within half a pixel of the pixel's place.
int32_t OverviewFactor(double cellsPerPixel) {
  int32_t Factor = 1;
  while (2 * Factor <= cellsPerPixel - 1 && Factor < MaxGridSide) Factor *= 2;
  return Factor;
}

// The values of the cells under the centres of row Y's pixels, read from
// Values thinned by Factor. Along a stretch of the row the cell places move
// by the same step from pixel to pixel; exact stretches (next to places
// without an answer) go through the transformation pixel by pixel.
void CellValuesOfRow(const TPixelPlaces& places, int y, const TGridGeometry& grid, const TGrid& values, int32_t factor,
                     std::vector<TPixelPlaces::TSpan>& spans, std::span<int32_t> cells) {
  const double PerCell = 1 / (grid.CellSize * factor);
  places.RowSpans(y, spans);
  for (const TPixelPlaces::TSpan& Span : spans) {
    if (Span.Exact) {
      for (int X = Span.First; X < Span.End; ++X) {
        TPoint2D Place;
        int32_t Column = 0, Row = 0;
        const bool OnGrid = places.Exact(X, y, Place) && grid.CellOf(Place.X, Place.Y, Column, Row);
        cells[size_t(X)] = OnGrid ? values.Value(Column / factor, Row / factor) : NoGridValue;
      }
      continue;
    }
    values.GatherLine((Span.Start.X - grid.Left) * PerCell, (grid.Top - Span.Start.Y) * PerCell, Span.Step.X * PerCell,
                      -Span.Step.Y * PerCell, cells.subspan(size_t(Span.First), size_t(Span.End - Span.First)));
  }
}

}  // namespace

// Row by row: the values of the cells under the pixels, read stretch by
// stretch in tight loops (so that reads of cells far apart overlap) from a
// grid no finer than the picture needs, then the colours.
void RasterizeGridPlaced(const TdgtViewPort& viewPort, const TCoordTransform& transform, const TGrid& values,
                         const TValueColourFunc& colourOf, const TGridGeometry& grid, uint8_t alpha, bool blend,
                         QImage& target) {
  if (target.isNull() || target.depth() != 24 || !(grid.CellSize > 0)) return;
  const TPlacedRows Rows(viewPort, transform, target);
  if (Rows.Height() == 0) return;
  const int32_t Factor = OverviewFactor(Rows.Places().SmallestPixelSpan() / grid.CellSize);
  const TGrid& Read = values.Overview(Factor);
  const size_t Width = static_cast<size_t>(Rows.Width());
  std::vector<int32_t> Cells(Width);
  std::vector<TPixelPlaces::TSpan> Spans;
  TValueColours Colours(colourOf);
  for (int Y = 0; Y < Rows.Height(); ++Y) {
    CellValuesOfRow(Rows.Places(), Y, grid, Read, Factor, Spans, Cells);
    uchar* Line = target.scanLine(Y);
    for (size_t X = 0; X < Width; ++X) {
      uint32_t Colour;
      if (Colours.Of(Cells[X], Colour)) PutPixel(Line + X * 3, Colour, alpha, blend);
    }
  }
}
