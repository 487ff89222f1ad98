#include "projection/CoordTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "projection/Projection.h"

namespace {

constexpr double MetreTolerance = 1e-3;
constexpr double DegreeTolerance = 1e-8;
// Points per rectangle edge, and per side of the lattice inside it.
constexpr int RectSamples = 21;

std::unique_ptr<TProjection> ProjectionOf(const TCoordSys& System) {
  auto Projection = CreateProjection();
  Projection->SetCoordSys(System);
  return Projection;
}

TCoordSys SystemOf(const TCoordParams& Params) {
  TCoordSys System;
  System.Params = Params;
  return System;
}

// Places spread over the region the source system is made for: around its
// central meridian and latitude of origin for a projection, over the world
// for longitude/latitude.
std::vector<TPoint2D> ComparisonPlaces(const TCoordParams& Source) {
  std::vector<TPoint2D> Places;
  if (Source.CoordType == ctLongLat) {
    for (const double Lon : {-150.0, -75.0, 0.0, 75.0, 150.0})
      for (const double Lat : {-60.0, -30.0, 0.0, 30.0, 60.0}) Places.push_back({Lon, Lat});
    return Places;
  }
  const double ToDegrees = 180 / std::numbers::pi;
  const double Lon0 = std::isfinite(Source.CentralMeridian) ? Source.CentralMeridian * ToDegrees : 0;
  const double Lat0 =
      std::isfinite(Source.OriginLatitude) ? std::clamp(Source.OriginLatitude * ToDegrees, -80.0, 80.0) : 0;
  for (const double DLon : {-2.0, -1.0, 0.0, 1.0, 2.0})
    for (const double DLat : {-2.0, -1.0, 0.0, 1.0, 2.0}) Places.push_back({Lon0 + DLon, Lat0 + DLat});
  return Places;
}

bool TryForwardFromWGS84(const TProjection& P, const TPoint2D& LongLat, TPoint2D& Out) {
  try {
    Out = P.ForwardFromWGS84(LongLat);
    return std::isfinite(Out.X) && std::isfinite(Out.Y);
  } catch (const EProjectionError&) {
    return false;
  }
}

// Both systems give every place the same coordinates (or neither has one).
bool PlaceEveryPointAlike(const TCoordSys& Source, const TProjection& A, const TProjection& B) {
  const double Tolerance = A.IsLongLat() ? DegreeTolerance : MetreTolerance;
  int Compared = 0;
  for (const TPoint2D& Place : ComparisonPlaces(Source.Params)) {
    TPoint2D PA, PB;
    const bool InA = TryForwardFromWGS84(A, Place, PA), InB = TryForwardFromWGS84(B, Place, PB);
    if (InA != InB) return false;
    if (!InA) continue;
    if (std::fabs(PA.X - PB.X) > Tolerance || std::fabs(PA.Y - PB.Y) > Tolerance) return false;
    ++Compared;
  }
  return Compared > 0;
}

TSystemRelation Relate(const TCoordSys& Source, const TCoordSys& Target, const TProjection& A, const TProjection& B) {
  if (Source.Params == Target.Params) return TSystemRelation::Same;
  const bool PlaneA = A.IsSet() && !A.IsEarth(), PlaneB = B.IsSet() && !B.IsEarth();
  if (PlaneA && PlaneB) return TSystemRelation::Same;
  if (!A.IsEarth() || !B.IsEarth()) return TSystemRelation::Unrelated;
  if (A.IsLongLat() == B.IsLongLat() && PlaceEveryPointAlike(Source, A, B)) return TSystemRelation::Same;
  return TSystemRelation::Transformable;
}

}  // namespace

TSystemRelation RelateCoordSystems(const TCoordSys& Source, const TCoordSys& Target) {
  return Relate(Source, Target, *ProjectionOf(Source), *ProjectionOf(Target));
}

TSystemRelation RelateCoordSystems(const TCoordParams& Source, const TCoordSys& Target) {
  return RelateCoordSystems(SystemOf(Source), Target);
}

TCoordTransform::TCoordTransform(const TCoordSys& Source, const TCoordSys& Target)
    : FSource(Source), FTarget(Target), FFrom(ProjectionOf(Source)), FTo(ProjectionOf(Target)) {
  const TSystemRelation Relation = Relate(FSource, FTarget, *FFrom, *FTo);
  if (Relation == TSystemRelation::Unrelated)
    throw EProjectionError(
        "The coordinate systems cannot be related: a plane beside an earth system, or a system "
        "that cannot be used");
  FIdentity = Relation == TSystemRelation::Same;
}

TCoordTransform::~TCoordTransform() = default;

bool TCoordTransform::Run(const TProjection& From, const TProjection& To, const TPoint2D& In, TPoint2D& Out) const {
  if (!std::isfinite(In.X) || !std::isfinite(In.Y)) return false;
  if (FIdentity) {
    Out = In;
    return true;
  }
  try {
    const TPoint2D Result = To.ForwardFromWGS84(From.InverseToWGS84(In));
    if (!std::isfinite(Result.X) || !std::isfinite(Result.Y)) return false;
    Out = Result;
    return true;
  } catch (const EProjectionError&) {
    return false;
  }
}

bool TCoordTransform::Forward(const TPoint2D& In, TPoint2D& Out) const { return Run(*FFrom, *FTo, In, Out); }
bool TCoordTransform::Inverse(const TPoint2D& In, TPoint2D& Out) const { return Run(*FTo, *FFrom, In, Out); }

TRect2D TCoordTransform::RunRect(const TProjection& From, const TProjection& To, const TRect2D& R) const {
  if (!ValidRectangle(R)) return EmptyRect2D;
  if (FIdentity) return R;
  TRect2D Result = EmptyRect2D;
  bool Any = false;
  const double Width = R.Right - R.Left, Height = R.Top - R.Bottom;
  for (int I = 0; I < RectSamples; ++I)
    for (int J = 0; J < RectSamples; ++J) {
      const TPoint2D P{R.Left + Width * I / (RectSamples - 1), R.Bottom + Height * J / (RectSamples - 1)};
      TPoint2D Q;
      if (!Run(From, To, P, Q)) continue;
      if (!Any) Result = TRect2D{Q.X, Q.Y, Q.X, Q.Y};
      RectExpand2(Result, Q.X, Q.Y);
      Any = true;
    }
  return Result;
}

TRect2D TCoordTransform::ForwardRect(const TRect2D& R) const { return RunRect(*FFrom, *FTo, R); }
TRect2D TCoordTransform::InverseRect(const TRect2D& R) const { return RunRect(*FTo, *FFrom, R); }
