#include "display/MapPlacement.h"

#include "display/ViewPortUnit.h"
#include "projection/CoordTransform.h"
#include "projection/Projection.h"

TMapPlacement::TMapPlacement(const TCoordParams& MapParams) { FMapSystem.Params = MapParams; }

const TCoordTransform* TMapPlacement::Into(const TdgtViewPort& Viewport) {
  const TProjection& View = Viewport.Projection();
  if (!View.IsSet()) return nullptr;
  if (!FTransform || !(FTransform->Target() == View.CoordSys())) {
    FTransform = std::make_shared<const TCoordTransform>(FMapSystem, View.CoordSys());
    ++FGeneration;
  }
  return FTransform->IsIdentity() ? nullptr : FTransform.get();
}

TRect2D TMapPlacement::ExtentIn(const TRect2D& MapExtent, const TdgtViewPort* Viewport) {
  if (!Viewport) return MapExtent;
  try {
    const TCoordTransform* Transform = Into(*Viewport);
    return Transform ? Transform->ForwardRect(MapExtent) : MapExtent;
  } catch (const EProjectionError&) {
    return MapExtent;
  }
}
