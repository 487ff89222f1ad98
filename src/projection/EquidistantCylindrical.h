#pragma once
// The equidistant cylindrical on the ellipsoid (EPSG method 1028): x runs
// along the standard parallel at its true length, y is the meridian arc
// from the latitude of origin. PROJ has only the spherical form, which is
// tens of kilometres off on an ellipsoid at mid latitudes.
#include <array>
#include <string>

#include "projection/CoordRecords.h"
#include "projection/PlaneProjection.h"

class TEquidistantCylindrical final : public TPlaneProjection {
public:
  // The axes, origin and false origin of Params with StandardParallel
  // (radians); Definition describes them. Raises EDPSInvalid for a standard
  // parallel at a pole, where the parallels have no length.
  TEquidistantCylindrical(const TCoordParams& params, double standardParallel, std::string definition);

  TPoint2D Forward(const TPoint2D& longLat) const override;
  TPoint2D Inverse(const TPoint2D& mapPoint) const override;
  const std::string& Definition() const override { return FDefinition; }

private:
  // Length of the meridian from the equator to Latitude (radians).
  double MeridianArc(double latitude) const;
  // The latitude (radians) whose meridian arc is Arc.
  double LatitudeOfArc(double arc) const;

  double FA, FE2;
  double FArcScale;                 // metres per radian of rectifying latitude
  std::array<double, 4> FArcTerms;  // of sin 2, 4, 6 and 8 times the latitude
  double FParallelRadius;           // metres per radian of longitude
  double FCentralMeridian;          // radians
  double FOriginArc;                // meridian arc of the latitude of origin
  double FFalseEasting, FFalseNorthing;
  std::string FDefinition;
};
