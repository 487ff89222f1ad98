#pragma once
// Drawing in a map's own coordinate system for a view of another: a
// viewport in the map's system that covers what the view shows at about
// the view's resolution, and the copy of its pixels to the view's pixels
// through their places. Algorithms that need a grid's neighbourhood (relief
// shading, contours) work there as they do in a view of the map's own
// system.
#include <QImage>

#include <functional>
#include <memory>
#include <vector>

#include "display/ContourLines.h"

class TCoordTransform;
class TdgtViewPort;

// A viewport in Transform's source system over the part of Viewport's
// picture Target that has a place there, about as fine as the picture. Null
// when no part has one.
std::unique_ptr<TdgtViewPort> MapSystemViewOf(const TdgtViewPort& viewport, const TCoordTransform& transform,
                                              const QImage& target);

// Each pixel of Viewport's draw buffer whose place Covered accepts takes the
// colour of MapView's pixel at that place.
using TPlaceCovered = std::function<bool(double mapX, double mapY)>;
void CopyPlacedPixels(TdgtViewPort& viewport, const TCoordTransform& transform, const TdgtViewPort& mapView,
                      const TPlaceCovered& covered, uint8_t alpha, bool blend);

// Moves segments from the map's system into the view's; a segment with an
// end that has no place there is dropped.
void PlaceSegments(std::vector<TContourSegment>& segments, const TCoordTransform& transform);
