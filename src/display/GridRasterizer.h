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

using TGridValueFunc = std::function<int32_t(int32_t Column, int32_t Row)>;
// False when the value has no colour; the pixel then stays as it was.
using TValueColourFunc = std::function<bool(int32_t Value, uint32_t& Colour)>;

// The pixels of Target on view: the viewport's clip box within the picture
// (buffers grow with the view but never shrink).
QRect VisiblePixels(const TdgtViewPort& ViewPort, const QImage& Target);
// The world rectangle those pixels cover when Target's pixel (0, 0) is the
// viewport's origin; Top and Bottom swap places in a view with Y down.
TRect2D PictureWorldRect(const TdgtViewPort& ViewPort, const QImage& Target);

// The cells of Grid under the centres of Target's visible pixels, -1 for
// pixels off the grid or whose centre lies outside View (its Top and Bottom
// taken either way round, as in a view with Y down).
TGridSampling SampleViewport(const TdgtViewPort& ViewPort, const TGridGeometry& Grid, const TRect2D& View,
                             const QImage& Target);

// Writes a colour value (red in the low byte) into a pixel of a 24-bit
// picture stored blue, green, red. With Blend each byte becomes
// (old * (255 - Alpha) + new * Alpha) >> 8; without it the pixel is replaced.
inline void PutPixel(uchar* Pixel, uint32_t Colour, uint8_t Alpha, bool Blend) {
  const uchar New[3] = {uchar(Colour >> 16), uchar(Colour >> 8), uchar(Colour)};
  for (int i = 0; i < 3; ++i) Pixel[i] = Blend ? uchar((Pixel[i] * (255 - Alpha) + New[i] * Alpha) >> 8) : New[i];
}

// Paints the part of the grid inside View into Target, whose pixel (0, 0)
// is the viewport's origin. Each pixel takes the cell under its centre;
// cells answering NoGridValue are left out.
void RasterizeGrid(const TdgtViewPort& ViewPort, const TGridValueFunc& ValueOf, const TValueColourFunc& ColourOf,
                   const TGridGeometry& Grid, uint8_t Alpha, bool Blend, const TRect2D& View, QImage& Target);

// The visible pixels of Target, row after row, with the places of their
// centres in another coordinate system (Transform goes from that system into
// the view's).
class TPlacedRows {
public:
  TPlacedRows(const TdgtViewPort& ViewPort, const TCoordTransform& Transform, const QImage& Target);
  ~TPlacedRows();
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Works out row Y; then X(i), Y(i) and Valid(i) are its pixel i's.
  void Compute(int Y);
  double X(int I) const { return FX[size_t(I)]; }
  double Y(int I) const { return FY[size_t(I)]; }
  bool Valid(int I) const { return FValid[size_t(I)] != 0; }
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
void ForEachPlacedPixel(const TdgtViewPort& ViewPort, const TCoordTransform& Transform, QImage& Target,
                        TVisit&& Visit) {
  if (Target.isNull() || Target.depth() != 24) return;
  TPlacedRows Rows(ViewPort, Transform, Target);
  for (int Row = 0; Row < Rows.Height(); ++Row) {
    Rows.Compute(Row);
    uchar* Line = Target.scanLine(Row);
    for (int Column = 0; Column < Rows.Width(); ++Column)
      if (Rows.Valid(Column)) Visit(Line, Column, Rows.X(Column), Rows.Y(Column));
  }
}

// RasterizeGrid for a grid in another coordinate system than the view's:
// each pixel takes the cell of Values under its centre's place in the grid's
// system.
void RasterizeGridPlaced(const TdgtViewPort& ViewPort, const TCoordTransform& Transform, const TGrid& Values,
                         const TValueColourFunc& ColourOf, const TGridGeometry& Grid, uint8_t Alpha, bool Blend,
                         QImage& Target);
