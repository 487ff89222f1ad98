#pragma once
// The projection object: converts between geographic longitude/latitude
// (degrees) and map coordinates of one coordinate system, over PROJ and a
// few projections of its own (ProjDefinition.cpp).
//
// Forward and Inverse work on the system's own datum. ForwardFromWGS84 and
// InverseToWGS84 add the datum's shift to WGS 84 (the datum of GPS positions)
// when the system names a datum with one: the datum list entry of its datum
// number, the row of the datum list for a UTM local grid, or a MapInfo custom
// datum. Map coordinates are metres; the distance unit of the parameters is
// for display only. A non-earth system passes points through unchanged.
#include <zevAveveve.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/Exceptions.h"
#include "projection/CoordRecords.h"

class TStream;

// A conversion that cannot be done: no usable system, or a point outside
// what the projection covers.
ZEV_DECLARE_EXCEPTION(EProjectionError, EDPSException);

class TProjection {
public:
  TProjection();
  ~TProjection();
  TProjection(const TProjection&) = delete;
  TProjection& operator=(const TProjection&) = delete;

  // Takes the system; never raises. A system that cannot be used (see
  // Problem) leaves the object not set, and conversions then raise.
  void SetCoordSys(const TCoordSys& coordSys);
  // Exactly the bytes last set (all zero before).
  const TCoordSys& CoordSys() const { return FCoordSys; }
  void GetCoordSys(TCoordSys& coordSys) const { coordSys = FCoordSys; }
  // The system of an imported MapInfo table, from the parameters the
  // importer built (custom datums in the further parameters).
  void SetFromMapInfo(const TCoordParams& params);

  TPoint2D Forward(const TPoint2D& longLat) const;
  TPoint2D Inverse(const TPoint2D& mapPoint) const;
  TPoint2D ForwardFromWGS84(const TPoint2D& longLat) const;
  TPoint2D InverseToWGS84(const TPoint2D& mapPoint) const;

  // Great-circle distance in metres between two longitude/latitude points,
  // on the sphere of the mean radius (2a + b) / 3 of the system's ellipsoid
  // (of WGS 84 when the system has no usable one).
  double SphericalDistance(const TPoint2D& a, const TPoint2D& b) const;

  // A usable system is set.
  bool IsSet() const { return FIsSet; }
  // Why the last system given is not usable; empty otherwise.
  const std::string& Problem() const { return FProblem; }
  // Map coordinates have a geographic meaning (any type but non-earth).
  bool IsEarth() const { return FIsSet && FCoordSys.Params.CoordType != ctNonEarth; }
  // Map coordinates are longitude/latitude themselves, so distances are
  // measured on the ellipsoid rather than in the plane.
  bool IsLongLat() const { return FIsSet && FCoordSys.Params.CoordType == ctLongLat; }
  uint8_t CoordType() const { return FCoordSys.Params.CoordType; }
  // How the projection step and the datum shift are computed: PROJ
  // definitions, or an own projection's method and parameters (empty when
  // none is needed).
  const std::string& Definition() const { return FDefinition; }
  const std::string& DatumDefinition() const { return FDatumDefinition; }

  // The object's own block inside the geo set file.
  void WriteToStream(TStream& stream) const;
  // Raises EReadError or EDPSInvalid on a damaged block and then stays as it
  // was.
  void ReadFromStream(TStream& stream);

private:
  struct TProj;
  void Reset();
  TPoint2D Project(const TPoint2D& longLat) const;
  TPoint2D Unproject(const TPoint2D& mapPoint) const;
  TPoint2D Shift(const TPoint2D& longLat, bool toWgS84) const;
  void RequireSet() const;

  TCoordSys FCoordSys;
  bool FHasSystem = false;  // a system was given, usable or not
  bool FIsSet = false;
  std::string FProblem;
  std::string FDefinition;
  std::string FDatumDefinition;
  std::unique_ptr<TProj> FProj;
};

// A new projection object, owned by the caller.
std::unique_ptr<TProjection> CreateProjection();
