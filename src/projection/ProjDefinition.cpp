#include "projection/ProjDefinition.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <variant>

#include "core/Exceptions.h"
#include "projection/EquidistantCylindrical.h"
#include "projection/GeoTables.h"

// How the 73 projection numbers map to projections (type 2; types 3, 4 and
// 5 are Transverse Mercator with their stored parameters, as are numbers 0,
// 1, 2, 7 and 10).
//
// Nearly all are PROJ's. A projection that PROJ lacks is written here as a
// TPlaneProjection of its own beside the PROJ-backed one, with forward and
// inverse, and the switch below names it instead of a PROJ definition; so
// far that is the ellipsoidal equidistant cylindrical (numbers 3 and 18, and
// the cylindrical limit of 67), since PROJ's eqc is spherical only. Where
// PROJ has a forward but no inverse (61 Urmayev V, 64 Wagner VII), the
// inverse is found by Newton iteration on the forward (NewtonInverse.h).
//
// Stereographic (52 and 55): at a pole the polar stereographic, with the
// latitude of true scale in the first standard parallel when it is set
// (EPSG variant B, which has no scale factor) and the scale factor at the
// pole otherwise (variant A); at any other latitude of origin the oblique
// (double) stereographic of the EPSG method 9809.
//
// Numbers without an exact PROJ equivalent, and what they do instead:
//   6  Oblique Mercator: the parameters carry no azimuth, so it is the Swiss
//      oblique Mercator (somerc), as which MapInfo tables of type 25 arrive.
//  13  Braun Stereographic Cylindrical: Gall stereographic rescaled by an
//      affine step to the equator as standard parallel (exact, two steps).
//  28  Eckert Sine: Eckert VI, the sine-meridian equal-area Eckert.
//  33  McBryde (the interrupted S3): McBryde-Thomas flat-polar sine No. 1.
//  40  Interupted Mollweide: uninterrupted Mollweide.
//  42  Putnins P1: Putnins P2, its closest relative in PROJ.
// Parameters PROJ needs that the record does not hold take fixed values:
// Peters 44.138 degrees, Foucaut sinusoidal n 0.5, Urmayev flat-polar
// sinusoidal n 0.5, Urmayev V n 0.8 and q 0.33, the Winkel parallels
// arccos(2/pi) when the first standard parallel is 0, and the perspective
// height the extra parameter (one semi-major axis when it is not positive).
// Conics whose standard parallels are both 0 touch at the latitude of
// origin; at the equator they become their cylindrical limit.
//
// MapInfo gives the rotations of a custom datum in the coordinate frame
// convention; its prime meridian is not applied.

namespace {

std::string Num(double value) {
  char Buffer[32];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), value);
  return std::string(Buffer, Result.ptr);
}

std::string Deg(double radians) { return Num(radians * 180.0 / std::numbers::pi); }

constexpr double HalfPi = std::numbers::pi / 2;

bool IsLatitude(double radians) { return std::isfinite(radians) && std::fabs(radians) <= HalfPi + 1e-12; }

void Check(bool condition, const char* reason) {
  if (!condition) throw EDPSInvalid(reason);
}

void CheckAxes(const TCoordParams& p) {
  const double A = p.SemiMajorAxis, B = p.SemiMinorAxis;
  Check(std::isfinite(A) && std::isfinite(B) && A > 0 && B > 0 && B <= A,
        "The ellipsoid axes are invalid (both must be positive, the semi-minor not larger)");
}

void Validate(const TCoordParams& p) {
  CheckAxes(p);
  Check(std::isfinite(p.CentralMeridian), "The central meridian is invalid");
  Check(IsLatitude(p.OriginLatitude), "The latitude of origin is invalid");
  Check(IsLatitude(p.StandardParallel1) && IsLatitude(p.StandardParallel2), "A standard parallel is invalid");
  Check(std::isfinite(p.FalseEasting) && std::isfinite(p.FalseNorthing), "The false origin is invalid");
  Check(std::isfinite(p.ScaleFactor), "The scale factor is invalid");
}

// The own equidistant cylindrical with its standard parallel (radians).
struct TOwnEquidistantCylindrical {
  double StandardParallel;
};

// What computes a projection step: a PROJ definition or an own projection.
using TStep = std::variant<std::string, TOwnEquidistantCylindrical>;

class TBuilder {
public:
  explicit TBuilder(const TCoordParams& p) : FP(p) {}

  // "+proj=Name" with the ellipsoid, origin, false origin and scale.
  std::string Make(const std::string& name, const std::string& extra = "") const {
    return Unscaled(name, extra) + " +k_0=" + Num(Scale());
  }

  // As Make, for the projections whose scale comes from a parallel.
  std::string Unscaled(const std::string& name, const std::string& extra = "") const {
    return "+proj=" + name + extra + Frame();
  }

  TStep Conic(const std::string& name, const TStep& cylindricalLimit) const {
    double P1 = FP.StandardParallel1, P2 = FP.StandardParallel2;
    if (P1 == 0 && P2 == 0) P1 = P2 = FP.OriginLatitude;
    if (P1 == 0 && P2 == 0) return cylindricalLimit;
    return Make(name, " +lat_1=" + Deg(P1) + " +lat_2=" + Deg(P2));
  }

  std::string Stereographic() const {
    const double Origin = FP.OriginLatitude, TrueScale = FP.StandardParallel1;
    if (std::fabs(std::fabs(Origin) - HalfPi) > 1e-10) return Make("sterea");
    if (TrueScale == 0) return Make("stere");
    Check(TrueScale * Origin > 0, "The latitude of true scale of a polar stereographic lies in the other hemisphere");
    return Unscaled("stere", LatTs(TrueScale));
  }

  std::string Braun() const {
    // Gall: x = a lam sqrt(2)/2, y = a (1 + sqrt(2)/2) tan(phi/2);
    // Braun: x = a lam, y = 2 a tan(phi/2).
    const double GallX = std::numbers::sqrt2 / 2, GallY = 1 + std::numbers::sqrt2 / 2;
    return "+proj=pipeline +step +proj=gall" + Ellipsoid() + " +lon_0=" + Deg(FP.CentralMeridian) +
           " +step +proj=affine +s11=" + Num(1 / GallX) + " +s22=" + Num(2 / GallY) + " +xoff=" + Num(FP.FalseEasting) +
           " +yoff=" + Num(FP.FalseNorthing);
  }

  // The text that names an own projection and its parameters.
  std::string Describe(const TOwnEquidistantCylindrical& own) const {
    return "ellipsoidal equidistant cylindrical (EPSG method 1028)" + LatTs(own.StandardParallel) + Frame();
  }

  std::string LatTs(double radians) const { return " +lat_ts=" + Deg(radians); }
  double FirstParallelOr(double radians) const { return FP.StandardParallel1 != 0 ? FP.StandardParallel1 : radians; }
  double PerspectiveHeight() const {
    const double H = FP.ExtraParameter();
    return std::isfinite(H) && H > 0 ? H : FP.SemiMajorAxis;
  }
  const TCoordParams& Params() const { return FP; }

private:
  std::string Ellipsoid() const { return " +a=" + Num(FP.SemiMajorAxis) + " +b=" + Num(FP.SemiMinorAxis); }
  std::string Frame() const {
    return Ellipsoid() + " +lon_0=" + Deg(FP.CentralMeridian) + " +lat_0=" + Deg(FP.OriginLatitude) +
           " +x_0=" + Num(FP.FalseEasting) + " +y_0=" + Num(FP.FalseNorthing);
  }
  // Cleared records (an importer fills only what its source names) hold 0.
  double Scale() const { return FP.ScaleFactor > 0 ? FP.ScaleFactor : 1.0; }

  const TCoordParams& FP;
};

TStep ProjectedStep(const TBuilder& b) {
  const TCoordParams& P = b.Params();
  const double Deg2Rad = std::numbers::pi / 180;
  const double WinkelParallel = std::acos(2 / std::numbers::pi);
  switch (P.ProjectionNumber) {
    case 0:
    case 1:
    case 2:
    case 7:
    case 10:
      return b.Make("tmerc");
    case 3:
      return TOwnEquidistantCylindrical{P.StandardParallel1};
    case 4:
      return b.Make("cass");
    case 5:
      return b.Make("merc", P.StandardParallel1 != 0 ? b.LatTs(P.StandardParallel1) : "");
    case 6:
      return b.Make("somerc");
    case 8:
      return b.Make("gall");
    case 9:
      return b.Make("cea", b.LatTs(45 * Deg2Rad));
    case 11:
      return b.Make("cea", b.LatTs(50 * Deg2Rad));
    case 12:
      return b.Make("cea", b.LatTs(30 * Deg2Rad));
    case 13:
      return b.Braun();
    case 14:
      return b.Make("cea", b.LatTs(44.138 * Deg2Rad));
    case 15:
      return b.Make("cea");
    case 16:
      return b.Make("mill");
    case 17:
      return b.Make("cea", b.LatTs(37.4 * Deg2Rad));
    case 18:
      return TOwnEquidistantCylindrical{0};
    case 19:
      return b.Make("cea", b.LatTs(P.StandardParallel1));
    case 20:
      return b.Make("collg");
    case 21:
      return b.Make("crast");
    case 22:
      return b.Make("eck1");
    case 23:
      return b.Make("eck2");
    case 24:
      return b.Make("eck3");
    case 25:
      return b.Make("eck4");
    case 26:
      return b.Make("eck5");
    case 27:
    case 28:
      return b.Make("eck6");
    case 29:
      return b.Make("fahey");
    case 30:
      return b.Make("fouc");
    case 31:
      return b.Make("fouc_s", " +n=0.5");
    case 32:
      return b.Make("loxim", " +lat_1=" + Deg(P.OriginLatitude));
    case 33:
    case 36:
      return b.Make("mbt_s");
    case 34:
      return b.Make("mbtfpp");
    case 35:
      return b.Make("mbtfpq");
    case 37:
      return b.Make("mbt_fps");
    case 38:
      return b.Make("mbtfps");
    case 39:
    case 40:
      return b.Make("moll");
    case 41:
      return b.Make("nell");
    case 42:
      return b.Make("putp2");
    case 43:
      return b.Make("qua_aut");
    case 44:
      return b.Make("robin");
    case 45:
      return b.Make("sinu");
    case 46:
      return b.Make("wag1");
    case 47:
      return b.Make("wag2");
    case 48:
      return b.Make("wag3", b.LatTs(P.StandardParallel1));
    case 49:
      return b.Make("wag4");
    case 50:
      return b.Make("wag6");
    case 51:
      return b.Make("ortho");
    case 52:
    case 55:
      return b.Stereographic();
    case 53:
      return b.Make("gnom");
    case 54:
      return b.Make("nsper", " +h=" + Num(b.PerspectiveHeight()));
    case 56:
      return b.Make("aeqd");
    case 57:
    case 58:
      return b.Make("laea");
    case 59:
      return b.Make("hammer");
    case 60:
      return b.Make("urmfps", " +n=0.5");
    case 61:
      return b.Make("urm5", " +n=0.8 +q=0.33");
    case 62:
      return b.Make("wink1", b.LatTs(b.FirstParallelOr(WinkelParallel)));
    case 63:
      return b.Make("wink2", " +lat_1=" + Deg(b.FirstParallelOr(WinkelParallel)));
    case 64:
      return b.Make("wag7");
    case 65:
      return b.Conic("aea", b.Make("cea"));
    case 66: {
      const double Parallel = P.StandardParallel1 != 0 ? P.StandardParallel1 : P.OriginLatitude;
      // Bonne on the equator is the sinusoidal.
      return Parallel == 0 ? b.Make("sinu") : b.Make("bonne", " +lat_1=" + Deg(Parallel));
    }
    case 67:
      return b.Conic("eqdc", TOwnEquidistantCylindrical{0});
    case 68:
      return b.Make("vandg");
    case 69:
      return b.Make("kav5");
    case 70:
      return b.Make("kav7");
    case 71:
      return b.Conic("lcc", b.Make("merc"));
    case 72:
      return b.Make("poly");
    default:
      throw EDPSInvalid("Unknown projection number " + std::to_string(P.ProjectionNumber));
  }
}

// Translations (metres), rotations (arc seconds) and scale (ppm) from the
// datum to WGS 84.
struct TShift {
  std::array<double, 7> Values{};
  bool Rotates() const { return Values[3] != 0 || Values[4] != 0 || Values[5] != 0 || Values[6] != 0; }
  bool IsZero() const { return !Rotates() && Values[0] == 0 && Values[1] == 0 && Values[2] == 0; }
};

// Datums whose three-parameter mean in the datum list lies metres off, and
// the published seven-parameter transformation used instead (coordinate
// frame rotations). OSGB 1936: EPSG transformation 1314, OSGB36 to WGS 84
// (6), given to 2 m over Great Britain; the list's mean (375, -111, 431) is
// up to 10 m off there.
struct TPublishedShift {
  int32_t Datum;
  std::array<double, 7> Values;
};
constexpr std::array<TPublishedShift, 1> PublishedShifts = {{
    {153, {446.448, -125.157, 542.06, -0.150, -0.247, -0.842, -20.489}},
}};

TShift ShiftOf(const TCoordParams& p) {
  TShift Shift;
  const TGeoDatum* Datum = nullptr;
  if (p.CoordType == ctUTMLocalGrid) {
    if (p.ZoneIndex >= 0 && static_cast<size_t>(p.ZoneIndex) < GeoDatums().size())
      Datum = &GeoDatums()[static_cast<size_t>(p.ZoneIndex)];
  } else if (p.DatumNumber == DatumCustomShift || p.DatumNumber == DatumCustomBursaWolf) {
    const std::array<float, 8> Custom = p.CustomDatum();
    const size_t Count = p.DatumNumber == DatumCustomShift ? 3 : 7;
    for (size_t I = 0; I < Count; ++I) Shift.Values[I] = Custom[I];
  } else {
    Datum = FindGeoDatum(p.DatumNumber);
  }
  if (!Datum) return Shift;
  for (const TPublishedShift& Published : PublishedShifts)
    if (Published.Datum == Datum->Code) {
      Shift.Values = Published.Values;
      return Shift;
    }
  Shift.Values = {Datum->DX,         Datum->DY,         Datum->DZ,        Datum->Further[0],
                  Datum->Further[1], Datum->Further[2], Datum->Further[3]};
  return Shift;
}

}  // namespace

std::string DatumShiftDefinition(const TCoordParams& params) {
  if (params.CoordType == ctNonEarth) return "";
  const TShift Shift = ShiftOf(params);
  if (Shift.IsZero()) return "";
  for (double Value : Shift.Values) Check(std::isfinite(Value), "The datum shift is invalid");
  CheckAxes(params);
  const auto& V = Shift.Values;
  std::string Helmert = " +step +inv +proj=helmert +x=" + Num(V[0]) + " +y=" + Num(V[1]) + " +z=" + Num(V[2]);
  if (Shift.Rotates())
    Helmert += " +rx=" + Num(V[3]) + " +ry=" + Num(V[4]) + " +rz=" + Num(V[5]) + " +s=" + Num(V[6]) +
               " +convention=coordinate_frame";
  return "+proj=pipeline +step +proj=cart +ellps=WGS84" + Helmert +
         " +step +inv +proj=cart +a=" + Num(params.SemiMajorAxis) + " +b=" + Num(params.SemiMinorAxis);
}

std::unique_ptr<TPlaneProjection> CreatePlaneProjection(const TCoordParams& params) {
  const uint8_t Type = params.CoordType;
  if (Type < ctProjected || Type > ctNationalGrid)
    throw EDPSInvalid("Coordinate type " + std::to_string(Type) + " has no projection");
  Validate(params);
  const TBuilder Builder(params);
  const TStep Step = Type == ctProjected ? ProjectedStep(Builder) : Builder.Make("tmerc");
  if (const auto* Own = std::get_if<TOwnEquidistantCylindrical>(&Step))
    return std::make_unique<TEquidistantCylindrical>(params, Own->StandardParallel, Builder.Describe(*Own));
  const TMapFrame Frame{params.CentralMeridian * 180 / std::numbers::pi, params.FalseEasting, params.FalseNorthing,
                        params.SemiMajorAxis};
  return CreateProjPlaneProjection(std::get<std::string>(Step), Frame);
}

namespace {

// "+towgs84" turns rotations by the position-vector rule, the opposite sign
// of the coordinate-frame rule of the shifts here.
std::string TowGS84(const TCoordParams& params) {
  const TShift Shift = ShiftOf(params);
  const auto& V = Shift.Values;
  std::string Text = " +towgs84=" + Num(V[0]) + "," + Num(V[1]) + "," + Num(V[2]);
  if (Shift.Rotates()) Text += "," + Num(-V[3]) + "," + Num(-V[4]) + "," + Num(-V[5]) + "," + Num(V[6]);
  return Text;
}

}  // namespace

std::string CrsDefinition(const TCoordParams& params) {
  if (params.CoordType == ctNonEarth) return "";
  CheckAxes(params);
  const std::string Ellipsoid = " +a=" + Num(params.SemiMajorAxis) + " +b=" + Num(params.SemiMinorAxis);
  std::string Crs = "+proj=longlat" + Ellipsoid;
  if (params.CoordType != ctLongLat) {
    Crs = CreatePlaneProjection(params)->Definition();
    if (Crs.rfind("+proj=", 0) != 0 || Crs.find("pipeline") != std::string::npos) return "";
    Crs += " +units=m";
  }
  // WGS 84 by name, so that tools know it for what it is, not as a datum
  // of its own on the same ellipsoid.
  const size_t At = Crs.find(Ellipsoid);
  const bool WGS84 = ShiftOf(params).IsZero() && std::fabs(params.SemiMajorAxis - 6378137) < 1e-3 &&
                     std::fabs(params.SemiMinorAxis - 6356752.314245) < 1e-3;
  if (WGS84 && At != std::string::npos)
    Crs.replace(At, Ellipsoid.size(), " +datum=WGS84");
  else
    Crs += TowGS84(params);
  return Crs + " +no_defs +type=crs";
}
