/*
 * Decides how two coordinate systems relate and moves points and rectangles between them. Each
 * system gets its own TProjection. Relate calls systems the same when their parameters match, when
 * both are planes, or when a lattice of places projected from WGS 84 lands alike in both.
 * TCoordTransform runs Relate once, in its constructor, and keeps only the identity flag. Later
 * calls either copy coordinates unchanged or pass them through WGS 84 longitude/latitude.
 */
#include "projection/CoordTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "projection/Projection.h"

namespace {

// Allowed disagreement per axis: metres for projected systems, degrees for longitude/latitude.
constexpr double MetreTolerance = 1e-3;
constexpr double DegreeTolerance = 1e-8;
// Points per rectangle edge, and per side of the lattice inside it.
constexpr int RectSamples = 21;

// The caller owns the returned projection; it is set to the system before use.
std::unique_ptr<TProjection> ProjectionOf(const TCoordSys& system) {
  auto Projection = CreateProjection();
  Projection->SetCoordSys(system);
  return Projection;
}

// Only Params is filled; the other fields of TCoordSys keep their defaults.
TCoordSys SystemOf(const TCoordParams& params) {
  TCoordSys System;
  System.Params = params;
  return System;
}

// Places spread over the region the source system is made for: around its
// central meridian and latitude of origin for a projection, over the world
// for longitude/latitude.
std::vector<TPoint2D> ComparisonPlaces(const TCoordParams& source) {
  std::vector<TPoint2D> Places;
  // For longitude/latitude, 25 places on a 5 by 5 grid cover most of the world.
  if (source.CoordType == ctLongLat) {
    for (const double Lon : {-150.0, -75.0, 0.0, 75.0, 150.0})
      for (const double Lat : {-60.0, -30.0, 0.0, 30.0, 60.0}) Places.push_back({Lon, Lat});
    return Places;
  }
  // The parameters hold radians. A central meridian of 15 degrees gives longitudes 13 to 17. A
  // non-finite value falls back to 0. Clamping the latitude to ±80 keeps the lattice within ±82.
  const double ToDegrees = 180 / std::numbers::pi;
  const double Lon0 = std::isfinite(source.CentralMeridian) ? source.CentralMeridian * ToDegrees : 0;
  const double Lat0 =
      std::isfinite(source.OriginLatitude) ? std::clamp(source.OriginLatitude * ToDegrees, -80.0, 80.0) : 0;
  for (const double DLon : {-2.0, -1.0, 0.0, 1.0, 2.0})
    for (const double DLat : {-2.0, -1.0, 0.0, 1.0, 2.0}) Places.push_back({Lon0 + DLon, Lat0 + DLat});
  return Places;
}

// A thrown EProjectionError and a non-finite result both count as the place having no coordinates.
bool TryForwardFromWGS84(const TProjection& p, const TPoint2D& longLat, TPoint2D& out) {
  try {
    out = p.ForwardFromWGS84(longLat);
    return std::isfinite(out.X) && std::isfinite(out.Y);
  } catch (const EProjectionError&) {
    return false;
  }
}

// Both systems give every place the same coordinates (or neither has one).
bool PlaceEveryPointAlike(const TCoordSys& source, const TProjection& a, const TProjection& b) {
  const double Tolerance = a.IsLongLat() ? DegreeTolerance : MetreTolerance;
  int Compared = 0;
  for (const TPoint2D& Place : ComparisonPlaces(source.Params)) {
    TPoint2D PA, PB;
    const bool InA = TryForwardFromWGS84(a, Place, PA), InB = TryForwardFromWGS84(b, Place, PB);
    // A place that only one system can project shows that they differ.
    if (InA != InB) return false;
    if (!InA) continue;
    if (std::fabs(PA.X - PB.X) > Tolerance || std::fabs(PA.Y - PB.Y) > Tolerance) return false;
    ++Compared;
  }
  // At least one place must have been compared, so two systems that project none of them are not
  // called the same.
  return Compared > 0;
}

TSystemRelation Relate(const TCoordSys& source, const TCoordSys& target, const TProjection& a, const TProjection& b) {
  if (source.Params == target.Params) return TSystemRelation::Same;
  // Two set non-earth systems are both plain planes and count as the same. Otherwise, if either
  // side is not an earth system, they are unrelated.
  const bool PlaneA = a.IsSet() && !a.IsEarth(), PlaneB = b.IsSet() && !b.IsEarth();
  if (PlaneA && PlaneB) return TSystemRelation::Same;
  if (!a.IsEarth() || !b.IsEarth()) return TSystemRelation::Unrelated;
  // The lattice test runs only when both sides are longitude/latitude or both are projected, since
  // degrees never match metres.
  if (a.IsLongLat() == b.IsLongLat() && PlaceEveryPointAlike(source, a, b)) return TSystemRelation::Same;
  return TSystemRelation::Transformable;
}

}  // namespace

TSystemRelation RelateCoordSystems(const TCoordSys& source, const TCoordSys& target) {
  return Relate(source, target, *ProjectionOf(source), *ProjectionOf(target));
}

TSystemRelation RelateCoordSystems(const TCoordParams& source, const TCoordSys& target) {
  return RelateCoordSystems(SystemOf(source), target);
}

TCoordTransform::TCoordTransform(const TCoordSys& source, const TCoordSys& target)
    : FSource(source), FTarget(target), FFrom(ProjectionOf(source)), FTo(ProjectionOf(target)) {
  // The projections are built once here and reused by every Forward and Inverse call.
  const TSystemRelation Relation = Relate(FSource, FTarget, *FFrom, *FTo);
  if (Relation == TSystemRelation::Unrelated)
    throw EProjectionError(
        "The coordinate systems cannot be related: a plane beside an earth system, or a system "
        "that cannot be used");
  FIdentity = Relation == TSystemRelation::Same;
}

TCoordTransform::~TCoordTransform() = default;

bool TCoordTransform::Run(const TProjection& from, const TProjection& to, const TPoint2D& in, TPoint2D& out) const {
  // Non-finite input is refused even for an identity transform.
  if (!std::isfinite(in.X) || !std::isfinite(in.Y)) return false;
  if (FIdentity) {
    out = in;
    return true;
  }
  try {
    // The source inverse and datum shift reach WGS 84 longitude/latitude; the target's forward
    // leaves it.
    const TPoint2D Result = to.ForwardFromWGS84(from.InverseToWGS84(in));
    if (!std::isfinite(Result.X) || !std::isfinite(Result.Y)) return false;
    out = Result;
    return true;
  } catch (const EProjectionError&) {
    return false;
  }
}

bool TCoordTransform::Forward(const TPoint2D& in, TPoint2D& out) const { return Run(*FFrom, *FTo, in, out); }
// Inverse runs the same path with the two projections swapped.
bool TCoordTransform::Inverse(const TPoint2D& in, TPoint2D& out) const { return Run(*FTo, *FFrom, in, out); }

TRect2D TCoordTransform::RunRect(const TProjection& from, const TProjection& to, const TRect2D& r) const {
  if (!ValidRectangle(r)) return EmptyRect2D;
  if (FIdentity) return r;
  TRect2D Result = EmptyRect2D;
  bool Any = false;
  const double Width = r.Right - r.Left, Height = r.Top - r.Bottom;
  for (int I = 0; I < RectSamples; ++I)
    for (int J = 0; J < RectSamples; ++J) {
      // I / (RectSamples - 1) runs from 0 to 1 inclusive, so edges and corners are sampled. For
      // Left 0 and Right 100, X takes 0, 5, ... 100.
      const TPoint2D P{r.Left + Width * I / (RectSamples - 1), r.Bottom + Height * J / (RectSamples - 1)};
      TPoint2D Q;
      if (!Run(from, to, P, Q)) continue;
      // The first converted point starts the result; later ones widen it.
      if (!Any) Result = TRect2D{Q.X, Q.Y, Q.X, Q.Y};
      RectExpand2(Result, Q.X, Q.Y);
      Any = true;
    }
  // If no sample converted, the result stays EmptyRect2D.
  return Result;
}

TRect2D TCoordTransform::ForwardRect(const TRect2D& r) const { return RunRect(*FFrom, *FTo, r); }
TRect2D TCoordTransform::InverseRect(const TRect2D& r) const { return RunRect(*FTo, *FFrom, r); }
