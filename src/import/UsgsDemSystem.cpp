/*
 * Turns the A record of a USGS DEM into coordinate system parameters and a factor from ground
 * units to map units. UsgsDemSystem checks the planimetric system code, resolves the horizontal
 * datum from Datums, then hands over to the geographic, UTM or State Plane builder. Each builder
 * sets GroundToMap from the ground units and ends by writing the datum row into the parameters. A
 * case that cannot be mapped raises EUSGSFile_Read_Error through Refuse, with the source name in
 * front.
 */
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

// One horizontal datum: the DEM's code, and the datum code and ellipsoid index handed to the
// coordinate system.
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

[[noreturn]] void Refuse(const std::string& source, const std::string& what) {
  throw EUSGSFile_Read_Error(source + ": " + what);
}

// Code 0 becomes NAD 27 with a warning; a code not in Datums refuses the file. The reference
// points into the static table, so it stays valid after the call.
const TDatumRow& DatumOf(const TUsgsDemHeader& h, const std::string& source, std::vector<std::string>& warnings) {
  int Code = h.HorizontalDatum;
  if (Code == 0) {
    warnings.push_back(source + ": the DEM names no horizontal datum; NAD 27 is assumed");
    Code = NAD27;
  }
  for (const TDatumRow& Row : Datums)
    if (Row.DemDatum == Code) return Row;
  Refuse(source, Format("the DEM's horizontal datum %d is not one the DEM standard defines", {Code}));
}

// Overwrites whatever ellipsoid and datum a builder set, taking both axes from the ellipsoid list
// by index.
void SetDatum(TCoordParams& p, const TDatumRow& datum) {
  p.EllipsoidIndex = datum.Ellipsoid;
  p.SemiMajorAxis = QueryGeoEllipsoid_A(datum.Ellipsoid);
  p.SemiMinorAxis = QueryGeoEllipsoid_B(datum.Ellipsoid);
  p.DatumNumber = datum.Datum;
}

double MetresPerGroundUnit(int units, const std::string& source) {
  if (units == Metres) return 1;
  if (units == Feet) return MetresPerSurveyFoot;
  Refuse(source, Format("a projected DEM gives its ground units as %d (not feet or metres)", {units}));
}

TUsgsDemSystem Geographic(const TUsgsDemHeader& h, const TDatumRow& datum, const std::string& source) {
  TUsgsDemSystem S;
  // Geographic map units are degrees: 3600 arc-seconds give 1 degree, and π radians give 180.
  if (h.GroundUnits == ArcSeconds)
    S.GroundToMap = 1.0 / 3600;
  else if (h.GroundUnits == Radians)
    S.GroundToMap = 180 / std::numbers::pi;
  else
    Refuse(source,
           Format("a geographic DEM gives its ground units as %d (not arc-seconds or radians)", {h.GroundUnits}));
  TCoordSys LongLat;
  FillDefaultCoordSys(LongLat);
  S.Params = LongLat.Params;
  SetDatum(S.Params, datum);
  return S;
}

TUsgsDemSystem UTM(const TUsgsDemHeader& h, const TDatumRow& datum, const std::string& source) {
  // The sign of Zone marks the hemisphere: a negative zone is southern and gets the 10 000 000 m
  // false northing below.
  const int Zone = std::abs(h.Zone);
  if (Zone < 1 || Zone > 60) Refuse(source, Format("the DEM names the UTM zone %d", {h.Zone}));
  TUsgsDemSystem S;
  S.GroundToMap = MetresPerGroundUnit(h.GroundUnits, source);
  TCoordParams& P = S.Params;
  P.CoordType = ctUTM;
  P.ProjectionNumber = 0;
  // Zone 1 gives (6 − 183) = −177°, zone 33 gives 15°: the middle of each 6° band.
  P.CentralMeridian = (6 * Zone - 183) * Deg2Rad;
  P.ScaleFactor = 0.9996;
  P.FalseEasting = 500000;
  P.FalseNorthing = h.Zone < 0 ? 10000000 : 0;
  P.ZoneWidth = 6;
  P.ZoneIndex = Zone - 1;
  SetDatum(P, datum);
  return S;
}

TUsgsDemSystem StatePlane(const TUsgsDemHeader& h, const TDatumRow& datum, const std::string& source) {
  if (datum.DemDatum != NAD27 && datum.DemDatum != NAD83)
    Refuse(source, Format("State Plane zones are defined on NAD 27 and NAD 83, not on %s", {std::string(datum.Name)}));
  TUsgsDemSystem S;
  S.GroundToMap = MetresPerGroundUnit(h.GroundUnits, source);
  try {
    S.Params = StatePlaneCoordSys(h.Zone, datum.DemDatum == NAD83, source + ": the DEM").Params;
  } catch (const EDPSInvalid& Error) {
    throw EUSGSFile_Read_Error(Error.Message());
  }
  SetDatum(S.Params, datum);
  return S;
}

}  // namespace

TUsgsDemSystem UsgsDemSystem(const TUsgsDemHeader& header, const std::string& source,
                             std::vector<std::string>& warnings) {
  // Tested before the datum, so an unknown system is reported even when the datum is bad too.
  if (header.PlanimetricSystem < GeographicSystem || header.PlanimetricSystem > StatePlaneSystem)
    Refuse(source, Format("the DEM's planimetric reference system %d is neither geographic, UTM nor State Plane",
                          {header.PlanimetricSystem}));
  const TDatumRow& Datum = DatumOf(header, source, warnings);
  TUsgsDemSystem S;
  switch (header.PlanimetricSystem) {
    case GeographicSystem:
      S = Geographic(header, Datum, source);
      break;
    case UTMSystem:
      S = UTM(header, Datum, source);
      break;
    default:
      S = StatePlane(header, Datum, source);
      break;
  }
  // Only systems other than long/lat get a display unit: the survey foot for feet, index 0
  // otherwise. GroundToMap has already turned feet into metres.
  if (S.Params.CoordType != ctLongLat) S.Params.UnitIndex = header.GroundUnits == Feet ? FootUSSurvey : 0;
  return S;
}
