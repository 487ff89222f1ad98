#include "projection/CoordSysText.h"

#include <proj.h>
#include <proj_experimental.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

#include "core/Exceptions.h"
#include "core/StringUtils.h"
#include "core/UnitConverter.h"
#include "projection/GeoTables.h"
#include "projection/ProjHandles.h"
#include "projection/Projection.h"
#include "projection/ProjectionList.h"

namespace {

constexpr double Deg2Rad = std::numbers::pi / 180;
// "Sphere (R=6378137m)" of the datum list: no shift, so WGS 84 longitudes
// and latitudes are used on the sphere as they are, which is what the pseudo
// Mercator does.
constexpr int32_t SphereDatum = 224;
// The ellipsoid list holds minor axes to the micrometre; the nearest two
// distinct entries (GRS 1980 and WGS 84) differ by 0.1 mm.
constexpr double AxisTolerance = 1e-5;
// Larger values are no datum shift, and would not fit the custom datum.
constexpr double MaxShiftValue = 1e6;
// PROJ's certainty (percent) needed to take the area of use of the system
// that it recognises in a text which gives none.
constexpr int SureIdentification = 90;

// ---- The text forms ---------------------------------------------------

constexpr std::array<std::string_view, 19> WktKeywords = {
    "PROJCS",       "GEOGCS",      "GEOCCS",        "COMPD_CS",       "VERT_CS",     "LOCAL_CS", "PROJCRS",
    "PROJECTEDCRS", "GEOGCRS",     "GEOGRAPHICCRS", "GEODCRS",        "GEODETICCRS", "BOUNDCRS", "COMPOUNDCRS",
    "VERTCRS",      "VERTICALCRS", "ENGCRS",        "ENGINEERINGCRS", "FITTED_CS"};

enum class TForm { None, Wkt, ProjString, EpsgCode };

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Text without a UTF-8 byte-order mark and blanks at either end.
std::string_view Stripped(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
  return text;
}

bool IsWkt(std::string_view text) {
  size_t End = 0;
  while (End < text.size() && (std::isalpha(static_cast<unsigned char>(text[End])) || text[End] == '_')) ++End;
  size_t Open = End;
  while (Open < text.size() && IsBlankChar(text[Open])) ++Open;
  if (Open == text.size() || (text[Open] != '[' && text[Open] != '(')) return false;
  const std::string_view Keyword = text.substr(0, End);
  return std::any_of(WktKeywords.begin(), WktKeywords.end(), [&](std::string_view k) { return SameText(k, Keyword); });
}

bool IsProjString(std::string_view text) {
  return text.starts_with('+') &&
         (text.find("+proj=") != std::string_view::npos || text.find("+init=") != std::string_view::npos);
}

bool IsEpsgCode(std::string_view text) {
  constexpr std::string_view Prefix = "EPSG:";
  if (text.size() <= Prefix.size() || text.size() > Prefix.size() + 9 || !SameText(text.substr(0, 5), Prefix))
    return false;
  const std::string_view Digits = text.substr(Prefix.size());
  return std::all_of(Digits.begin(), Digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TForm FormOf(std::string_view text) {
  if (text.size() > MaxCoordSysTextSize || text.find('\0') != std::string_view::npos) return TForm::None;
  text = Stripped(text);
  if (IsWkt(text)) return TForm::Wkt;
  if (IsProjString(text)) return TForm::ProjString;
  if (IsEpsgCode(text)) return TForm::EpsgCode;
  return TForm::None;
}

// ---- What the text may name -------------------------------------------

// How a method's parameters become the record's, besides the plain slots.
enum class TRule {
  Plain,
  TransverseMercator,  // a UTM zone when the parameters are a zone's
  OneParallel,         // Lambert 1SP: both parallels at the latitude of origin
  AtPole,              // polar stereographic A: the origin must be a pole
  TrueScaleParallel,   // polar stereographic B: origin at the pole of its parallel
  PseudoMercator,      // the Mercator of the WGS 84 sphere
};

struct TMethod {
  int EpsgCode;           // 0 for the methods that PROJ names without one
  std::string_view Name;  // as PROJ names it
  uint8_t Projection;
  TRule Rule;
};

constexpr std::array<TMethod, 20> Methods = {{
    {9807, "Transverse Mercator", 7, TRule::TransverseMercator},
    {9801, "Lambert Conic Conformal (1SP)", 71, TRule::OneParallel},
    {9802, "Lambert Conic Conformal (2SP)", 71, TRule::Plain},
    {9804, "Mercator (variant A)", 5, TRule::Plain},
    {9805, "Mercator (variant B)", 5, TRule::Plain},
    {1024, "Popular Visualisation Pseudo Mercator", 5, TRule::PseudoMercator},
    {9806, "Cassini-Soldner", 4, TRule::Plain},
    {9809, "Oblique Stereographic", 52, TRule::Plain},
    {9810, "Polar Stereographic (variant A)", 52, TRule::AtPole},
    {9829, "Polar Stereographic (variant B)", 52, TRule::TrueScaleParallel},
    {9820, "Lambert Azimuthal Equal Area", 58, TRule::Plain},
    {9822, "Albers Equal Area", 65, TRule::Plain},
    {9818, "American Polyconic", 72, TRule::Plain},
    {9840, "Orthographic", 51, TRule::Plain},
    {1119, "Equidistant Conic", 67, TRule::Plain},
    {0, "Sinusoidal", 45, TRule::Plain},
    {0, "Mollweide", 39, TRule::Plain},
    {0, "Robinson", 44, TRule::Plain},
    {0, "Eckert IV", 25, TRule::Plain},
    {0, "Eckert VI", 27, TRule::Plain},
}};

enum class TSlot { Origin, CentralMeridian, Scale, FalseEasting, FalseNorthing, Parallel1, Parallel2 };

// EPSG parameter codes and the record field each fills.
constexpr std::array<std::pair<int, TSlot>, 13> ParameterSlots = {{
    {8801, TSlot::Origin},
    {8821, TSlot::Origin},
    {8802, TSlot::CentralMeridian},
    {8822, TSlot::CentralMeridian},
    {8833, TSlot::CentralMeridian},
    {8805, TSlot::Scale},
    {8806, TSlot::FalseEasting},
    {8826, TSlot::FalseEasting},
    {8807, TSlot::FalseNorthing},
    {8827, TSlot::FalseNorthing},
    {8823, TSlot::Parallel1},
    {8832, TSlot::Parallel1},
    {8824, TSlot::Parallel2},
}};

double& FieldOf(TCoordParams& p, TSlot slot) {
  switch (slot) {
    case TSlot::Origin:
      return p.OriginLatitude;
    case TSlot::CentralMeridian:
      return p.CentralMeridian;
    case TSlot::Scale:
      return p.ScaleFactor;
    case TSlot::FalseEasting:
      return p.FalseEasting;
    case TSlot::FalseNorthing:
      return p.FalseNorthing;
    case TSlot::Parallel1:
      return p.StandardParallel1;
    case TSlot::Parallel2:
      return p.StandardParallel2;
  }
  return p.ScaleFactor;
}

int EpsgNumber(const char* authority, const char* code) {
  int32_t Number = 0;
  if (!authority || !code || std::string_view(authority) != "EPSG" || !TryTextToInt(code, Number)) return 0;
  return Number;
}

// The UTM zone (1 to 60) whose parameters P holds exactly, else 0.
int UTMZoneOf(const TCoordParams& p) {
  if (p.OriginLatitude != 0 || p.ScaleFactor != 0.9996 || p.FalseEasting != 500000) return 0;
  if (p.FalseNorthing != 0 && p.FalseNorthing != 10000000) return 0;
  const double Zone = (p.CentralMeridian / Deg2Rad + 183) / 6;
  const double Whole = std::round(Zone);
  if (Whole < 1 || Whole > 60 || std::fabs(Zone - Whole) > 1e-9) return 0;
  return static_cast<int>(Whole);
}

// Lower-case letters and digits only, so that "WGS_1984" and "WGS 1984" agree.
std::string NameKey(std::string_view name) {
  std::string Key;
  for (char C : name)
    if (std::isalnum(static_cast<unsigned char>(C)))
      Key += static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Key;
}

// The ellipsoid list entry with axes A and B (the one called Name first),
// else 0.
uint8_t EllipsoidIndexOf(double a, double b, std::string_view name) {
  const std::vector<TGeoEllipsoid>& List = GeoEllipsoids();
  uint8_t Found = 0;
  for (size_t I = 1; I < List.size() && I <= 255; ++I) {
    const TGeoEllipsoid& E = List[I];
    if (std::fabs(E.SemiMajorAxis - a) > AxisTolerance || std::fabs(E.SemiMinorAxis - b) > AxisTolerance) continue;
    if (NameKey(E.Name) == NameKey(name)) return static_cast<uint8_t>(I);
    if (!Found) Found = static_cast<uint8_t>(I);
  }
  return Found;
}

void SetEllipsoid(TCoordParams& p, double a, double b, std::string_view name) {
  p.EllipsoidIndex = EllipsoidIndexOf(a, b, name);
  p.SemiMajorAxis = p.EllipsoidIndex ? GeoEllipsoids()[p.EllipsoidIndex].SemiMajorAxis : a;
  p.SemiMinorAxis = p.EllipsoidIndex ? GeoEllipsoids()[p.EllipsoidIndex].SemiMinorAxis : b;
}

// ---- PROJ objects --------------------------------------------------------

std::string NameOf(const PJ* object) {
  const char* Name = object ? proj_get_name(object) : nullptr;
  return Name ? Name : "";
}

// A datum shift to WGS 84 as TOWGS84 gives it: translations (metres),
// rotations (arc seconds, position vector convention), scale (ppm).
using TShift = std::array<double, 7>;

struct TArea {
  double West, South, East, North;
};

// The distance unit list's entry of a unit of that many metres; 0 (the
// metre) when the list has none.
uint8_t DistanceUnitIndexOf(double metresPerUnit) {
  const TDistanceConverter Units;
  for (int N = 1; N <= Units.UnitCount(); ++N) {
    TDistanceConverter One;
    One.Value = 1;
    One.SetFromUnit(N - 1);
    if (std::fabs(One.Result / metresPerUnit - 1) < 1e-9) return static_cast<uint8_t>(N - 1);
  }
  return 0;
}

// How EPSG names the State Plane conversions ("California CS27 zone III",
// "Arizona Coordinate System East zone", "SPCS83 California zone 3
// (meters)", "Kentucky CS83 North zone"), as opposed to the other
// conversions that share the numbering.
bool IsStatePlaneName(const std::string& name, bool naD83) {
  const auto Has = [&name](const char* part) { return name.find(part) != std::string::npos; };
  return naD83 ? Has("SPCS83 ") || Has("CS83 ") : Has("CS27 ") || Has("Coordinate System ") || Has("State Plane ");
}

class TTextReader {
public:
  // AnyLinearUnit: map coordinates may be in another unit than the metre.
  TTextReader(std::string_view subject, bool anyLinearUnit = false)
      : FContext(proj_context_create()), FSubject(subject), FAnyLinearUnit(anyLinearUnit) {
    proj_log_level(FContext.get(), PJ_LOG_NONE);
  }

  TCoordSys Read(std::string_view text) {
    const TForm Form = FormOf(text);
    if (Form == TForm::None) {
      if (text.size() > MaxCoordSysTextSize)
        Refuse("is too long for a projection text (" + std::to_string(text.size()) + " bytes, at most " +
               std::to_string(MaxCoordSysTextSize) + ")");
      Refuse("is neither a WKT definition nor a PROJ string");
    }
    return Map(Parse(Form, std::string(Stripped(text))));
  }

  // The State Plane zone on NAD 27 (EPSG 4267) or NAD 83 (EPSG 4269). EPSG
  // numbers the zones' conversions after their FIPS codes: 10000 + code on
  // NAD 27, 10030 + code on NAD 83.
  TCoordSys ReadStatePlane(int zone, bool naD83) {
    const std::string Code = std::to_string(10000 + zone + (naD83 ? 30 : 0));
    TPJ Conversion(zone > 0 && zone < 10000 ? proj_create_from_database(Ctx(), "EPSG", Code.c_str(),
                                                                        PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr)
                                            : nullptr);
    if (!Conversion || !IsStatePlaneName(NameOf(Conversion.get()), naD83))
      Refuse("names the State Plane zone " + std::to_string(zone) + ", which PROJ's database does not have on " +
             (naD83 ? "NAD 83" : "NAD 27"));
    TPJ Geographic(proj_create(Ctx(), naD83 ? "EPSG:4269" : "EPSG:4267"));
    TPJ Axes(proj_create_cartesian_2D_cs(Ctx(), PJ_CART2D_EASTING_NORTHING, "metre", 1));
    TPJ Crs(Geographic && Axes ? proj_create_projected_crs(Ctx(), NameOf(Conversion.get()).c_str(), Geographic.get(),
                                                           Conversion.get(), Axes.get())
                               : nullptr);
    if (!Crs) Refuse("names the State Plane zone " + std::to_string(zone) + ", which PROJ cannot build");
    return Map(std::move(Crs));
  }

  // Metres per unit of the map coordinates of the last system read.
  double MetresPerUnit() const { return FMetresPerUnit; }

private:
  TCoordSys Map(TPJ read) {
    std::optional<TShift> GivenShift;
    TPJ Crs = HorizontalPart(std::move(read), GivenShift);
    const PJ_TYPE Type = proj_get_type(Crs.get());
    const bool Geographic = Type == PJ_TYPE_GEOGRAPHIC_2D_CRS || Type == PJ_TYPE_GEOGRAPHIC_3D_CRS;
    if (!Geographic && Type != PJ_TYPE_PROJECTED_CRS)
      Refuse("describes " + KindOf(Type) + ", which the library does not have");
    TPJ Geodetic(proj_crs_get_geodetic_crs(Ctx(), Crs.get()));
    if (!Geodetic) Refuse("describes a system without a datum");
    CheckPrimeMeridian(Geodetic.get());

    TCoordSys System;
    TCoordParams& P = System.Params;
    P.ScaleFactor = 1;
    const std::string EllipsoidName = ReadEllipsoid(Geodetic.get(), P);
    SetDatum(Crs.get(), Geodetic.get(), GivenShift, P);
    if (Geographic) {
      CheckAxisUnit(Crs.get(), Deg2Rad, "longitude and latitude", "takes degrees");
      P.CoordType = ctLongLat;
      P.ProjectionNumber = LongLatProjection;
      System.SetLongLatLimits();
    } else {
      if (FAnyLinearUnit)
        TakeLinearUnit(Crs.get(), P);
      else
        CheckAxisUnit(Crs.get(), 1, "map coordinates", "works in metres");
      ReadProjection(Crs.get(), P, EllipsoidName);
    }
    CheckUsable(System);
    return System;
  }

  PJ_CONTEXT* Ctx() const { return FContext.get(); }

  [[noreturn]] void Refuse(const std::string& what) const { throw EDPSInvalid(FSubject + " " + what); }

  TPJ Parse(TForm form, const std::string& text) const {
    if (form == TForm::Wkt) {
      PROJ_STRING_LIST Warnings = nullptr, Errors = nullptr;
      const char* const Options[] = {"STRICT=NO", nullptr};
      TPJ Crs(proj_create_from_wkt(Ctx(), text.c_str(), Options, &Warnings, &Errors));
      const std::string Error = Errors && Errors[0] ? Errors[0] : "";
      proj_string_list_destroy(Warnings);
      proj_string_list_destroy(Errors);
      if (!Crs) Refuse("is not a WKT definition that PROJ reads" + (Error.empty() ? "" : ": " + Error));
      return Crs;
    }
    // Without "+type=crs" PROJ takes a PROJ string for a conversion alone.
    const bool NeedsCrsType = form == TForm::ProjString && text.find("+type=") == std::string::npos;
    TPJ Crs(proj_create(Ctx(), NeedsCrsType ? (text + " +type=crs").c_str() : text.c_str()));
    if (!Crs && form == TForm::EpsgCode) Refuse("names the code '" + text + "', which PROJ does not know");
    if (!Crs)
      Refuse(std::string("is not a PROJ string that PROJ reads: ") +
             proj_context_errno_string(Ctx(), proj_context_errno(Ctx())));
    return Crs;
  }

  // The horizontal system: the first part of a compound system, the source
  // of a system bound to WGS 84 (whose shift goes to Shift).
  TPJ HorizontalPart(TPJ crs, std::optional<TShift>& shift) const {
    for (;;) {
      const PJ_TYPE Type = proj_get_type(crs.get());
      if (Type == PJ_TYPE_COMPOUND_CRS) {
        crs.reset(proj_crs_get_sub_crs(Ctx(), crs.get(), 0));
      } else if (Type == PJ_TYPE_BOUND_CRS) {
        shift = BoundShift(crs.get());
        crs.reset(proj_get_source_crs(Ctx(), crs.get()));
      } else {
        return crs;
      }
      if (!crs) Refuse("describes a system whose parts PROJ cannot give");
    }
  }

  TShift BoundShift(PJ* bound) const {
    TPJ Hub(proj_get_target_crs(Ctx(), bound));
    TPJ HubDatum(Hub ? proj_crs_get_datum_forced(Ctx(), Hub.get()) : nullptr);
    if (!HubDatum || !IsWGS84(HubDatum.get())) Refuse("gives a datum shift to a system other than WGS 84");
    TPJ Transformation(proj_crs_get_coordoperation(Ctx(), bound));
    TShift Shift{};
    if (!Transformation || !proj_coordoperation_get_towgs84_values(Ctx(), Transformation.get(), Shift.data(), 7, 0))
      Refuse("gives a datum shift that is not a Helmert transformation, which the library does not have");
    return Shift;
  }

  static std::string KindOf(PJ_TYPE type) {
    switch (type) {
      case PJ_TYPE_GEOCENTRIC_CRS:
        return "a geocentric system";
      case PJ_TYPE_VERTICAL_CRS:
        return "a vertical system";
      case PJ_TYPE_ENGINEERING_CRS:
        return "an engineering system";
      case PJ_TYPE_TEMPORAL_CRS:
        return "a temporal system";
      default:
        return "no horizontal coordinate system";
    }
  }

  void CheckPrimeMeridian(PJ* geodetic) const {
    TPJ Meridian(proj_get_prime_meridian(Ctx(), geodetic));
    double Longitude = 0;
    if (Meridian && proj_prime_meridian_get_parameters(Ctx(), Meridian.get(), &Longitude, nullptr, nullptr) &&
        Longitude != 0)
      Refuse("uses the prime meridian '" + NameOf(Meridian.get()) +
             "', which the library does not have (longitudes count from Greenwich)");
  }

  // Both horizontal axes in the unit of Factor (radians or metres per unit).
  void CheckAxisUnit(PJ* crs, double factor, const char* what, const char* library) const {
    TPJ Axes(proj_crs_get_coordinate_system(Ctx(), crs));
    const int Count = Axes ? proj_cs_get_axis_count(Ctx(), Axes.get()) : 0;
    for (int I = 0; I < std::min(Count, 2); ++I) {
      double UnitFactor = 0;
      const char* UnitName = nullptr;
      proj_cs_get_axis_info(Ctx(), Axes.get(), I, nullptr, nullptr, nullptr, &UnitFactor, &UnitName, nullptr, nullptr);
      if (std::fabs(UnitFactor / factor - 1) > 1e-12)
        Refuse(std::string("gives ") + what + " in '" + (UnitName ? UnitName : "") +
               "', which the library does not have (it " + library + ")");
    }
  }

  // The unit of both map axes, kept for the caller and, where the distance
  // unit list has it, in P.
  void TakeLinearUnit(PJ* crs, TCoordParams& p) {
    TPJ Axes(proj_crs_get_coordinate_system(Ctx(), crs));
    const int Count = Axes ? proj_cs_get_axis_count(Ctx(), Axes.get()) : 0;
    double Factors[2] = {0, 0};
    for (int I = 0; I < std::min(Count, 2); ++I)
      proj_cs_get_axis_info(Ctx(), Axes.get(), I, nullptr, nullptr, nullptr, &Factors[I], nullptr, nullptr, nullptr);
    if (Count < 2 || !(Factors[0] > 0) || !std::isfinite(Factors[0]) || Factors[0] != Factors[1])
      Refuse("gives map coordinates without one linear unit for both axes");
    FMetresPerUnit = Factors[0];
    p.UnitIndex = DistanceUnitIndexOf(FMetresPerUnit);
  }

  // The axes into P; returns the ellipsoid's name.
  std::string ReadEllipsoid(PJ* geodetic, TCoordParams& p) const {
    TPJ Ellipsoid(proj_get_ellipsoid(Ctx(), geodetic));
    double A = 0, B = 0, InverseFlattening = 0;
    int Computed = 0;
    if (!Ellipsoid || !proj_ellipsoid_get_parameters(Ctx(), Ellipsoid.get(), &A, &B, &Computed, &InverseFlattening))
      Refuse("names no ellipsoid");
    if (!(std::isfinite(A) && B > 0 && B <= A)) Refuse("gives an ellipsoid whose axes are impossible");
    const std::string Name = NameOf(Ellipsoid.get());
    SetEllipsoid(p, A, B, Name);
    return Name;
  }

  static bool IsWGS84(const PJ* datum) {
    return EpsgNumber(proj_get_id_auth_name(datum, 0), proj_get_id_code(datum, 0)) == 6326 ||
           SameText(NameOf(datum), "World Geodetic System 1984");
  }

  void SetDatum(PJ* crs, PJ* geodetic, const std::optional<TShift>& givenShift, TCoordParams& p) const {
    TPJ Datum(proj_crs_get_datum_forced(Ctx(), geodetic));
    if (!Datum) Refuse("names no datum");
    const bool WGS84 = IsWGS84(Datum.get());
    const auto IsZero = [](const TShift& s) {
      return std::all_of(s.begin(), s.end(), [](double v) { return v == 0; });
    };
    if (givenShift && !(WGS84 && IsZero(*givenShift))) return SetCustomDatum(*givenShift, p);
    if (WGS84) {
      p.DatumNumber = DatumWGS84;
      return;
    }
    if (const std::optional<TShift> Shift = ShiftFromDatabase(crs, Datum.get())) return SetCustomDatum(*Shift, p);
    // PROJ itself takes an unknown datum for WGS 84 when converting.
    if (p.EllipsoidIndex == DefaultEllipsoidIndex) {
      p.DatumNumber = DatumWGS84;
      return;
    }
    Refuse("names the datum '" + NameOf(Datum.get()) + "', whose shift to WGS 84 is not known");
  }

  void SetCustomDatum(const TShift& shift, TCoordParams& p) const {
    for (double V : shift)
      if (!(std::fabs(V) < MaxShiftValue)) Refuse("gives a datum shift that is out of range");
    const bool Rotates = shift[3] != 0 || shift[4] != 0 || shift[5] != 0 || shift[6] != 0;
    p.DatumNumber = Rotates ? DatumCustomBursaWolf : DatumCustomShift;
    // The custom datum turns by the coordinate frame convention, TOWGS84 by
    // the position vector one: the rotations change sign.
    const auto F = [](double v) { return static_cast<float>(v); };
    p.SetCustomDatum({F(shift[0]), F(shift[1]), F(shift[2]), F(-shift[3]), F(-shift[4]), F(-shift[5]), F(shift[6]), 0});
  }

  // The first Helmert transformation from Datum to WGS 84 that PROJ's
  // database lists for the area of Crs (PROJ orders them by area and
  // accuracy), when there is one.
  std::optional<TShift> ShiftFromDatabase(PJ* crs, PJ* datum) const {
    // A plain latitude/longitude system on the datum, so that the candidates
    // are the transformations themselves, without axis swaps around them.
    TPJ Axes(proj_create_ellipsoidal_2D_cs(Ctx(), PJ_ELLPS2D_LATITUDE_LONGITUDE, nullptr, 0));
    TPJ Source(proj_create_geographic_crs_from_datum(Ctx(), "source", datum, Axes.get()));
    TPJ Target(proj_create(Ctx(), "EPSG:4326"));
    TProjFactory Factory(proj_create_operation_factory_context(Ctx(), nullptr));
    if (!Source || !Target || !Factory) return std::nullopt;
    proj_operation_factory_context_set_spatial_criterion(Ctx(), Factory.get(),
                                                         PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    proj_operation_factory_context_set_grid_availability_use(Ctx(), Factory.get(), PROJ_GRID_AVAILABILITY_IGNORED);
    if (const std::optional<TArea> Area = AreaOf(crs))
      proj_operation_factory_context_set_area_of_interest(Ctx(), Factory.get(), Area->West, Area->South, Area->East,
                                                          Area->North);
    TProjList Operations(proj_create_operations(Ctx(), Source.get(), Target.get(), Factory.get()));
    const int Count = Operations ? proj_list_get_count(Operations.get()) : 0;
    for (int I = 0; I < Count; ++I) {
      TPJ Operation(proj_list_get(Ctx(), Operations.get(), I));
      TShift Shift{};
      if (Operation && proj_coordoperation_get_towgs84_values(Ctx(), Operation.get(), Shift.data(), 7, 0)) return Shift;
    }
    return std::nullopt;
  }

  // The area of use the text gives, else that of the system PROJ surely
  // recognises in it (an ESRI ".prj" names no area).
  std::optional<TArea> AreaOf(PJ* crs) const {
    TArea Area{};
    if (proj_get_area_of_use(Ctx(), crs, &Area.West, &Area.South, &Area.East, &Area.North, nullptr) &&
        Area.West > -1000)
      return Area;
    int* Confidence = nullptr;
    TProjList Candidates(proj_identify(Ctx(), crs, "EPSG", nullptr, &Confidence));
    const bool Sure = Candidates && proj_list_get_count(Candidates.get()) > 0 && Confidence[0] >= SureIdentification;
    proj_int_list_destroy(Confidence);
    if (!Sure) return std::nullopt;
    TPJ Known(proj_list_get(Ctx(), Candidates.get(), 0));
    if (Known && proj_get_area_of_use(Ctx(), Known.get(), &Area.West, &Area.South, &Area.East, &Area.North, nullptr) &&
        Area.West > -1000)
      return Area;
    return std::nullopt;
  }

  void ReadProjection(PJ* crs, TCoordParams& p, const std::string& ellipsoidName) const {
    TPJ Conversion(proj_crs_get_coordoperation(Ctx(), crs));
    const char *MethodName = nullptr, *Authority = nullptr, *Code = nullptr;
    if (!Conversion || !proj_coordoperation_get_method_info(Ctx(), Conversion.get(), &MethodName, &Authority, &Code))
      Refuse("describes a projected system without its method");
    const std::string Method = MethodName ? MethodName : "";
    const int MethodCode = EpsgNumber(Authority, Code);
    const auto Found = std::find_if(Methods.begin(), Methods.end(), [&](const TMethod& m) {
      return (m.EpsgCode && m.EpsgCode == MethodCode) || SameText(m.Name, Method);
    });
    if (Found == Methods.end()) Refuse("names the method '" + Method + "', which the library does not have");
    p.CoordType = ctProjected;
    p.ProjectionNumber = Found->Projection;
    ReadParameters(Conversion.get(), Method, p);
    ApplyRule(Found->Rule, Method, p, ellipsoidName);
  }

  void ReadParameters(PJ* conversion, const std::string& method, TCoordParams& p) const {
    const int Count = proj_coordoperation_get_param_count(Ctx(), conversion);
    for (int I = 0; I < Count; ++I) {
      const char *Name = nullptr, *Authority = nullptr, *Code = nullptr, *Category = nullptr;
      double Value = 0, UnitFactor = 0;
      proj_coordoperation_get_param(Ctx(), conversion, I, &Name, &Authority, &Code, &Value, nullptr, &UnitFactor,
                                    nullptr, nullptr, nullptr, &Category);
      const int Number = EpsgNumber(Authority, Code);
      const auto Slot =
          std::find_if(ParameterSlots.begin(), ParameterSlots.end(), [&](const auto& s) { return s.first == Number; });
      if (!Number || Slot == ParameterSlots.end())
        Refuse(std::string("gives the parameter '") + (Name ? Name : "") + "' to the method '" + method +
               "', which the library does not have");
      // The degree exactly as the library stores it, whatever digits the
      // text gives for it.
      const bool Degrees =
          Category && std::string_view(Category) == "angular" && std::fabs(UnitFactor / Deg2Rad - 1) < 1e-12;
      FieldOf(p, Slot->second) = Value * (Degrees ? Deg2Rad : UnitFactor);
    }
  }

  void ApplyRule(TRule rule, const std::string& method, TCoordParams& p, const std::string& ellipsoidName) const {
    switch (rule) {
      case TRule::Plain:
        return;
      case TRule::TransverseMercator:
        if (const int Zone = UTMZoneOf(p)) {
          p.CoordType = ctUTM;
          p.ProjectionNumber = 0;
          p.ZoneWidth = 6;
          p.ZoneIndex = Zone - 1;
        }
        return;
      case TRule::OneParallel:
        p.StandardParallel1 = p.StandardParallel2 = p.OriginLatitude;
        return;
      case TRule::AtPole:
        if (std::fabs(std::fabs(p.OriginLatitude) - std::numbers::pi / 2) > 1e-10)
          Refuse("gives the method '" + method + "' an origin away from the pole");
        return;
      case TRule::TrueScaleParallel:
        p.OriginLatitude = std::copysign(std::numbers::pi / 2, p.StandardParallel1);
        return;
      case TRule::PseudoMercator:
        if (p.DatumNumber != DatumWGS84 || EllipsoidIndexOf(p.SemiMajorAxis, p.SemiMajorAxis, "") == 0)
          Refuse("names the method '" + method + "' on the ellipsoid '" + ellipsoidName +
                 "', which the library does not have (only on WGS 84)");
        SetEllipsoid(p, p.SemiMajorAxis, p.SemiMajorAxis, "");
        p.DatumNumber = SphereDatum;
        return;
    }
  }

  void CheckUsable(const TCoordSys& system) const {
    TProjection Projection;
    Projection.SetCoordSys(system);
    if (!Projection.IsSet()) Refuse("gives parameters that the library cannot use: " + Projection.Problem());
  }

  TProjContext FContext;
  std::string FSubject;
  bool FAnyLinearUnit = false;
  double FMetresPerUnit = 1;
};

}  // namespace

bool IsCoordSysText(std::string_view text) { return FormOf(text) != TForm::None; }

TCoordSys CoordSysFromText(std::string_view text, std::string_view subject) { return TTextReader(subject).Read(text); }

TCoordSysInUnit CoordSysFromTextInUnit(std::string_view text, std::string_view subject) {
  TTextReader Reader(subject, true);
  TCoordSysInUnit Result;
  Result.System = Reader.Read(text);
  Result.MetresPerUnit = Reader.MetresPerUnit();
  return Result;
}

TCoordSys StatePlaneCoordSys(int zone, bool naD83, std::string_view subject) {
  return TTextReader(subject).ReadStatePlane(zone, naD83);
}
