#pragma once
// Where a picture's pixels lie in another coordinate system: the places of
// their centres in a map's system, for drawing a grid of that system into a
// view of another. The transformation is computed exactly at the nodes of a
// lattice over the picture and interpolated bilinearly between them; the
// lattice is made finer until the interpolation stays within a given share
// of a pixel at the centre of every lattice cell, as GDAL's approximate
// transformer does. A cell with a node that has no place is computed
// exactly, pixel by pixel.
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/Geometry2D.h"

class TCoordTransform;

class TPixelPlaces {
public:
  // Picture is the world rectangle (in the view's system) that Width x
  // Height pixels cover, pixel (0, 0) at its Left and Top; its Top may be
  // the smaller y (a view with y down). Transform goes from the map's system
  // into the view's; its inverse gives the places.
  TPixelPlaces(const TCoordTransform& transform, const TRect2D& picture, int width, int height,
               double maxErrorPixels = 0.5);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The lattice's spacing in pixels.
  int Step() const { return FStep; }
  // The places of row Y's pixel centres in the map's system; Valid is 0
  // where a pixel has none. Each span holds Width() values.
  void Row(int y, std::span<double> x, std::span<double> mapY, std::span<uint8_t> valid) const;
  // A stretch of a row over which the places move by the same step from
  // pixel to pixel: pixel First's place is Start, pixel First + k's Start +
  // k Step. An exact stretch has no step: its places are Exact's.
  struct TSpan {
    int First = 0, End = 0;
    bool Exact = false;
    TPoint2D Start, Step;
  };
  // Row Y's stretches, left to right, covering its Width() pixels.
  void RowSpans(int y, std::vector<TSpan>& spans) const;
  // The exact place of a pixel's centre; false where it has none.
  bool Exact(double pixelX, double pixelY, TPoint2D& place) const;
  // The shortest distance, in the map's units, between the places of two
  // neighbouring pixels anywhere on the lattice; 0 when no lattice cell
  // is interpolated.
  double SmallestPixelSpan() const;

private:
  struct TNode {
    TPoint2D Place;
    bool Valid = false;
  };
  const TNode& Node(int i, int j) const { return FNodes[size_t(j) * size_t(FColumns) + size_t(i)]; }
  void ComputeNodes();
  // Whether interpolation within MaxError holds at every cell centre.
  bool InterpolationHolds(double maxErrorPixels) const;
  TPoint2D Interpolated(int i, int j, double fx, double fy) const;
  bool CellIsExact(int i, int j) const;
  double PixelSpan(int i, int j) const;

  const TCoordTransform& FTransform;
  TRect2D FPicture;
  int FWidth, FHeight;
  int FStep = 1;
  int FColumns = 0, FRows = 0;  // lattice nodes per row and per column
  std::vector<TNode> FNodes;
};
