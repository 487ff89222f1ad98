#include "import/UsgsDemSystem.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/Format.h"
#include "projection/CoordSysLibrary.h"
#include "projection/CoordSysText.h"

namespace {

constexpr int GeographicSystem = 0, UTMSystem = 1, StatePlaneSystem = 2;
constexpr int Radians = 0, Feet = 1, Metres = 2, ArcSeconds = 3;
constexpr int NAD27 = 1, NAD83 = 4;
// The DEM standard's feet are US survey feet.
constexpr double MetresPerSurveyFoot = 1200.0 / 3937.0;
constexpr double Deg2Rad = std::numbers::pi / 180;
// "FootUSsurvey" of the distance unit list, kept for display.
constexpr uint8_t FootUSSurvey = 9;

struct TDatumRow {
  int DemDatum;
  int32_t Datum;  // code of the datum list
  uint8_t Ellipsoid;
  const char* Name;
};

// The DEM's horizontal datums and their rows in our lists.
constexpr std::array<TDatumRow, 6> Datums = {{
    {1, 132, 15, "NAD 27"},
    {2, 220, 88, "WGS 72"},
    {3, DatumWGS84, 89, "WGS 84"},
    {4, 139, 47, "NAD 83"},
    {5, 148, 15, "Old Hawaiian"},
    {6, 171, 15, "Puerto Rico"},
}};

[[noreturn]] void Refuse(const std::string& Source, const std::string& What) {
  throw EUSGSFile_Read_Error(Source + ": " + What);
}

const TDatumRow& DatumOf(const TUsgsDemHeader& H, const std::string& Source, std::vector<std::string>& Warnings) {
  int Code = H.HorizontalDatum;
  if (Code == 0) {
    Warnings.push_back(Source + ": the DEM names no horizontal datum; NAD 27 is assumed");
    Code = NAD27;
  }
  for (const TDatumRow& Row : Datums)
    if (Row.DemDatum == Code) return Row;
  Refuse(Source, Format("the DEM's horizontal datum %d is not one the DEM standard defines", {Code}));
}

void SetDatum(TCoordParams& P, const TDatumRow& Datum) {
  P.EllipsoidIndex = Datum.Ellipsoid;
  P.SemiMajorAxis = QueryGeoEllipsoid_A(Datum.Ellipsoid);
  P.SemiMinorAxis = QueryGeoEllipsoid_B(Datum.Ellipsoid);
  P.DatumNumber = Datum.Datum;
}

double MetresPerGroundUnit(int Units, const std::string& Source) {
  if (Units == Metres) return 1;
  if (Units == Feet) return MetresPerSurveyFoot;
  Refuse(Source, Format("a projected DEM gives its ground units as %d (not feet or metres)", {Units}));
}

TUsgsDemSystem Geographic(const TUsgsDemHeader& H, const TDatumRow& Datum, const std::string& Source) {
  TUsgsDemSystem S;
  if (H.GroundUnits == ArcSeconds)
    S.GroundToMap = 1.0 / 3600;
  else if (H.GroundUnits == Radians)
    S.GroundToMap = 180 / std::numbers::pi;
  else
    Refuse(Source,
           Format("a geographic DEM gives its ground units as %d (not arc-seconds or radians)", {H.GroundUnits}));
  TCoordSys LongLat;
  FillDefaultCoordSys(LongLat);
  S.Params = LongLat.Params;
  SetDatum(S.Params, Datum);
  return S;
}

TUsgsDemSystem UTM(const TUsgsDemHeader& H, const TDatumRow& Datum, const std::string& Source) {
  const int Zone = std::abs(H.Zone);
  if (Zone < 1 || Zone > 60) Refuse(Source, Format("the DEM names the UTM zone %d", {H.Zone}));
  TUsgsDemSystem S;
  S.GroundToMap = MetresPerGroundUnit(H.GroundUnits, Source);
  TCoordParams& P = S.Params;
  P.CoordType = ctUTM;
  P.ProjectionNumber = 0;
  P.CentralMeridian = (6 * Zone - 183) * Deg2Rad;
  P.ScaleFactor = 0.9996;
  P.FalseEasting = 500000;
  P.FalseNorthing = H.Zone < 0 ? 10000000 : 0;
  P.ZoneWidth = 6;
  P.ZoneIndex = Zone - 1;
  SetDatum(P, Datum);
  return S;
}

TUsgsDemSystem StatePlane(const TUsgsDemHeader& H, const TDatumRow& Datum, const std::string& Source) {
  if (Datum.DemDatum != NAD27 && Datum.DemDatum != NAD83)
    Refuse(Source, Format("State Plane zones are defined on NAD 27 and NAD 83, not on %s", {std::string(Datum.Name)}));
  TUsgsDemSystem S;
  S.GroundToMap = MetresPerGroundUnit(H.GroundUnits, Source);
  try {
    S.Params = StatePlaneCoordSys(H.Zone, Datum.DemDatum == NAD83, Source + ": the DEM").Params;
  } catch (const EDPSInvalid& Error) {
    throw EUSGSFile_Read_Error(Error.Message());
  }
  SetDatum(S.Params, Datum);
  return S;
}

}  // namespace

TUsgsDemSystem UsgsDemSystem(const TUsgsDemHeader& Header, const std::string& Source,
                             std::vector<std::string>& Warnings) {
  if (Header.PlanimetricSystem < GeographicSystem || Header.PlanimetricSystem > StatePlaneSystem)
    Refuse(Source, Format("the DEM's planimetric reference system %d is neither geographic, UTM nor State Plane",
                          {Header.PlanimetricSystem}));
  const TDatumRow& Datum = DatumOf(Header, Source, Warnings);
  TUsgsDemSystem S;
  switch (Header.PlanimetricSystem) {
    case GeographicSystem:
      S = Geographic(Header, Datum, Source);
      break;
    case UTMSystem:
      S = UTM(Header, Datum, Source);
      break;
    default:
      S = StatePlane(Header, Datum, Source);
      break;
  }
  if (S.Params.CoordType != ctLongLat) S.Params.UnitIndex = Header.GroundUnits == Feet ? FootUSSurvey : 0;
  return S;
}
