/*
 * Holds one coordinate system and the computations built from it: a projection step and an
 * optional PROJ datum shift, created together by SetCoordSys and replaced as a whole. Conversions
 * check that a usable system is set and that the point is finite, then run the shift and the step
 * in the order their direction needs. The system is stored in a versioned stream block, and
 * reading one rebuilds the computations through SetCoordSys.
 */
#include "projection/Projection.h"

#include <cmath>
#include <numbers>

#include "core/ByteStream.h"
#include "projection/PlaneProjection.h"
#include "projection/ProjDefinition.h"
#include "projection/ProjOperation.h"

namespace {

// Written first in each block; ReadFromStream refuses any other version.
constexpr uint32_t StreamVersion = 1;
constexpr double Deg2Rad = std::numbers::pi / 180;

void RequireFinite(const TPoint2D& p) {
  if (!std::isfinite(p.X) || !std::isfinite(p.Y)) throw EProjectionError("Point " + PointText(p) + " is not a number");
}

}  // namespace

// The computations of the current system.
struct TProjection::TProj {
  std::unique_ptr<TPlaneProjection> Projection;  // null when none is needed
  std::unique_ptr<TProjOperation> Datum;         // WGS 84 to the system's datum; null without a shift
};

TProjection::TProjection() = default;
TProjection::~TProjection() = default;

// Clears only what SetCoordSys derives; FCoordSys and FHasSystem are left for the caller to set.
void TProjection::Reset() {
  FIsSet = false;
  FProblem.clear();
  FDefinition.clear();
  FDatumDefinition.clear();
  FProj.reset();
}

void TProjection::SetCoordSys(const TCoordSys& coordSys) {
  Reset();
  FCoordSys = coordSys;
  FHasSystem = true;
  const TCoordParams& P = FCoordSys.Params;
  // Everything is built into a local and moved in at the end, so an EDPSInvalid from any step
  // leaves FProj null and FIsSet false, with the reason in FProblem.
  try {
    if (P.CoordType > ctNationalGrid) throw EDPSInvalid("Unknown coordinate type " + std::to_string(P.CoordType));
    auto Proj = std::make_unique<TProj>();
    // Long/lat and non-earth types get no projection step, so Project and Unproject pass their
    // points through.
    if (P.CoordType >= ctProjected) Proj->Projection = CreatePlaneProjection(P);
    const std::string DatumDefinition = DatumShiftDefinition(P);
    if (!DatumDefinition.empty()) Proj->Datum = std::make_unique<TProjOperation>(DatumDefinition);
    FDefinition = Proj->Projection ? Proj->Projection->Definition() : "";
    FDatumDefinition = DatumDefinition;
    FProj = std::move(Proj);
    FIsSet = true;
  } catch (const EDPSInvalid& E) {
    FProblem = E.Message();
    FDefinition.clear();
    FDatumDefinition.clear();
  }
}

void TProjection::SetFromMapInfo(const TCoordParams& params) {
  TCoordSys System;
  System.Params = params;
  SetCoordSys(System);
}

void TProjection::RequireSet() const {
  if (FIsSet) return;
  throw EProjectionError(FHasSystem ? "The coordinate system cannot be used: " + FProblem
                                    : std::string("No coordinate system is set"));
}

TPoint2D TProjection::Project(const TPoint2D& longLat) const {
  if (!FProj || !FProj->Projection) return longLat;
  return FProj->Projection->Forward(longLat);
}

TPoint2D TProjection::Unproject(const TPoint2D& mapPoint) const {
  if (!FProj || !FProj->Projection) return mapPoint;
  return FProj->Projection->Inverse(mapPoint);
}

// The datum operation goes from WGS 84 to the system's datum, so the way to WGS 84 is its backward
// run.
TPoint2D TProjection::Shift(const TPoint2D& longLat, bool toWgS84) const {
  if (!FProj || !FProj->Datum) return longLat;
  return FProj->Datum->Run(toWgS84, longLat, true, true, "Shifting the datum of");
}

TPoint2D TProjection::Forward(const TPoint2D& longLat) const {
  RequireSet();
  RequireFinite(longLat);
  return Project(longLat);
}

TPoint2D TProjection::Inverse(const TPoint2D& mapPoint) const {
  RequireSet();
  RequireFinite(mapPoint);
  return Unproject(mapPoint);
}

TPoint2D TProjection::ForwardFromWGS84(const TPoint2D& longLat) const {
  RequireSet();
  RequireFinite(longLat);
  // Onto the system's datum first, then projected; InverseToWGS84 undoes the two steps in reverse
  // order.
  return Project(Shift(longLat, false));
}

TPoint2D TProjection::InverseToWGS84(const TPoint2D& mapPoint) const {
  RequireSet();
  RequireFinite(mapPoint);
  return Shift(Unproject(mapPoint), true);
}

double TProjection::SphericalDistance(const TPoint2D& a, const TPoint2D& b) const {
  for (const TPoint2D& P : {a, b}) {
    RequireFinite(P);
    if (std::fabs(P.Y) > 90) throw EProjectionError("Latitude of " + PointText(P) + " is beyond the pole");
  }
  // WGS 84 axes, used unless a set earth system has positive axes with the minor not above the
  // major.
  double SemiMajor = 6378137, SemiMinor = 6356752.314245179;
  const TCoordParams& P = FCoordSys.Params;
  if (IsEarth() && P.SemiMajorAxis > 0 && P.SemiMinorAxis > 0 && P.SemiMinorAxis <= P.SemiMajorAxis) {
    SemiMajor = P.SemiMajorAxis;
    SemiMinor = P.SemiMinorAxis;
  }
  // For WGS 84 this is about 6371008.8 m; two equator points 90 degrees of longitude apart give
  // Across 1, Along 0, Towards 0, an angle of pi/2 and about 10007557 m.
  const double MeanRadius = (2 * SemiMajor + SemiMinor) / 3;
  // The central angle in the form that stays exact for near and for
  // antipodal points alike.
  const double Lat1 = a.Y * Deg2Rad, Lat2 = b.Y * Deg2Rad, DLon = (b.X - a.X) * Deg2Rad;
  const double Across = std::cos(Lat2) * std::sin(DLon);
  const double Along = std::cos(Lat1) * std::sin(Lat2) - std::sin(Lat1) * std::cos(Lat2) * std::cos(DLon);
  const double Towards = std::sin(Lat1) * std::sin(Lat2) + std::cos(Lat1) * std::cos(Lat2) * std::cos(DLon);
  return MeanRadius * std::atan2(std::hypot(Across, Along), Towards);
}

void TProjection::WriteToStream(TStream& stream) const {
  TByteWriter Writer(stream);
  Writer.WriteUInt32(StreamVersion);
  // The system is written whether or not one was given, so the stored bytes come back on reading.
  Writer.WriteUInt8(FHasSystem ? 1 : 0);
  FCoordSys.Write(Writer);
}

void TProjection::ReadFromStream(TStream& stream) {
  TByteReader Reader(stream);
  const uint32_t Version = Reader.ReadUInt32("projection block version");
  if (Version != StreamVersion) throw EDPSInvalid("Unknown projection block version " + std::to_string(Version));
  const uint8_t HasSystem = Reader.ReadUInt8("projection block flag");
  if (HasSystem > 1) throw EDPSInvalid("Damaged projection block (flag " + std::to_string(HasSystem) + ")");
  // The whole block is read before the object changes, so a damaged block raises with the previous
  // state intact.
  TCoordSys System;
  System.Read(Reader);
  if (HasSystem) {
    SetCoordSys(System);
    return;
  }
  // A block without a system keeps its stored bytes but leaves nothing usable.
  Reset();
  FCoordSys = System;
  FHasSystem = false;
}

std::unique_ptr<TProjection> CreateProjection() { return std::make_unique<TProjection>(); }
