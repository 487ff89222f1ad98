#pragma once
// The layer of raster maps: the map's picture resampled nearest-neighbour
// onto the viewport, only the pixels on view. Pictures are drawn from the
// map's loaded image; the option that hands the map's file to an outside
// image library for drawing has no such library here and is not read. Its
// renderer shares the picture the map held when it was made (pictures are
// shared, never changed in place), so it draws on after the map closes.
#include <memory>
#include <string>

#include "display/LayerBase.h"
#include "display/MapPlacement.h"

struct TMapContentsCell;

class TdgtRasterLyr : public TdgtLayerPixel {
  ZEV_CLASS(TLayerClass)
public:
  // Owner is the raster map shown, or null for a layer without a map.
  explicit TdgtRasterLyr(TObject* owner);
  static int32_t ClassLayerType() { return 0x405; }
  static int32_t ClassLayerDrawOrder() { return 4; }
  static std::string ClassLayerTypeName() { return "Raster"; }

  // The map's extent in the view's coordinate system; the empty extent
  // without a map.
  void ComputeExtent() override;

protected:
  // None when the map has no picture (closed, or its file unreadable). A
  // map of another coordinate system than the view's is sampled at each
  // pixel's place in the map's system.
  std::unique_ptr<TLayerRenderer> DoCreateRenderer() override;

private:
  TRect2D FMapExtent = EmptyRect2D;
  std::shared_ptr<TMapPlacement> FPlacement = std::make_shared<TMapPlacement>();
  std::shared_ptr<TMapContentsCell> FContents;
};

// Enters the raster layer class in the registry under 0x405 unless the code
// is taken.
void RegisterRasterLayerKind();
