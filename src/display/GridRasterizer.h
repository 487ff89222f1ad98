#pragma once
// Paints grids into a viewport's 24-bit pictures. The cells under the
// picture's pixels come from the grid sampler of the maps (SampleGridWindow),
// one per pixel at most, so a grid of any size costs what the picture on
// view costs.
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/Geometry2D.h"
#include "maps/GridGeometry.h"

class TdgtViewPort;
class TCoordTransform;
class TPixelPlaces;
class TGrid;

using TGridValueFunc = std::function<int32_t(int32_t column, int32_t row)>;
// False when the value has no colour; the pixel then stays as it was.
using TValueColourFunc = std::function<bool(int32_t value, uint32_t& colour)>;

// The pixels of Target on view: the viewport's clip box within the picture
// (buffers grow with the view but never shrink).
QRect VisiblePixels(const TdgtViewPort& viewPort, const QImage& target);
// The world rectangle those pixels cover when Target's pixel (0, 0) is the
// viewport's origin; Top and Bottom swap places in a view with Y down.
TRect2D PictureWorldRect(const TdgtViewPort& viewPort, const QImage& target);

// The cells of Grid under the centres of Target's visible pixels, -1 for
// pixels off the grid or whose centre lies outside View (its Top and Bottom
// taken either way round, as in a view with Y down).
TGridSampling SampleViewport(const TdgtViewPort& viewPort, const TGridGeometry& grid, const TRect2D& view,
                             const QImage& target);

// Writes a colour value (red in the low byte) into a pixel of a 24-bit
// picture stored blue, green, red. With Blend each byte becomes
// (old * (255 - Alpha) + new * Alpha) >> 8; without it the pixel is replaced.
inline void PutPixel(uchar* pixel, uint32_t colour, uint8_t alpha, bool blend) {
  const uchar New[3] = {uchar(colour >> 16), uchar(colour >> 8), uchar(colour)};
  for (int i = 0; i < 3; ++i) pixel[i] = blend ? uchar((pixel[i] * (255 - alpha) + New[i] * alpha) >> 8) : New[i];
}

// Paints the part of the grid inside View into Target, whose pixel (0, 0)
// is the viewport's origin. Each pixel takes the cell under its centre;
// cells answering NoGridValue are left out.
void RasterizeGrid(const TdgtViewPort& viewPort, const TGridValueFunc& valueOf, const TValueColourFunc& colourOf,
                   const TGridGeometry& grid, uint8_t alpha, bool blend, const TRect2D& view, QImage& target);

// The visible pixels of Target, row after row, with the places of their
// centres in another coordinate system (Transform goes from that system into
// the view's).
class TPlacedRows {
public:
  TPlacedRows(const TdgtViewPort& viewPort, const TCoordTransform& transform, const QImage& target);
  ~TPlacedRows();
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Works out row Y; then X(i), Y(i) and Valid(i) are its pixel i's.
  void Compute(int y);
  double X(int i) const { return FX[size_t(i)]; }
  double Y(int i) const { return FY[size_t(i)]; }
  bool Valid(int i) const { return FValid[size_t(i)] != 0; }
  // The places themselves, for callers that walk the stretches of a row.
  const TPixelPlaces& Places() const { return *FPlaces; }

private:
  int FWidth = 0, FHeight = 0;
  std::unique_ptr<TPixelPlaces> FPlaces;
  std::vector<double> FX, FY;
  std::vector<uint8_t> FValid;
};

// Visits each visible pixel of Target that has a place in the other system:
// Visit(Line, X, MapX, MapY), Line being the pixel's row.
template <class TVisit>
void ForEachPlacedPixel(const TdgtViewPort& viewPort, const TCoordTransform& transform, QImage& target,
                        TVisit&& visit) {
  if (target.isNull() || target.depth() != 24) return;
  TPlacedRows Rows(viewPort, transform, target);
  for (int Row = 0; Row < Rows.Height(); ++Row) {
    Rows.Compute(Row);
    uchar* Line = target.scanLine(Row);
    for (int Column = 0; Column < Rows.Width(); ++Column)
      if (Rows.Valid(Column)) visit(Line, Column, Rows.X(Column), Rows.Y(Column));
  }
}

// RasterizeGrid for a grid in another coordinate system than the view's:
// each pixel takes the cell of Values under its centre's place in the grid's
// system.
void RasterizeGridPlaced(const TdgtViewPort& viewPort, const TCoordTransform& transform, const TGrid& values,
                         const TValueColourFunc& colourOf, const TGridGeometry& grid, uint8_t alpha, bool blend,
                         QImage& target);
