#pragma once
// The one question every open map answers: what lies within a rectangle, at a
// resolution. A layer asks it of its map's contents and draws by walking the
// answer, whatever the map's kind: element maps hand over the elements whose
// extent crosses the rectangle, grids their grid (whose overviews give the
// cells at coarser resolutions), pictures their image.
#include <cstdint>
#include <memory>

#include "geometry/Geometry2D.h"

class QImage;
class TGrid;

namespace DigitalMapElements {
class TdgtObject;
}

struct TMapQuery {
  // In the map's own coordinates, either way round.
  TRect2D Rect = EmptyRect2D;
  // Map units a picture pixel spans; 0 asks for the finest detail.
  double Resolution = 0;
};

// What a map hands over, one call per thing found. A layer overrides the
// calls for the kinds of map it draws; the others find nothing.
class TMapAnswer {
public:
  virtual ~TMapAnswer() = default;
  // An element crossing the rectangle, with its number in the map's list;
  // elements come in list order. Element may be made for the call alone:
  // it is valid until the call returns.
  virtual void Element(uint32_t /*Number*/, const DigitalMapElements::TdgtObject& /*Element*/) {}
  // The map's grid. The drawing picks the overview (TGrid::Overview) that
  // its sampling lattice needs, which knows the resolution at every pixel.
  virtual void Cells(const std::shared_ptr<const TGrid>& /*Grid*/) {}
  virtual void Picture(const QImage& /*Image*/) {}
  // Looked at between elements: true stops the walk.
  virtual bool Stopped() const { return false; }
};
