#pragma once
// Zooming to the network models leaves room for their symbols: a site at the
// edge of the models' extent is drawn whole, not cut in half.
#include "geometry/Geometry2D.h"

class TdgtLayerManagerNode;
class TdgtViewPort;

// `extent` grown so that, once fitted into a view of `width` × `height`
// pixels, at least `pixels` are left beyond it on every side. An invalid
// extent, or a view too small for the margin, comes back as it was.
TRect2D PaddedByPixels(const TRect2D& extent, int pixels, int width, int height);

// How far the models' symbols reach from their positions, in pixels: the
// longest antenna mark of the models layers shown (0 without models).
int ModelSymbolReach(const TdgtLayerManagerNode& layers);

// The models' extent padded by their symbols' reach and `extraPixels` (what
// covers the picture's edges) in `viewport`.
TRect2D ModelsZoomRect(const TdgtLayerManagerNode& layers, const TdgtViewPort& viewport, int extraPixels);
