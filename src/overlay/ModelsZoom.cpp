#include "overlay/ModelsZoom.h"

#include <algorithm>

#include "display/LayerNodeUnit.h"
#include "display/ViewPortUnit.h"
#include "models/ModelsLayer.h"

TRect2D PaddedByPixels(const TRect2D& extent, int pixels, int width, int height) {
  const int innerWidth = width - 2 * pixels, innerHeight = height - 2 * pixels;
  if (!ValidRectangle(extent) || pixels <= 0 || innerWidth <= 0 || innerHeight <= 0) return extent;
  // The scale of the fitted view: the padded rectangle keeps it, so the
  // margin comes out at exactly `pixels` on the tighter side.
  const double scale = std::max((extent.Right - extent.Left) / innerWidth, (extent.Top - extent.Bottom) / innerHeight);
  const double pad = pixels * scale;
  return TRect2D{extent.Left - pad, extent.Top + pad, extent.Right + pad, extent.Bottom - pad};
}

int ModelSymbolReach(const TdgtLayerManagerNode& layers) {
  int reach = 0;
  for (int g = 0; g < layers.GroupCount(); ++g) {
    const TdgtLayerGroupNode& group = layers.Group(g);
    if (group.LayerCode() != TdgtModelsLyr::ClassLayerType()) continue;
    for (int l = 0; l < group.LayerCount(); ++l) {
      const auto* models = dynamic_cast<const TdgtModelsLyr*>(&group.Layer(l));
      if (models && models->ModelCount() > 0 && models->Settings())
        reach = std::max<int>(reach, DrawParamsOf(*models->Settings()).AntennaSize);
    }
  }
  return reach;
}

TRect2D ModelsZoomRect(const TdgtLayerManagerNode& layers, const TdgtViewPort& viewport, int extraPixels) {
  const int reach = ModelSymbolReach(layers);
  if (reach == 0) return layers.ModelsExtent();
  return PaddedByPixels(layers.ModelsExtent(), reach + extraPixels, viewport.TotalWidth(), viewport.TotalHeight());
}
