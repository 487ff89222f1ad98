#include "display/MapPlacement.h"

#include "display/ViewPortUnit.h"
#include "projection/CoordTransform.h"
#include "projection/Projection.h"

TMapPlacement::TMapPlacement(const TCoordParams& MapParams) { FMapSystem.Params = MapParams; }

std::shared_ptr<const TCoordTransform> TMapPlacement::Into(const TdgtViewPort& Viewport) {
  const TProjection& View = Viewport.Projection();
  if (!View.IsSet()) return nullptr;
  const std::lock_guard<std::mutex> Lock(FLock);
  if (!FTransform || !(FTransform->Target() == View.CoordSys()))
    FTransform = std::make_shared<const TCoordTransform>(FMapSystem, View.CoordSys());
  return FTransform->IsIdentity() ? nullptr : FTransform;
}

TRect2D TMapPlacement::ExtentIn(const TRect2D& MapExtent, const TdgtViewPort* Viewport) {
  if (!Viewport) return MapExtent;
  try {
    const std::shared_ptr<const TCoordTransform> Transform = Into(*Viewport);
    return Transform ? Transform->ForwardRect(MapExtent) : MapExtent;
  } catch (const EProjectionError&) {
    return MapExtent;
  }
}
