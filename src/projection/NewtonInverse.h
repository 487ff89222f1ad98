#pragma once
// The inverse of a projection that has a forward transform only.
#include <functional>

#include "projection/PlaneProjection.h"

using TForwardFunction = std::function<TPoint2D(const TPoint2D&)>;

// The longitude/latitude (degrees) that Forward maps onto MapPoint, found by
// Newton iteration. It starts where a plate carree of the frame's radius
// would put the point and searches between the poles and within 180 degrees
// of the central meridian, and gives the longitude within -180..180 as
// PROJ's inverses do. Raises EProjectionError when no position there
// maps within a micrometre of MapPoint after a bounded number of steps: the
// point lies outside the projection's map.
TPoint2D InverseByNewton(const TForwardFunction& forward, const TPoint2D& mapPoint, const TMapFrame& frame);
