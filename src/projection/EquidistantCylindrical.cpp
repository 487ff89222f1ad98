/*
 * Projects longitude/latitude in degrees to map metres on an ellipsoid and back. x is the wrapped
 * longitude difference times the radius of the standard parallel, and y is the meridian arc from
 * the latitude of origin. The constructor precomputes every coefficient that Forward and Inverse
 * read, and Inverse undoes the arc series through LatitudeOfArc.
 */
#include "projection/EquidistantCylindrical.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "projection/Projection.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Deg2Rad = Pi / 180;
constexpr int MaxArcIterations = 10;

// Longitude (radians) brought into -pi..pi.
double Wrapped(double longitude) { return std::remainder(longitude, 2 * Pi); }

}  // namespace

TEquidistantCylindrical::TEquidistantCylindrical(const TCoordParams& p, double standardParallel, std::string definition)
    : FA(p.SemiMajorAxis),
      FE2(1 - (p.SemiMinorAxis * p.SemiMinorAxis) / (p.SemiMajorAxis * p.SemiMajorAxis)),
      FCentralMeridian(p.CentralMeridian),
      FFalseEasting(p.FalseEasting),
      FFalseNorthing(p.FalseNorthing),
      FDefinition(std::move(definition)) {
  // The negated test refuses a NaN parallel as well; near a pole the parallel radius that Inverse
  // divides by goes to 0.
  if (!(std::fabs(standardParallel) < Pi / 2 - 1e-10))
    throw EDPSInvalid("The standard parallel of the equidistant cylindrical must lie between the poles");
  // Helmert's series of the meridian arc in the third flattening n; the
  // terms left out are below a micrometre on the earth.
  const double N = (p.SemiMajorAxis - p.SemiMinorAxis) / (p.SemiMajorAxis + p.SemiMinorAxis);
  const double N2 = N * N, N3 = N2 * N, N4 = N3 * N;
  FArcScale = FA / (1 + N) * (1 + N2 / 4 + N4 / 64);
  // Dividing out FArcScale makes MeridianArc return FArcScale times the latitude plus the sine
  // terms; at 90 degrees every sine vanishes, so the arc is FArcScale times pi/2.
  const double Ratio = FA / (1 + N) / FArcScale;
  FArcTerms = {-Ratio * 1.5 * (N - N3 / 8), Ratio * 15.0 / 16 * (N2 - N4 / 4), -Ratio * 35.0 / 48 * N3,
               Ratio * 315.0 / 512 * N4};
  const double SinParallel = std::sin(standardParallel);
  FParallelRadius = FA * std::cos(standardParallel) / std::sqrt(1 - FE2 * SinParallel * SinParallel);
  FOriginArc = MeridianArc(p.OriginLatitude);
}

double TEquidistantCylindrical::MeridianArc(double latitude) const {
  double Sum = latitude;
  for (size_t K = 0; K < FArcTerms.size(); ++K) Sum += FArcTerms[K] * std::sin(2.0 * (K + 1) * latitude);
  return FArcScale * Sum;
}

double TEquidistantCylindrical::LatitudeOfArc(double arc) const {
  // Newton on the arc, whose derivative is the meridian's radius of
  // curvature; the rectifying latitude is within a tenth of a degree.
  double Latitude = arc / FArcScale;
  for (int I = 0; I < MaxArcIterations; ++I) {
    const double Sin = std::sin(Latitude);
    const double W = 1 - FE2 * Sin * Sin;
    // Each step divides the arc error by the meridian radius a (1 - e2) / W^1.5; after
    // MaxArcIterations the last estimate is returned as it stands.
    const double Change = (arc - MeridianArc(Latitude)) * W * std::sqrt(W) / (FA * (1 - FE2));
    Latitude += Change;
    if (std::fabs(Change) < 1e-14) break;
  }
  return Latitude;
}

TPoint2D TEquidistantCylindrical::Forward(const TPoint2D& longLat) const {
  if (std::fabs(longLat.Y) > 90)
    throw EProjectionError("Projecting " + PointText(longLat) + " failed: the latitude is beyond the pole");
  // Wrapping keeps x within half a circumference of the false easting, e.g. 190 degrees east with
  // a central meridian of 0 maps as -170.
  const double Longitude = Wrapped(longLat.X * Deg2Rad - FCentralMeridian);
  return {FFalseEasting + FParallelRadius * Longitude, FFalseNorthing + MeridianArc(longLat.Y * Deg2Rad) - FOriginArc};
}

TPoint2D TEquidistantCylindrical::Inverse(const TPoint2D& mapPoint) const {
  const double Arc = mapPoint.Y - FFalseNorthing + FOriginArc;
  const double PoleArc = MeridianArc(Pi / 2);
  // The relative slack lets a point on the pole line pass despite rounding; the clamp below keeps
  // the iterated latitude between the poles.
  if (std::fabs(Arc) > PoleArc * (1 + 1e-12))
    throw EProjectionError("Unprojecting " + PointText(mapPoint) + " failed: the point lies beyond the pole");
  const double Latitude = std::clamp(LatitudeOfArc(Arc), -Pi / 2, Pi / 2);
  const double Longitude = Wrapped(FCentralMeridian + (mapPoint.X - FFalseEasting) / FParallelRadius);
  return {Longitude / Deg2Rad, Latitude / Deg2Rad};
}
