/*
 * Registers the raster, vector, SpGrid and symbol theme layer classes, in that order, through
 * RegisterLayerIfFree.
 */
#include "themes/ThemeLayerKinds.h"

#include "themes/LayerThemeRaster.h"
#include "themes/LayerThemeSymbol.h"
#include "themes/LayerThemeVector.h"

void RegisterThemeLayerKinds() {
  RegisterLayerIfFree<TdgtLayerThemeRaster>();
  RegisterLayerIfFree<TdgtLayerThemeVector>();
  RegisterLayerIfFree<TdgtLayerThemeSpGrid>();
  RegisterLayerIfFree<TdgtLayerThemeSymbol>();
}
