#pragma once
// Where a map's coordinates lie in a view. Each map layer keeps the
// transformation from its map's system into the system of the view it last
// drew in, so it is made once per view system and not at every draw.
#include <cstdint>
#include <memory>

#include "geometry/Geometry2D.h"
#include "projection/CoordRecords.h"

class TCoordTransform;
class TdgtViewPort;

class TMapPlacement {
public:
  TMapPlacement() = default;
  explicit TMapPlacement(const TCoordParams& MapParams);

  // The transformation into the viewport's system; null when coordinates
  // carry over unchanged (the same system, or a view without a system).
  // Raises EProjectionError when the two systems cannot be related.
  const TCoordTransform* Into(const TdgtViewPort& Viewport);
  // The map's extent in the viewport's system: the map's own when
  // coordinates carry over or when the systems cannot be related.
  TRect2D ExtentIn(const TRect2D& MapExtent, const TdgtViewPort* Viewport);
  // Counts the transformations made, so that what was made through one can
  // tell whether it still holds.
  uint64_t Generation() const { return FGeneration; }

private:
  TCoordSys FMapSystem;
  std::shared_ptr<const TCoordTransform> FTransform;
  uint64_t FGeneration = 0;
};
