#pragma once
// The projection step of a projected system: longitude/latitude in degrees
// on the system's own ellipsoid to map metres, and back. Most projections are
// PROJ's; the few that PROJ lacks or gets wrong for the library's records are
// computed here (see ProjDefinition.cpp).
#include <memory>
#include <string>

#include "geometry/Geometry2D.h"

class TPlaneProjection {
public:
  virtual ~TPlaneProjection() = default;
  // Both raise EProjectionError for a point the projection does not cover.
  virtual TPoint2D Forward(const TPoint2D& longLat) const = 0;
  virtual TPoint2D Inverse(const TPoint2D& mapPoint) const = 0;
  // How the step is computed: the PROJ definition, or the method and
  // parameters of an own projection.
  virtual const std::string& Definition() const = 0;
};

// Where a projection's map lies: what the Newton inverse starts from and
// keeps its search within.
struct TMapFrame {
  double CentralMeridian = 0;  // degrees
  double FalseEasting = 0;
  double FalseNorthing = 0;
  double Radius = 1;  // metres per radian near the origin
};

// A PROJ projection. Where PROJ has no inverse, the inverse is found by
// Newton iteration on the forward (InverseByNewton). Raises EDPSInvalid
// when PROJ refuses the definition.
std::unique_ptr<TPlaneProjection> CreateProjPlaneProjection(const std::string& definition, const TMapFrame& frame);

// How messages name a point.
std::string PointText(const TPoint2D& point);
