#include "projection/Projection.h"

#include <geodesic.h>
#include <proj.h>

#include <cmath>
#include <numbers>

#include "core/ByteStream.h"
#include "core/Format.h"
#include "projection/ProjDefinition.h"

namespace {

constexpr uint32_t StreamVersion = 1;
constexpr double Deg2Rad = std::numbers::pi / 180;

struct TContextDeleter {
  void operator()(PJ_CONTEXT* C) const { proj_context_destroy(C); }
};
struct TPJDeleter {
  void operator()(PJ* P) const { proj_destroy(P); }
};
using TContextPtr = std::unique_ptr<PJ_CONTEXT, TContextDeleter>;
using TPJPtr = std::unique_ptr<PJ, TPJDeleter>;

std::string PointText(const TPoint2D& P) { return Format("(%.6f, %.6f)", {P.X, P.Y}); }

void RequireFinite(const TPoint2D& P) {
  if (!std::isfinite(P.X) || !std::isfinite(P.Y)) throw EProjectionError("Point " + PointText(P) + " is not a number");
}

}  // namespace

// The PROJ objects of the current system; each object has its own context so
// that errors of one never show in another.
struct TProjection::TProj {
  TContextPtr Context{proj_context_create()};
  TPJPtr Projection;  // longitude/latitude (radians) to metres; null when none is needed
  TPJPtr Datum;       // WGS 84 to the system's datum (radians); null without a shift

  TProj() { proj_log_level(Context.get(), PJ_LOG_NONE); }

  TPJPtr Create(const std::string& Definition) {
    PJ* P = proj_create(Context.get(), Definition.c_str());
    if (!P) {
      const int Error = proj_context_errno(Context.get());
      throw EDPSInvalid(std::string("PROJ refuses the system: ") + proj_context_errno_string(Context.get(), Error));
    }
    return TPJPtr(P);
  }

  // Runs P on a point given in degrees (Angular) or metres; the message of a
  // failure names What and the point as the caller gave it.
  PJ_COORD Transform(PJ* P, PJ_DIRECTION Direction, const TPoint2D& In, bool Angular, const char* What) const {
    const double Factor = Angular ? Deg2Rad : 1.0;
    proj_errno_reset(P);
    const PJ_COORD Out = proj_trans(P, Direction, proj_coord(In.X * Factor, In.Y * Factor, 0, 0));
    if (!std::isfinite(Out.xy.x) || !std::isfinite(Out.xy.y)) {
      const int Error = proj_errno(P);
      throw EProjectionError(std::string(What) + " " + PointText(In) + " failed: " +
                             (Error ? proj_context_errno_string(Context.get(), Error) : "no result"));
    }
    return Out;
  }
};

TProjection::TProjection() = default;
TProjection::~TProjection() = default;

void TProjection::Reset() {
  FIsSet = false;
  FProblem.clear();
  FDefinition.clear();
  FDatumDefinition.clear();
  FProj.reset();
}

void TProjection::SetCoordSys(const TCoordSys& CoordSys) {
  Reset();
  FCoordSys = CoordSys;
  FHasSystem = true;
  const TCoordParams& P = FCoordSys.Params;
  try {
    if (P.CoordType > ctNationalGrid) throw EDPSInvalid("Unknown coordinate type " + std::to_string(P.CoordType));
    if (P.CoordType >= ctProjected) FDefinition = ProjDefinition(P);
    FDatumDefinition = DatumShiftDefinition(P);
    auto Proj = std::make_unique<TProj>();
    if (!FDefinition.empty()) Proj->Projection = Proj->Create(FDefinition);
    if (!FDatumDefinition.empty()) Proj->Datum = Proj->Create(FDatumDefinition);
    FProj = std::move(Proj);
    FIsSet = true;
  } catch (const EDPSInvalid& E) {
    FProblem = E.Message();
    FDefinition.clear();
    FDatumDefinition.clear();
  }
}

void TProjection::SetFromMapInfo(const TCoordParams& Params) {
  TCoordSys System;
  System.Params = Params;
  SetCoordSys(System);
}

void TProjection::RequireSet() const {
  if (FIsSet) return;
  throw EProjectionError(FHasSystem ? "The coordinate system cannot be used: " + FProblem
                                    : std::string("No coordinate system is set"));
}

TPoint2D TProjection::Project(const TPoint2D& LongLat) const {
  if (!FProj || !FProj->Projection) return LongLat;
  const PJ_COORD C = FProj->Transform(FProj->Projection.get(), PJ_FWD, LongLat, true, "Projecting");
  return {C.xy.x, C.xy.y};
}

TPoint2D TProjection::Unproject(const TPoint2D& MapPoint) const {
  if (!FProj || !FProj->Projection) return MapPoint;
  const PJ_COORD C = FProj->Transform(FProj->Projection.get(), PJ_INV, MapPoint, false, "Unprojecting");
  return {C.lp.lam / Deg2Rad, C.lp.phi / Deg2Rad};
}

TPoint2D TProjection::Shift(const TPoint2D& LongLat, bool ToWGS84) const {
  if (!FProj || !FProj->Datum) return LongLat;
  const PJ_COORD C =
      FProj->Transform(FProj->Datum.get(), ToWGS84 ? PJ_INV : PJ_FWD, LongLat, true, "Shifting the datum of");
  return {C.lp.lam / Deg2Rad, C.lp.phi / Deg2Rad};
}

TPoint2D TProjection::Forward(const TPoint2D& LongLat) const {
  RequireSet();
  RequireFinite(LongLat);
  return Project(LongLat);
}

TPoint2D TProjection::Inverse(const TPoint2D& MapPoint) const {
  RequireSet();
  RequireFinite(MapPoint);
  return Unproject(MapPoint);
}

TPoint2D TProjection::ForwardFromWGS84(const TPoint2D& LongLat) const {
  RequireSet();
  RequireFinite(LongLat);
  return Project(Shift(LongLat, false));
}

TPoint2D TProjection::InverseToWGS84(const TPoint2D& MapPoint) const {
  RequireSet();
  RequireFinite(MapPoint);
  return Shift(Unproject(MapPoint), true);
}

double TProjection::SphericalDistance(const TPoint2D& A, const TPoint2D& B) const {
  for (const TPoint2D& P : {A, B}) {
    RequireFinite(P);
    if (std::fabs(P.Y) > 90) throw EProjectionError("Latitude of " + PointText(P) + " is beyond the pole");
  }
  double SemiMajor = 6378137, Flattening = 1 / 298.257223563;
  const TCoordParams& P = FCoordSys.Params;
  if (IsEarth() && P.SemiMajorAxis > 0 && P.SemiMinorAxis > 0 && P.SemiMinorAxis <= P.SemiMajorAxis) {
    SemiMajor = P.SemiMajorAxis;
    Flattening = (P.SemiMajorAxis - P.SemiMinorAxis) / P.SemiMajorAxis;
  }
  geod_geodesic Geodesic;
  geod_init(&Geodesic, SemiMajor, Flattening);
  double Distance = 0;
  geod_inverse(&Geodesic, A.Y, A.X, B.Y, B.X, &Distance, nullptr, nullptr);
  return Distance;
}

void TProjection::WriteToStream(TStream& Stream) const {
  TByteWriter Writer(Stream);
  Writer.WriteUInt32(StreamVersion);
  Writer.WriteUInt8(FHasSystem ? 1 : 0);
  FCoordSys.Write(Writer);
}

void TProjection::ReadFromStream(TStream& Stream) {
  TByteReader Reader(Stream);
  const uint32_t Version = Reader.ReadUInt32("projection block version");
  if (Version != StreamVersion)
    throw EDPSInvalid("Unknown projection block version " + std::to_string(Version));
  const uint8_t HasSystem = Reader.ReadUInt8("projection block flag");
  if (HasSystem > 1) throw EDPSInvalid("Damaged projection block (flag " + std::to_string(HasSystem) + ")");
  TCoordSys System;
  System.Read(Reader);
  if (HasSystem) {
    SetCoordSys(System);
    return;
  }
  Reset();
  FCoordSys = System;
  FHasSystem = false;
}

std::unique_ptr<TProjection> CreateProjection() { return std::make_unique<TProjection>(); }
