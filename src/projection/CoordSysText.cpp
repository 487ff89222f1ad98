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

bool IsBlankChar(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f' || C == '\v'; }

// Text without a UTF-8 byte-order mark and blanks at either end.
std::string_view Stripped(std::string_view Text) {
  if (Text.starts_with("\xEF\xBB\xBF")) Text.remove_prefix(3);
  while (!Text.empty() && IsBlankChar(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsBlankChar(Text.back())) Text.remove_suffix(1);
  return Text;
}

bool IsWkt(std::string_view Text) {
  size_t End = 0;
  while (End < Text.size() && (std::isalpha(static_cast<unsigned char>(Text[End])) || Text[End] == '_')) ++End;
  size_t Open = End;
  while (Open < Text.size() && IsBlankChar(Text[Open])) ++Open;
  if (Open == Text.size() || (Text[Open] != '[' && Text[Open] != '(')) return false;
  const std::string_view Keyword = Text.substr(0, End);
  return std::any_of(WktKeywords.begin(), WktKeywords.end(), [&](std::string_view K) { return SameText(K, Keyword); });
}

bool IsProjString(std::string_view Text) {
  return Text.starts_with('+') &&
         (Text.find("+proj=") != std::string_view::npos || Text.find("+init=") != std::string_view::npos);
}

bool IsEpsgCode(std::string_view Text) {
  constexpr std::string_view Prefix = "EPSG:";
  if (Text.size() <= Prefix.size() || Text.size() > Prefix.size() + 9 || !SameText(Text.substr(0, 5), Prefix))
    return false;
  const std::string_view Digits = Text.substr(Prefix.size());
  return std::all_of(Digits.begin(), Digits.end(), [](char C) { return C >= '0' && C <= '9'; });
}

TForm FormOf(std::string_view Text) {
  if (Text.size() > MaxCoordSysTextSize || Text.find('\0') != std::string_view::npos) return TForm::None;
  Text = Stripped(Text);
  if (IsWkt(Text)) return TForm::Wkt;
  if (IsProjString(Text)) return TForm::ProjString;
  if (IsEpsgCode(Text)) return TForm::EpsgCode;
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

double& FieldOf(TCoordParams& P, TSlot Slot) {
  switch (Slot) {
    case TSlot::Origin:
      return P.OriginLatitude;
    case TSlot::CentralMeridian:
      return P.CentralMeridian;
    case TSlot::Scale:
      return P.ScaleFactor;
    case TSlot::FalseEasting:
      return P.FalseEasting;
    case TSlot::FalseNorthing:
      return P.FalseNorthing;
    case TSlot::Parallel1:
      return P.StandardParallel1;
    case TSlot::Parallel2:
      return P.StandardParallel2;
  }
  return P.ScaleFactor;
}

int EpsgNumber(const char* Authority, const char* Code) {
  int32_t Number = 0;
  if (!Authority || !Code || std::string_view(Authority) != "EPSG" || !TryTextToInt(Code, Number)) return 0;
  return Number;
}

// The UTM zone (1 to 60) whose parameters P holds exactly, else 0.
int UTMZoneOf(const TCoordParams& P) {
  if (P.OriginLatitude != 0 || P.ScaleFactor != 0.9996 || P.FalseEasting != 500000) return 0;
  if (P.FalseNorthing != 0 && P.FalseNorthing != 10000000) return 0;
  const double Zone = (P.CentralMeridian / Deg2Rad + 183) / 6;
  const double Whole = std::round(Zone);
  if (Whole < 1 || Whole > 60 || std::fabs(Zone - Whole) > 1e-9) return 0;
  return static_cast<int>(Whole);
}

// Lower-case letters and digits only, so that "WGS_1984" and "WGS 1984" agree.
std::string NameKey(std::string_view Name) {
  std::string Key;
  for (char C : Name)
    if (std::isalnum(static_cast<unsigned char>(C)))
      Key += static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Key;
}

// The ellipsoid list entry with axes A and B (the one called Name first),
// else 0.
uint8_t EllipsoidIndexOf(double A, double B, std::string_view Name) {
  const std::vector<TGeoEllipsoid>& List = GeoEllipsoids();
  uint8_t Found = 0;
  for (size_t I = 1; I < List.size() && I <= 255; ++I) {
    const TGeoEllipsoid& E = List[I];
    if (std::fabs(E.SemiMajorAxis - A) > AxisTolerance || std::fabs(E.SemiMinorAxis - B) > AxisTolerance) continue;
    if (NameKey(E.Name) == NameKey(Name)) return static_cast<uint8_t>(I);
    if (!Found) Found = static_cast<uint8_t>(I);
  }
  return Found;
}

void SetEllipsoid(TCoordParams& P, double A, double B, std::string_view Name) {
  P.EllipsoidIndex = EllipsoidIndexOf(A, B, Name);
  P.SemiMajorAxis = P.EllipsoidIndex ? GeoEllipsoids()[P.EllipsoidIndex].SemiMajorAxis : A;
  P.SemiMinorAxis = P.EllipsoidIndex ? GeoEllipsoids()[P.EllipsoidIndex].SemiMinorAxis : B;
}

// ---- PROJ objects --------------------------------------------------------

std::string NameOf(const PJ* Object) {
  const char* Name = Object ? proj_get_name(Object) : nullptr;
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
uint8_t DistanceUnitIndexOf(double MetresPerUnit) {
  const TDistanceConverter Units;
  for (int N = 1; N <= Units.UnitCount(); ++N) {
    TDistanceConverter One;
    One.Value = 1;
    One.SetFromUnit(N - 1);
    if (std::fabs(One.Result / MetresPerUnit - 1) < 1e-9) return static_cast<uint8_t>(N - 1);
  }
  return 0;
}

// How EPSG names the State Plane conversions ("California CS27 zone III",
// "Arizona Coordinate System East zone", "SPCS83 California zone 3
// (meters)", "Kentucky CS83 North zone"), as opposed to the other
// conversions that share the numbering.
bool IsStatePlaneName(const std::string& Name, bool NAD83) {
  const auto Has = [&Name](const char* Part) { return Name.find(Part) != std::string::npos; };
  return NAD83 ? Has("SPCS83 ") || Has("CS83 ") : Has("CS27 ") || Has("Coordinate System ") || Has("State Plane ");
}

class TTextReader {
public:
  // AnyLinearUnit: map coordinates may be in another unit than the metre.
  TTextReader(std::string_view Subject, bool AnyLinearUnit = false)
      : FContext(proj_context_create()), FSubject(Subject), FAnyLinearUnit(AnyLinearUnit) {
    proj_log_level(FContext.get(), PJ_LOG_NONE);
  }

  TCoordSys Read(std::string_view Text) {
    const TForm Form = FormOf(Text);
    if (Form == TForm::None) {
      if (Text.size() > MaxCoordSysTextSize)
        Refuse("is too long for a projection text (" + std::to_string(Text.size()) + " bytes, at most " +
               std::to_string(MaxCoordSysTextSize) + ")");
      Refuse("is neither a WKT definition nor a PROJ string");
    }
    return Map(Parse(Form, std::string(Stripped(Text))));
  }

  // The State Plane zone on NAD 27 (EPSG 4267) or NAD 83 (EPSG 4269). EPSG
  // numbers the zones' conversions after their FIPS codes: 10000 + code on
  // NAD 27, 10030 + code on NAD 83.
  TCoordSys ReadStatePlane(int Zone, bool NAD83) {
    const std::string Code = std::to_string(10000 + Zone + (NAD83 ? 30 : 0));
    TPJ Conversion(Zone > 0 && Zone < 10000 ? proj_create_from_database(Ctx(), "EPSG", Code.c_str(),
                                                                        PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr)
                                            : nullptr);
    if (!Conversion || !IsStatePlaneName(NameOf(Conversion.get()), NAD83))
      Refuse("names the State Plane zone " + std::to_string(Zone) + ", which PROJ's database does not have on " +
             (NAD83 ? "NAD 83" : "NAD 27"));
    TPJ Geographic(proj_create(Ctx(), NAD83 ? "EPSG:4269" : "EPSG:4267"));
    TPJ Axes(proj_create_cartesian_2D_cs(Ctx(), PJ_CART2D_EASTING_NORTHING, "metre", 1));
    TPJ Crs(Geographic && Axes ? proj_create_projected_crs(Ctx(), NameOf(Conversion.get()).c_str(), Geographic.get(),
                                                           Conversion.get(), Axes.get())
                               : nullptr);
    if (!Crs) Refuse("names the State Plane zone " + std::to_string(Zone) + ", which PROJ cannot build");
    return Map(std::move(Crs));
  }

  // Metres per unit of the map coordinates of the last system read.
  double MetresPerUnit() const { return FMetresPerUnit; }

private:
  TCoordSys Map(TPJ Read) {
    std::optional<TShift> GivenShift;
    TPJ Crs = HorizontalPart(std::move(Read), GivenShift);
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

  [[noreturn]] void Refuse(const std::string& What) const { throw EDPSInvalid(FSubject + " " + What); }

  TPJ Parse(TForm Form, const std::string& Text) const {
    if (Form == TForm::Wkt) {
      PROJ_STRING_LIST Warnings = nullptr, Errors = nullptr;
      const char* const Options[] = {"STRICT=NO", nullptr};
      TPJ Crs(proj_create_from_wkt(Ctx(), Text.c_str(), Options, &Warnings, &Errors));
      const std::string Error = Errors && Errors[0] ? Errors[0] : "";
      proj_string_list_destroy(Warnings);
      proj_string_list_destroy(Errors);
      if (!Crs) Refuse("is not a WKT definition that PROJ reads" + (Error.empty() ? "" : ": " + Error));
      return Crs;
    }
    // Without "+type=crs" PROJ takes a PROJ string for a conversion alone.
    const bool NeedsCrsType = Form == TForm::ProjString && Text.find("+type=") == std::string::npos;
    TPJ Crs(proj_create(Ctx(), NeedsCrsType ? (Text + " +type=crs").c_str() : Text.c_str()));
    if (!Crs && Form == TForm::EpsgCode) Refuse("names the code '" + Text + "', which PROJ does not know");
    if (!Crs)
      Refuse(std::string("is not a PROJ string that PROJ reads: ") +
             proj_context_errno_string(Ctx(), proj_context_errno(Ctx())));
    return Crs;
  }

  // The horizontal system: the first part of a compound system, the source
  // of a system bound to WGS 84 (whose shift goes to Shift).
  TPJ HorizontalPart(TPJ Crs, std::optional<TShift>& Shift) const {
    for (;;) {
      const PJ_TYPE Type = proj_get_type(Crs.get());
      if (Type == PJ_TYPE_COMPOUND_CRS) {
        Crs.reset(proj_crs_get_sub_crs(Ctx(), Crs.get(), 0));
      } else if (Type == PJ_TYPE_BOUND_CRS) {
        Shift = BoundShift(Crs.get());
        Crs.reset(proj_get_source_crs(Ctx(), Crs.get()));
      } else {
        return Crs;
      }
      if (!Crs) Refuse("describes a system whose parts PROJ cannot give");
    }
  }

  TShift BoundShift(PJ* Bound) const {
    TPJ Hub(proj_get_target_crs(Ctx(), Bound));
    TPJ HubDatum(Hub ? proj_crs_get_datum_forced(Ctx(), Hub.get()) : nullptr);
    if (!HubDatum || !IsWGS84(HubDatum.get())) Refuse("gives a datum shift to a system other than WGS 84");
    TPJ Transformation(proj_crs_get_coordoperation(Ctx(), Bound));
    TShift Shift{};
    if (!Transformation || !proj_coordoperation_get_towgs84_values(Ctx(), Transformation.get(), Shift.data(), 7, 0))
      Refuse("gives a datum shift that is not a Helmert transformation, which the library does not have");
    return Shift;
  }

  static std::string KindOf(PJ_TYPE Type) {
    switch (Type) {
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

  void CheckPrimeMeridian(PJ* Geodetic) const {
    TPJ Meridian(proj_get_prime_meridian(Ctx(), Geodetic));
    double Longitude = 0;
    if (Meridian && proj_prime_meridian_get_parameters(Ctx(), Meridian.get(), &Longitude, nullptr, nullptr) &&
        Longitude != 0)
      Refuse("uses the prime meridian '" + NameOf(Meridian.get()) +
             "', which the library does not have (longitudes count from Greenwich)");
  }

  // Both horizontal axes in the unit of Factor (radians or metres per unit).
  void CheckAxisUnit(PJ* Crs, double Factor, const char* What, const char* Library) const {
    TPJ Axes(proj_crs_get_coordinate_system(Ctx(), Crs));
    const int Count = Axes ? proj_cs_get_axis_count(Ctx(), Axes.get()) : 0;
    for (int I = 0; I < std::min(Count, 2); ++I) {
      double UnitFactor = 0;
      const char* UnitName = nullptr;
      proj_cs_get_axis_info(Ctx(), Axes.get(), I, nullptr, nullptr, nullptr, &UnitFactor, &UnitName, nullptr, nullptr);
      if (std::fabs(UnitFactor / Factor - 1) > 1e-12)
        Refuse(std::string("gives ") + What + " in '" + (UnitName ? UnitName : "") +
               "', which the library does not have (it " + Library + ")");
    }
  }

  // The unit of both map axes, kept for the caller and, where the distance
  // unit list has it, in P.
  void TakeLinearUnit(PJ* Crs, TCoordParams& P) {
    TPJ Axes(proj_crs_get_coordinate_system(Ctx(), Crs));
    const int Count = Axes ? proj_cs_get_axis_count(Ctx(), Axes.get()) : 0;
    double Factors[2] = {0, 0};
    for (int I = 0; I < std::min(Count, 2); ++I)
      proj_cs_get_axis_info(Ctx(), Axes.get(), I, nullptr, nullptr, nullptr, &Factors[I], nullptr, nullptr, nullptr);
    if (Count < 2 || !(Factors[0] > 0) || !std::isfinite(Factors[0]) || Factors[0] != Factors[1])
      Refuse("gives map coordinates without one linear unit for both axes");
    FMetresPerUnit = Factors[0];
    P.UnitIndex = DistanceUnitIndexOf(FMetresPerUnit);
  }

  // The axes into P; returns the ellipsoid's name.
  std::string ReadEllipsoid(PJ* Geodetic, TCoordParams& P) const {
    TPJ Ellipsoid(proj_get_ellipsoid(Ctx(), Geodetic));
    double A = 0, B = 0, InverseFlattening = 0;
    int Computed = 0;
    if (!Ellipsoid || !proj_ellipsoid_get_parameters(Ctx(), Ellipsoid.get(), &A, &B, &Computed, &InverseFlattening))
      Refuse("names no ellipsoid");
    if (!(std::isfinite(A) && B > 0 && B <= A)) Refuse("gives an ellipsoid whose axes are impossible");
    const std::string Name = NameOf(Ellipsoid.get());
    SetEllipsoid(P, A, B, Name);
    return Name;
  }

  static bool IsWGS84(const PJ* Datum) {
    return EpsgNumber(proj_get_id_auth_name(Datum, 0), proj_get_id_code(Datum, 0)) == 6326 ||
           SameText(NameOf(Datum), "World Geodetic System 1984");
  }

  void SetDatum(PJ* Crs, PJ* Geodetic, const std::optional<TShift>& GivenShift, TCoordParams& P) const {
    TPJ Datum(proj_crs_get_datum_forced(Ctx(), Geodetic));
    if (!Datum) Refuse("names no datum");
    const bool WGS84 = IsWGS84(Datum.get());
    const auto IsZero = [](const TShift& S) {
      return std::all_of(S.begin(), S.end(), [](double V) { return V == 0; });
    };
    if (GivenShift && !(WGS84 && IsZero(*GivenShift))) return SetCustomDatum(*GivenShift, P);
    if (WGS84) {
      P.DatumNumber = DatumWGS84;
      return;
    }
    if (const std::optional<TShift> Shift = ShiftFromDatabase(Crs, Datum.get())) return SetCustomDatum(*Shift, P);
    // PROJ itself takes an unknown datum for WGS 84 when converting.
    if (P.EllipsoidIndex == DefaultEllipsoidIndex) {
      P.DatumNumber = DatumWGS84;
      return;
    }
    Refuse("names the datum '" + NameOf(Datum.get()) + "', whose shift to WGS 84 is not known");
  }

  void SetCustomDatum(const TShift& Shift, TCoordParams& P) const {
    for (double V : Shift)
      if (!(std::fabs(V) < MaxShiftValue)) Refuse("gives a datum shift that is out of range");
    const bool Rotates = Shift[3] != 0 || Shift[4] != 0 || Shift[5] != 0 || Shift[6] != 0;
    P.DatumNumber = Rotates ? DatumCustomBursaWolf : DatumCustomShift;
    // The custom datum turns by the coordinate frame convention, TOWGS84 by
    // the position vector one: the rotations change sign.
    const auto F = [](double V) { return static_cast<float>(V); };
    P.SetCustomDatum({F(Shift[0]), F(Shift[1]), F(Shift[2]), F(-Shift[3]), F(-Shift[4]), F(-Shift[5]), F(Shift[6]), 0});
  }

  // The first Helmert transformation from Datum to WGS 84 that PROJ's
  // database lists for the area of Crs (PROJ orders them by area and
  // accuracy), when there is one.
  std::optional<TShift> ShiftFromDatabase(PJ* Crs, PJ* Datum) const {
    // A plain latitude/longitude system on the datum, so that the candidates
    // are the transformations themselves, without axis swaps around them.
    TPJ Axes(proj_create_ellipsoidal_2D_cs(Ctx(), PJ_ELLPS2D_LATITUDE_LONGITUDE, nullptr, 0));
    TPJ Source(proj_create_geographic_crs_from_datum(Ctx(), "source", Datum, Axes.get()));
    TPJ Target(proj_create(Ctx(), "EPSG:4326"));
    TProjFactory Factory(proj_create_operation_factory_context(Ctx(), nullptr));
    if (!Source || !Target || !Factory) return std::nullopt;
    proj_operation_factory_context_set_spatial_criterion(Ctx(), Factory.get(),
                                                         PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    proj_operation_factory_context_set_grid_availability_use(Ctx(), Factory.get(), PROJ_GRID_AVAILABILITY_IGNORED);
    if (const std::optional<TArea> Area = AreaOf(Crs))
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
  std::optional<TArea> AreaOf(PJ* Crs) const {
    TArea Area{};
    if (proj_get_area_of_use(Ctx(), Crs, &Area.West, &Area.South, &Area.East, &Area.North, nullptr) &&
        Area.West > -1000)
      return Area;
    int* Confidence = nullptr;
    TProjList Candidates(proj_identify(Ctx(), Crs, "EPSG", nullptr, &Confidence));
    const bool Sure = Candidates && proj_list_get_count(Candidates.get()) > 0 && Confidence[0] >= SureIdentification;
    proj_int_list_destroy(Confidence);
    if (!Sure) return std::nullopt;
    TPJ Known(proj_list_get(Ctx(), Candidates.get(), 0));
    if (Known && proj_get_area_of_use(Ctx(), Known.get(), &Area.West, &Area.South, &Area.East, &Area.North, nullptr) &&
        Area.West > -1000)
      return Area;
    return std::nullopt;
  }

  void ReadProjection(PJ* Crs, TCoordParams& P, const std::string& EllipsoidName) const {
    TPJ Conversion(proj_crs_get_coordoperation(Ctx(), Crs));
    const char *MethodName = nullptr, *Authority = nullptr, *Code = nullptr;
    if (!Conversion || !proj_coordoperation_get_method_info(Ctx(), Conversion.get(), &MethodName, &Authority, &Code))
      Refuse("describes a projected system without its method");
    const std::string Method = MethodName ? MethodName : "";
    const int MethodCode = EpsgNumber(Authority, Code);
    const auto Found = std::find_if(Methods.begin(), Methods.end(), [&](const TMethod& M) {
      return (M.EpsgCode && M.EpsgCode == MethodCode) || SameText(M.Name, Method);
    });
    if (Found == Methods.end()) Refuse("names the method '" + Method + "', which the library does not have");
    P.CoordType = ctProjected;
    P.ProjectionNumber = Found->Projection;
    ReadParameters(Conversion.get(), Method, P);
    ApplyRule(Found->Rule, Method, P, EllipsoidName);
  }

  void ReadParameters(PJ* Conversion, const std::string& Method, TCoordParams& P) const {
    const int Count = proj_coordoperation_get_param_count(Ctx(), Conversion);
    for (int I = 0; I < Count; ++I) {
      const char *Name = nullptr, *Authority = nullptr, *Code = nullptr, *Category = nullptr;
      double Value = 0, UnitFactor = 0;
      proj_coordoperation_get_param(Ctx(), Conversion, I, &Name, &Authority, &Code, &Value, nullptr, &UnitFactor,
                                    nullptr, nullptr, nullptr, &Category);
      const int Number = EpsgNumber(Authority, Code);
      const auto Slot =
          std::find_if(ParameterSlots.begin(), ParameterSlots.end(), [&](const auto& S) { return S.first == Number; });
      if (!Number || Slot == ParameterSlots.end())
        Refuse(std::string("gives the parameter '") + (Name ? Name : "") + "' to the method '" + Method +
               "', which the library does not have");
      // The degree exactly as the library stores it, whatever digits the
      // text gives for it.
      const bool Degrees =
          Category && std::string_view(Category) == "angular" && std::fabs(UnitFactor / Deg2Rad - 1) < 1e-12;
      FieldOf(P, Slot->second) = Value * (Degrees ? Deg2Rad : UnitFactor);
    }
  }

  void ApplyRule(TRule Rule, const std::string& Method, TCoordParams& P, const std::string& EllipsoidName) const {
    switch (Rule) {
      case TRule::Plain:
        return;
      case TRule::TransverseMercator:
        if (const int Zone = UTMZoneOf(P)) {
          P.CoordType = ctUTM;
          P.ProjectionNumber = 0;
          P.ZoneWidth = 6;
          P.ZoneIndex = Zone - 1;
        }
        return;
      case TRule::OneParallel:
        P.StandardParallel1 = P.StandardParallel2 = P.OriginLatitude;
        return;
      case TRule::AtPole:
        if (std::fabs(std::fabs(P.OriginLatitude) - std::numbers::pi / 2) > 1e-10)
          Refuse("gives the method '" + Method + "' an origin away from the pole");
        return;
      case TRule::TrueScaleParallel:
        P.OriginLatitude = std::copysign(std::numbers::pi / 2, P.StandardParallel1);
        return;
      case TRule::PseudoMercator:
        if (P.DatumNumber != DatumWGS84 || EllipsoidIndexOf(P.SemiMajorAxis, P.SemiMajorAxis, "") == 0)
          Refuse("names the method '" + Method + "' on the ellipsoid '" + EllipsoidName +
                 "', which the library does not have (only on WGS 84)");
        SetEllipsoid(P, P.SemiMajorAxis, P.SemiMajorAxis, "");
        P.DatumNumber = SphereDatum;
        return;
    }
  }

  void CheckUsable(const TCoordSys& System) const {
    TProjection Projection;
    Projection.SetCoordSys(System);
    if (!Projection.IsSet()) Refuse("gives parameters that the library cannot use: " + Projection.Problem());
  }

  TProjContext FContext;
  std::string FSubject;
  bool FAnyLinearUnit = false;
  double FMetresPerUnit = 1;
};

}  // namespace

bool IsCoordSysText(std::string_view Text) { return FormOf(Text) != TForm::None; }

TCoordSys CoordSysFromText(std::string_view Text, std::string_view Subject) { return TTextReader(Subject).Read(Text); }

TCoordSysInUnit CoordSysFromTextInUnit(std::string_view Text, std::string_view Subject) {
  TTextReader Reader(Subject, true);
  TCoordSysInUnit Result;
  Result.System = Reader.Read(Text);
  Result.MetresPerUnit = Reader.MetresPerUnit();
  return Result;
}

TCoordSys StatePlaneCoordSys(int Zone, bool NAD83, std::string_view Subject) {
  return TTextReader(Subject).ReadStatePlane(Zone, NAD83);
}
