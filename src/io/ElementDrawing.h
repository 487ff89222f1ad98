#pragma once
// Drawing helpers of vector map elements shared with map views.

#include <QPainter>
#include <QPoint>

#include "geometry/Geometry2D.h"

namespace DigitalMapElements {

class TdgtPoint;

// How a map view marks a point: the box from (x - 2, y - 2) to (x + 2,
// y + 2) in the current pen and fill, only when the point lies in the view.
// (The point's own Draw sets a single pixel.)
bool DrawPointMark(const TdgtPoint& point, QPainter& canvas, const TRect2D& viewRect, float scale,
                   const QPoint& origin);

}  // namespace DigitalMapElements
