#pragma once
// Moving coordinates from one coordinate system into another, so that maps
// of different systems are drawn together, each in its place.
//
// Systems are compared by what they mean, not by how their records encode
// it: two systems are the same when they put the same places at the same
// coordinates. The test projects a lattice of places around the source
// system's natural origin into both systems (datum shifts included) and asks
// for agreement within a millimetre (a hundred-millionth of a degree for
// longitude/latitude). A UTM zone, the transverse Mercator that spells out
// its parameters and the same system read from WKT or PROJ text therefore
// compare equal, while two zones or two datums do not.
//
// Two earth systems always relate: the transformation goes through WGS 84
// longitude/latitude (the source's inverse and datum shift, then the
// target's). A non-earth (plain plane) system relates only to another plane,
// as the same system.
#include <memory>

#include "geometry/Geometry2D.h"
#include "projection/CoordRecords.h"

class TProjection;

enum class TSystemRelation {
  Same,           // coordinates carry over unchanged
  Transformable,  // both are earth systems: points move through WGS 84
  Unrelated       // a plane beside an earth system, or a system that cannot be used
};

TSystemRelation RelateCoordSystems(const TCoordSys& source, const TCoordSys& target);
TSystemRelation RelateCoordSystems(const TCoordParams& source, const TCoordSys& target);

class TCoordTransform {
public:
  // Raises EProjectionError when the systems are unrelated.
  TCoordTransform(const TCoordSys& source, const TCoordSys& target);
  ~TCoordTransform();
  TCoordTransform(const TCoordTransform&) = delete;
  TCoordTransform& operator=(const TCoordTransform&) = delete;

  bool IsIdentity() const { return FIdentity; }
  const TCoordSys& Source() const { return FSource; }
  const TCoordSys& Target() const { return FTarget; }

  // False, with Out unchanged, where the point has no place in the other
  // system (beyond a projection's domain, or not a number).
  bool Forward(const TPoint2D& in, TPoint2D& out) const;
  bool Inverse(const TPoint2D& in, TPoint2D& out) const;
  // The extent in the other system of a rectangle: its edges densified (a
  // straight edge bends under most projections) and its inside sampled, so
  // that a pole or a meridian inside is not missed. EmptyRect2D when no
  // point converts.
  TRect2D ForwardRect(const TRect2D& r) const;
  TRect2D InverseRect(const TRect2D& r) const;

private:
  bool Run(const TProjection& from, const TProjection& to, const TPoint2D& in, TPoint2D& out) const;
  TRect2D RunRect(const TProjection& from, const TProjection& to, const TRect2D& r) const;

  TCoordSys FSource, FTarget;
  bool FIdentity = false;
  std::unique_ptr<TProjection> FFrom, FTo;
};
