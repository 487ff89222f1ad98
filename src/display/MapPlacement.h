#pragma once
// Where a map's coordinates lie in a view. A map layer and the renderers it
// makes share one placement, which keeps the transformation from the map's
// system into the system of the view last drawn in: it is made once per view
// system and not at every draw, whoever draws. Its calls may come from
// several threads.
#include <memory>
#include <mutex>

#include "geometry/Geometry2D.h"
#include "projection/CoordRecords.h"

class TCoordTransform;
class TdgtViewPort;

class TMapPlacement {
public:
  TMapPlacement() = default;
  explicit TMapPlacement(const TCoordParams& mapParams);
  TMapPlacement(const TMapPlacement&) = delete;
  TMapPlacement& operator=(const TMapPlacement&) = delete;

  // The transformation into the viewport's system; null when coordinates
  // carry over unchanged (the same system, or a view without a system). It
  // holds while the caller keeps it, whatever system is asked for next.
  // Raises EProjectionError when the two systems cannot be related.
  std::shared_ptr<const TCoordTransform> Into(const TdgtViewPort& viewport);
  // The map's extent in the viewport's system: the map's own when
  // coordinates carry over or when the systems cannot be related.
  TRect2D ExtentIn(const TRect2D& mapExtent, const TdgtViewPort* viewport);

private:
  std::mutex FLock;
  TCoordSys FMapSystem;
  std::shared_ptr<const TCoordTransform> FTransform;
};
