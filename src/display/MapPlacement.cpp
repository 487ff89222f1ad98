/*
 * Caches one coordinate transformation from the map's system into the view's system. It is rebuilt
 * under a mutex only when the view's system differs from the cached target, and an identity
 * transformation is reported as null.
 */
#include "display/MapPlacement.h"

#include "display/ViewPortUnit.h"
#include "projection/CoordTransform.h"
#include "projection/Projection.h"

TMapPlacement::TMapPlacement(const TCoordParams& mapParams) { FMapSystem.Params = mapParams; }

std::shared_ptr<const TCoordTransform> TMapPlacement::Into(const TdgtViewPort& viewport) {
  const TProjection& View = viewport.Projection();
  if (!View.IsSet()) return nullptr;
  const std::lock_guard<std::mutex> Lock(FLock);
  if (!FTransform || !(FTransform->Target() == View.CoordSys()))
    FTransform = std::make_shared<const TCoordTransform>(FMapSystem, View.CoordSys());
  // An identity transform stays cached, so later calls with the same system reuse it instead of
  // building a new one.
  return FTransform->IsIdentity() ? nullptr : FTransform;
}

TRect2D TMapPlacement::ExtentIn(const TRect2D& mapExtent, const TdgtViewPort* viewport) {
  if (!viewport) return mapExtent;
  try {
    const std::shared_ptr<const TCoordTransform> Transform = Into(*viewport);
    return Transform ? Transform->ForwardRect(mapExtent) : mapExtent;
  } catch (const EProjectionError&) {
    return mapExtent;
  }
}
