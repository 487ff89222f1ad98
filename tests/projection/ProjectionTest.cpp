#include "projection/Projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "core/ByteStream.h"
#include "projection/CoordSysLibrary.h"
#include "projection/GeoTables.h"

namespace {

constexpr double Deg = std::numbers::pi / 180;

uint8_t EllipsoidNamed(const std::string& name) {
  const auto& List = GeoEllipsoids();
  for (size_t I = 0; I < List.size(); ++I)
    if (List[I].Name == name) return static_cast<uint8_t>(I);
  ADD_FAILURE() << "no ellipsoid " << name;
  return 0;
}

// Ellipsoid axes as a worked example states them.
struct TAxes {
  double A = 0, B = 0;
};
constexpr TAxes Flattened(double a, double inverseFlattening) { return {a, a - a / inverseFlattening}; }

struct TSetup {
  uint8_t Type = ctProjected;
  uint8_t Number = 7;
  std::string Ellipsoid = "WGS 84";
  TAxes Axes{};                                    // custom axes (ellipsoid index 0) when set
  double CentralMeridian = 0, OriginLatitude = 0;  // degrees
  double FalseEasting = 0, FalseNorthing = 0, Scale = 1;
  double Parallel1 = 0, Parallel2 = 0;  // degrees
};

TCoordSys SystemOf(const TSetup& s) {
  TCoordSys Sys;
  TCoordParams& P = Sys.Params;
  P.CoordType = s.Type;
  P.ProjectionNumber = s.Number;
  P.EllipsoidIndex = s.Axes.A > 0 ? 0 : EllipsoidNamed(s.Ellipsoid);
  P.SemiMajorAxis = s.Axes.A > 0 ? s.Axes.A : QueryGeoEllipsoid_A(P.EllipsoidIndex);
  P.SemiMinorAxis = s.Axes.A > 0 ? s.Axes.B : QueryGeoEllipsoid_B(P.EllipsoidIndex);
  P.CentralMeridian = s.CentralMeridian * Deg;
  P.OriginLatitude = s.OriginLatitude * Deg;
  P.FalseEasting = s.FalseEasting;
  P.FalseNorthing = s.FalseNorthing;
  P.ScaleFactor = s.Scale;
  P.StandardParallel1 = s.Parallel1 * Deg;
  P.StandardParallel2 = s.Parallel2 * Deg;
  return Sys;
}

struct TPair {
  TPoint2D LongLat;
  TPoint2D Map;
};

// Forward within 1 mm of the published map point, and the published map
// point back within 1e-8 degree (about 1 mm).
void ExpectPairs(const TProjection& p, std::initializer_list<TPair> pairs) {
  ASSERT_TRUE(p.IsSet()) << p.Problem();
  for (const TPair& Pair : pairs) {
    const TPoint2D Map = p.Forward(Pair.LongLat);
    EXPECT_NEAR(Map.X, Pair.Map.X, 0.001) << Pair.LongLat.X << " " << Pair.LongLat.Y;
    EXPECT_NEAR(Map.Y, Pair.Map.Y, 0.001) << Pair.LongLat.X << " " << Pair.LongLat.Y;
    const TPoint2D Back = p.Inverse(Pair.Map);
    EXPECT_NEAR(Back.X, Pair.LongLat.X, 1e-8);
    EXPECT_NEAR(Back.Y, Pair.LongLat.Y, 1e-8);
  }
}

// Geodetic to earth-centred coordinates and back, written out here so that
// the datum shift is checked against something that is not PROJ.
struct TXYZ {
  double X, Y, Z;
};

TXYZ ToCartesian(const TPoint2D& longLat, double a, double b) {
  const double E2 = 1 - (b * b) / (a * a);
  const double Lat = longLat.Y * Deg, Lon = longLat.X * Deg;
  const double N = a / std::sqrt(1 - E2 * std::sin(Lat) * std::sin(Lat));
  return {N * std::cos(Lat) * std::cos(Lon), N * std::cos(Lat) * std::sin(Lon), N * (1 - E2) * std::sin(Lat)};
}

TPoint2D ToGeodetic(const TXYZ& c, double a, double b) {
  const double E2 = 1 - (b * b) / (a * a);
  const double P = std::hypot(c.X, c.Y);
  double Lat = std::atan2(c.Z, P * (1 - E2));
  for (int I = 0; I < 10; ++I) {
    const double N = a / std::sqrt(1 - E2 * std::sin(Lat) * std::sin(Lat));
    Lat = std::atan2(c.Z + E2 * N * std::sin(Lat), P);
  }
  return {std::atan2(c.Y, c.X) / Deg, Lat / Deg};
}

// WGS 84 longitude/latitude moved by -Shift onto an ellipsoid.
TPoint2D ShiftedFromWGS84(const TPoint2D& longLat, const TXYZ& shift, double a, double b) {
  const TXYZ C = ToCartesian(longLat, 6378137, 6356752.314245179);
  return ToGeodetic({C.X - shift.X, C.Y - shift.Y, C.Z - shift.Z}, a, b);
}

}  // namespace

// IOGP Geospatial Integrity of Geoscience Software (GIGS) test data 5101.2
// (Transverse Mercator): WGS 84 / UTM zone 31N.
TEST(ProjectionTest, UTMNorthMatchesPublishedPairs) {
  TProjection P;
  P.SetCoordSys(SystemOf({.Type = ctUTM, .Number = 0, .CentralMeridian = 3, .FalseEasting = 500000, .Scale = 0.9996}));
  ExpectPairs(P, {{{-2, 40}, {73106.698, 4439746.917}},
                  {{2, 60}, {444223.733, 6651832.735}},
                  {{3, 60}, {500000.0, 6651411.19}},
                  {{8, 60}, {778711.23, 6661953.041}}});
}

// GIGS 5101.3: GDA94 / MGA zone 54, a southern UTM zone on GRS 1980.
TEST(ProjectionTest, UTMSouthMatchesPublishedPairs) {
  TProjection P;
  P.SetCoordSys(SystemOf({.Type = ctUTM,
                          .Number = 0,
                          .Ellipsoid = "GRS 1980",
                          .CentralMeridian = 141,
                          .FalseEasting = 500000,
                          .FalseNorthing = 10000000,
                          .Scale = 0.9996}));
  ExpectPairs(P, {{{140, -60}, {444223.733, 3348167.265}},
                  {{141, -60}, {500000.0, 3348588.81}},
                  {{146, -40}, {926893.302, 5560253.083}}});
}

// Gauss-Krueger is the Transverse Mercator of the stored central meridian;
// the zone fields do not move it (the published Transverse Mercator example
// below runs through number 10 as well).
TEST(ProjectionTest, GaussKruegerIsTheTransverseMercatorOfTheStoredMeridian) {
  TCoordSys Sys = SystemOf({.Number = 10, .Ellipsoid = "GRS 1980", .CentralMeridian = 117});
  Sys.Params.ZoneWidth = 3;
  Sys.Params.ZoneIndex = 40;  // the zone of 120 E
  TProjection GaussKrueger, Mercator;
  GaussKrueger.SetCoordSys(Sys);
  Mercator.SetCoordSys(SystemOf({.Number = 7, .Ellipsoid = "GRS 1980", .CentralMeridian = 117}));
  ASSERT_TRUE(GaussKrueger.IsSet()) << GaussKrueger.Problem();
  const TPoint2D Map = GaussKrueger.Forward({118.5, 31});
  EXPECT_EQ(Map.X, Mercator.Forward({118.5, 31}).X);
  EXPECT_EQ(Map.Y, Mercator.Forward({118.5, 31}).Y);
  EXPECT_GT(Map.X, 100000);  // east of the stored meridian, not of the zone's
}

// Ordnance Survey, "A guide to coordinate systems in Great Britain", worked
// example of the Transverse Mercator: 52 39 27.2531 N, 1 43 4.5177 E on
// Airy 1830 in the National Grid's projection.
TEST(ProjectionTest, TransverseMercatorMatchesTheOrdnanceSurveyExample) {
  TProjection P;
  P.SetCoordSys(SystemOf({.Number = 7,
                          .Ellipsoid = "Airy 1830",
                          .CentralMeridian = -2,
                          .OriginLatitude = 49,
                          .FalseEasting = 400000,
                          .FalseNorthing = -100000,
                          .Scale = 0.9996012717}));
  const double Lat = 52 + 39.0 / 60 + 27.2531 / 3600, Lon = 1 + 43.0 / 60 + 4.5177 / 3600;
  ExpectPairs(P, {{{Lon, Lat}, {651409.903, 313177.270}}});
}

TEST(ProjectionTest, GetReturnsExactlyTheBytesThatWereSet) {
  std::mt19937 Random(7);
  std::vector<uint8_t> Bytes(TCoordSys::Size);
  for (uint8_t& B : Bytes) B = static_cast<uint8_t>(Random());
  TCoordSys Usable = TCoordSys::FromBytes(Bytes);
  const TCoordSys Base = SystemOf({.Type = ctUTM, .Number = 0, .CentralMeridian = 3, .FalseEasting = 500000});
  Usable.Params = Base.Params;
  Usable.Params.Reserved0 = {1, 2, 3, 4};
  Usable.Params.Unused220 = {9, 9, 9, 9};

  TProjection P;
  EXPECT_EQ(P.CoordSys().ToBytes(), std::vector<uint8_t>(TCoordSys::Size, 0));
  for (const TCoordSys& Sys : {Usable, TCoordSys::FromBytes(Bytes)}) {
    P.SetCoordSys(Sys);
    TCoordSys Got;
    P.GetCoordSys(Got);
    EXPECT_EQ(Got.ToBytes(), Sys.ToBytes());
  }
  EXPECT_FALSE(P.IsSet());  // random bytes are no usable system
}

TEST(ProjectionTest, UnusableSystemsAreNotSetAndConversionsRaise) {
  TProjection Fresh;
  EXPECT_FALSE(Fresh.IsSet());
  EXPECT_THROW(Fresh.Forward({1, 2}), EProjectionError);

  struct TCase {
    const char* Name;
    void (*Spoil)(TCoordParams&);
    const char* Reason;
  };
  const TCase Cases[] = {
      {"type", [](TCoordParams& p) { p.CoordType = 9; }, "coordinate type"},
      {"number", [](TCoordParams& p) { p.ProjectionNumber = 73; }, "projection number"},
      {"axes", [](TCoordParams& p) { p.SemiMinorAxis = p.SemiMajorAxis + 1; }, "axes"},
      {"zero axis", [](TCoordParams& p) { p.SemiMajorAxis = 0; }, "axes"},
      {"meridian", [](TCoordParams& p) { p.CentralMeridian = std::nan(""); }, "central meridian"},
      {"latitude", [](TCoordParams& p) { p.OriginLatitude = 2; }, "latitude of origin"},
      {"true scale",
       [](TCoordParams& p) {
         p.ProjectionNumber = 52;
         p.OriginLatitude = std::numbers::pi / 2;
         p.StandardParallel1 = -70 * Deg;
       },
       "other hemisphere"},
      {"cylinder",
       [](TCoordParams& p) {
         p.ProjectionNumber = 3;
         p.StandardParallel1 = -std::numbers::pi / 2;
       },
       "between the poles"},
      {"conic",
       [](TCoordParams& p) {
         p.ProjectionNumber = 71;
         p.StandardParallel1 = 0.5;
         p.StandardParallel2 = -0.5;
       },
       "PROJ"},
  };
  for (const TCase& C : Cases) {
    TCoordSys Sys = SystemOf({});
    C.Spoil(Sys.Params);
    TProjection P;
    P.SetCoordSys(Sys);
    EXPECT_FALSE(P.IsSet()) << C.Name;
    EXPECT_NE(P.Problem().find(C.Reason), std::string::npos) << C.Name << ": " << P.Problem();
    try {
      P.Inverse({0, 0});
      ADD_FAILURE() << C.Name << " converted";
    } catch (const EProjectionError& E) {
      EXPECT_NE(E.Message().find(P.Problem()), std::string::npos) << E.Message();
    }
  }

  TProjection P;
  P.SetCoordSys(SystemOf({}));
  EXPECT_THROW(P.Forward({std::nan(""), 0}), EProjectionError);
  P.SetCoordSys(SystemOf({.Number = 53}));  // gnomonic: no image beyond 90 degrees
  EXPECT_THROW(P.Forward({120, 0}), EProjectionError);
}

namespace {

constexpr double Dms(double d, double m, double s) { return d + m / 60 + s / 3600; }

// Units of the examples' grids, in metres.
constexpr double USSurveyFoot = 1200.0 / 3937;
constexpr double ClarkesLink = 0.201166195164;

constexpr TAxes WGS84 = Flattened(6378137, 298.257223563);
constexpr TAxes GRS1980 = Flattened(6378137, 298.257222101);
constexpr TAxes Bessel1841 = Flattened(6377397.155, 299.1528128);
constexpr TAxes Airy1830 = Flattened(6377563.396, 299.3249646);
constexpr TAxes Clarke1866 = {6378206.4, 6356583.8};
constexpr TAxes Krassowsky1940 = Flattened(6378245, 298.3);
constexpr TAxes Clarke1858 = Flattened(31706587.88 * ClarkesLink, 294.2606764);

struct TWorkedExample {
  const char* Source;
  std::vector<uint8_t> Numbers;  // the projection numbers that compute this method
  TSetup Setup;
  TPoint2D LongLat;  // degrees
  TPoint2D Map;      // metres
};

// IOGP Publication 373-7-2 (Geomatics Guidance Note 7 part 2), the worked
// example of each method, with its parameters and its test point.
const TWorkedExample WorkedExamples[] = {
    {"IOGP 373-7-2, Oblique Stereographic (9809), Amersfoort / RD New",
     {52, 55},
     {.Axes = Bessel1841,
      .CentralMeridian = Dms(5, 23, 15.5),
      .OriginLatitude = Dms(52, 9, 22.178),
      .FalseEasting = 155000,
      .FalseNorthing = 463000,
      .Scale = 0.9999079},
     {6, 53},
     {196105.283, 557057.739}},
    {"IOGP 373-7-2, Polar Stereographic variant A (9810), WGS 84 / UPS North",
     {52, 55},
     {.Axes = WGS84, .OriginLatitude = 90, .FalseEasting = 2000000, .FalseNorthing = 2000000, .Scale = 0.994},
     {44, 73},
     {3320416.75, 632668.43}},
    {"IOGP 373-7-2, Polar Stereographic variant B (9829), WGS 84 / Australian Antarctic Polar Stereographic",
     {52, 55},
     {.Axes = WGS84,
      .CentralMeridian = 70,
      .OriginLatitude = -90,
      .FalseEasting = 6000000,
      .FalseNorthing = 6000000,
      .Parallel1 = -71},
     {120, -75},
     {7255380.79, 7053389.56}},
    {"IOGP 373-7-2, Equidistant Cylindrical (1028), WGS 84 / World Equidistant Cylindrical",
     {3, 18},
     {.Axes = WGS84},
     {10, 55},
     {1113194.91, 6097230.31}},
    {"IOGP 373-7-2, Transverse Mercator (9807), OSGB 1936 / British National Grid",
     {7, 10},
     {.Axes = Airy1830,
      .CentralMeridian = -2,
      .OriginLatitude = 49,
      .FalseEasting = 400000,
      .FalseNorthing = -100000,
      .Scale = 0.9996012717},
     {0.5, 50.5},
     {577274.99, 69740.50}},
    {"IOGP 373-7-2, Cassini-Soldner (9806), Trinidad 1903 / Trinidad Grid (Clarke's links)",
     {4},
     {.Axes = Clarke1858,
      .CentralMeridian = -Dms(61, 20, 0),
      .OriginLatitude = Dms(10, 26, 30),
      .FalseEasting = 430000 * ClarkesLink,
      .FalseNorthing = 325000 * ClarkesLink},
     {-62, 10},
     {66644.94 * ClarkesLink, 82536.22 * ClarkesLink}},
    {"IOGP 373-7-2, Mercator variant A (9804), Makassar / NEIEZ",
     {5},
     {.Axes = Bessel1841, .CentralMeridian = 110, .FalseEasting = 3900000, .FalseNorthing = 900000, .Scale = 0.997},
     {120, -3},
     {5009726.58, 569150.82}},
    {"IOGP 373-7-2, Mercator variant B (9805), Pulkovo 1942 / Caspian Sea Mercator",
     {5},
     {.Axes = Krassowsky1940, .CentralMeridian = 51, .Parallel1 = 42},
     {53, 53},
     {165704.29, 5171848.07}},
    {"IOGP 373-7-2, Lambert Conic Conformal 1SP (9801), JAD69 / Jamaica National Grid",
     {71},
     {.Axes = Clarke1866,
      .CentralMeridian = -77,
      .OriginLatitude = 18,
      .FalseEasting = 250000,
      .FalseNorthing = 150000},
     {-Dms(76, 56, 37.26), Dms(17, 55, 55.80)},
     {255966.58, 142493.51}},
    {"IOGP 373-7-2, Lambert Conic Conformal 2SP (9802), NAD27 / Texas South Central (US survey feet)",
     {71},
     {.Axes = Clarke1866,
      .CentralMeridian = -99,
      .OriginLatitude = Dms(27, 50, 0),
      .FalseEasting = 2000000 * USSurveyFoot,
      .Parallel1 = Dms(28, 23, 0),
      .Parallel2 = Dms(30, 17, 0)},
     {-96, 28.5},
     {2963503.91 * USSurveyFoot, 254759.80 * USSurveyFoot}},
    {"IOGP 373-7-2, Lambert Azimuthal Equal Area (9820), ETRS89 / LAEA Europe",
     {57, 58},
     {.Axes = GRS1980, .CentralMeridian = 10, .OriginLatitude = 52, .FalseEasting = 4321000, .FalseNorthing = 3210000},
     {5, 50},
     {3962799.45, 2999718.85}},
    {"IOGP 373-7-2, Albers Equal Area (9822), NAD83 / Great Lakes Albers",
     {65},
     {.Axes = GRS1980,
      .CentralMeridian = -Dms(84, 27, 21.438),
      .OriginLatitude = Dms(45, 34, 8.3172),
      .FalseEasting = 1000000,
      .FalseNorthing = 1000000,
      .Parallel1 = Dms(42, 7, 21.9864),
      .Parallel2 = Dms(49, 0, 54.648)},
     {-Dms(78, 45, 0), Dms(42, 45, 0)},
     {1466493.492, 702903.006}},
    {"IOGP 373-7-2, American Polyconic (9818), SIRGAS 2000 / Brazil Polyconic",
     {72},
     {.Axes = GRS1980, .CentralMeridian = -54, .FalseEasting = 5000000, .FalseNorthing = 10000000},
     {-45, -6},
     {5996378.71, 9328349.94}},
};

}  // namespace

// Forward within 1 cm of the published grid point, and the published grid
// point back within 1e-7 degree.
TEST(ProjectionTest, PublishedWorkedExamples) {
  for (const TWorkedExample& Example : WorkedExamples) {
    for (uint8_t Number : Example.Numbers) {
      SCOPED_TRACE(std::string(Example.Source) + ", projection number " + std::to_string(Number));
      TSetup Setup = Example.Setup;
      Setup.Number = Number;
      TProjection P;
      P.SetCoordSys(SystemOf(Setup));
      ASSERT_TRUE(P.IsSet()) << P.Problem();
      const TPoint2D Map = P.Forward(Example.LongLat);
      EXPECT_NEAR(Map.X, Example.Map.X, 0.01);
      EXPECT_NEAR(Map.Y, Example.Map.Y, 0.01);
      const TPoint2D Back = P.Inverse(Example.Map);
      EXPECT_NEAR(Back.X, Example.LongLat.X, 1e-7);
      EXPECT_NEAR(Back.Y, Example.LongLat.Y, 1e-7);
    }
  }
}

// Every number converts there and back: the numbers without a published
// example rest on this.
TEST(ProjectionTest, EveryProjectionNumberRoundTrips) {
  const TPoint2D Points[] = {{15, 20}, {-20, -35}, {40, 10}, {5, 55}};
  for (int N = 0; N < 73; ++N) {
    TProjection P;
    P.SetCoordSys(SystemOf({.Number = static_cast<uint8_t>(N),
                            .CentralMeridian = 5,
                            .FalseEasting = 1000,
                            .FalseNorthing = 2000,
                            .Parallel1 = 20,
                            .Parallel2 = 50}));
    ASSERT_TRUE(P.IsSet()) << N << ": " << P.Problem();
    const double Tolerance = N == 44 ? 1e-4 : 1e-7;  // Robinson inverts by table
    for (const TPoint2D& LongLat : Points) {
      const TPoint2D Back = P.Inverse(P.Forward(LongLat));
      EXPECT_NEAR(Back.X, LongLat.X, Tolerance) << N << " " << P.Definition();
      EXPECT_NEAR(Back.Y, LongLat.Y, Tolerance) << N << " " << P.Definition();
    }
  }
}

// PROJ has no inverse for Urmayev V (61) and Wagner VII (64): the way back
// is a Newton iteration over the whole map, poles and edges included, and a
// point off the map raises.
TEST(ProjectionTest, UrmayevVAndWagnerVIIInvertByNewtonIteration) {
  for (uint8_t Number : {61, 64}) {
    TProjection P;
    P.SetCoordSys(
        SystemOf({.Number = Number, .CentralMeridian = 30, .FalseEasting = 500000, .FalseNorthing = -100000}));
    ASSERT_TRUE(P.IsSet()) << P.Problem();
    for (double Longitude = -150; Longitude <= 210; Longitude += 20) {
      for (double Latitude = -90; Latitude <= 90; Latitude += 15) {
        SCOPED_TRACE(std::to_string(Number) + " at " + std::to_string(Longitude) + " " + std::to_string(Latitude));
        const TPoint2D Map = P.Forward({Longitude, Latitude});
        const TPoint2D Back = P.Inverse(Map);
        EXPECT_NEAR(std::remainder(Back.X - Longitude, 360), 0, 1e-7);
        // The pole lines squeeze latitude so hard that a micrometre on the map
        // is metres on the ground: there the map point is what can be matched.
        const bool AtPole = std::fabs(Latitude) == 90;
        EXPECT_NEAR(Back.Y, Latitude, AtPole ? 1e-4 : 1e-7);
        const TPoint2D Again = P.Forward(Back);
        EXPECT_NEAR(Again.X, Map.X, 1e-6);
        EXPECT_NEAR(Again.Y, Map.Y, 1e-6);
      }
    }
    const TPoint2D Edge = P.Forward({209.999, 0});  // a hundred metres inside the eastern edge
    EXPECT_THROW(P.Inverse({Edge.X + 1000, Edge.Y}), EProjectionError) << int(Number);
    const TPoint2D Top = P.Forward({30, 90});
    EXPECT_THROW(P.Inverse({Top.X, Top.Y + 1000}), EProjectionError) << int(Number);
    try {
      P.Inverse({4e7, 4e7});
      ADD_FAILURE() << int(Number) << " inverted a point far off the map";
    } catch (const EProjectionError& E) {
      EXPECT_NE(E.Message().find("outside the projection's map"), std::string::npos) << E.Message();
    }
  }
}

TEST(ProjectionTest, SpecialCasesOfTheMapping) {
  const auto ForwardOf = [](const TSetup& setup, const TPoint2D& longLat) {
    TProjection P;
    P.SetCoordSys(SystemOf(setup));
    EXPECT_TRUE(P.IsSet()) << P.Problem();
    return P.Forward(longLat);
  };
  const auto ExpectSame = [](const TPoint2D& a, const TPoint2D& b, const char* what) {
    EXPECT_NEAR(a.X, b.X, 1e-6) << what;
    EXPECT_NEAR(a.Y, b.Y, 1e-6) << what;
  };
  const TPoint2D Q{12, 35};

  // A conic without standard parallels touches at the latitude of origin,
  // and at the equator becomes its cylindrical limit.
  ExpectSame(ForwardOf({.Number = 71, .OriginLatitude = 30}, Q),
             ForwardOf({.Number = 71, .OriginLatitude = 30, .Parallel1 = 30, .Parallel2 = 30}, Q), "tangent cone");
  ExpectSame(ForwardOf({.Number = 71}, Q), ForwardOf({.Number = 5}, Q), "conformal conic at the equator");
  ExpectSame(ForwardOf({.Number = 65}, Q), ForwardOf({.Number = 15}, Q), "equal-area conic at the equator");
  ExpectSame(ForwardOf({.Number = 67}, Q), ForwardOf({.Number = 18}, Q), "equidistant conic at the equator");
  ExpectSame(ForwardOf({.Number = 66}, Q), ForwardOf({.Number = 45}, Q), "Bonne at the equator");

  // A cleared scale factor counts as 1.
  ExpectSame(ForwardOf({.Number = 7, .Scale = 0}, Q), ForwardOf({.Number = 7, .Scale = 1}, Q), "scale 0");

  // Braun: x = R lambda, y = 2 R tan(phi / 2) on the sphere.
  const TPoint2D Braun = ForwardOf({.Number = 13,
                                    .Ellipsoid = "Sphere (R=6378137m)",
                                    .CentralMeridian = 2,
                                    .FalseEasting = 100,
                                    .FalseNorthing = 200},
                                   Q);
  EXPECT_NEAR(Braun.X, 100 + 6378137 * 10 * Deg, 1e-6);
  EXPECT_NEAR(Braun.Y, 200 + 2 * 6378137 * std::tan(35 * Deg / 2), 1e-6);

  // Grid types use the Transverse Mercator whatever number they carry.
  ExpectSame(ForwardOf({.Type = ctNationalGrid, .Number = 44, .CentralMeridian = 5}, Q),
             ForwardOf({.Number = 7, .CentralMeridian = 5}, Q), "national grid");
}

TEST(ProjectionTest, GeographicAndPlaneSystemsPassPointsThrough) {
  TProjection P;
  TCoordSys Sys;
  FillDefaultCoordSys(Sys);
  P.SetCoordSys(Sys);
  ASSERT_TRUE(P.IsSet());
  EXPECT_TRUE(P.IsEarth());
  EXPECT_TRUE(P.IsLongLat());
  EXPECT_EQ(P.CoordType(), ctLongLat);
  EXPECT_EQ(P.Forward({116.4, 39.9}).X, 116.4);
  EXPECT_EQ(P.Inverse({116.4, 39.9}).Y, 39.9);
  EXPECT_EQ(P.ForwardFromWGS84({116.4, 39.9}).X, 116.4);  // datum 221 has no shift
  EXPECT_TRUE(P.Definition().empty());
  EXPECT_TRUE(P.DatumDefinition().empty());

  FillNoneEarthCoord(Sys);
  P.SetCoordSys(Sys);
  ASSERT_TRUE(P.IsSet());
  EXPECT_FALSE(P.IsEarth());
  EXPECT_FALSE(P.IsLongLat());
  EXPECT_EQ(P.InverseToWGS84({1234.5, -6.5}).X, 1234.5);

  P.SetCoordSys(SystemOf({.Type = ctUTM, .Number = 0}));
  EXPECT_TRUE(P.IsEarth());
  EXPECT_FALSE(P.IsLongLat());
}

TEST(ProjectionTest, DatumShiftsMoveWGS84PositionsOntoTheSystemsDatum) {
  const TPoint2D GPS{-1.5, 52.5};
  const double AiryA = 6377563.396, AiryB = QueryGeoEllipsoid_B(EllipsoidNamed("Airy 1830"));
  // Datum list row 150: Ordnance Survey Great Britain 1936, England.
  const TPoint2D Expected = ShiftedFromWGS84(GPS, {371, -112, 434}, AiryA, AiryB);
  ASSERT_GT(std::fabs(Expected.X - GPS.X) + std::fabs(Expected.Y - GPS.Y), 5e-4);  // about 100 m

  // A UTM local grid takes its datum from the datum list row.
  TCoordSys Grid = SystemOf({.Type = ctUTMLocalGrid,
                             .Number = 0,
                             .Ellipsoid = "Airy 1830",
                             .CentralMeridian = -3,
                             .FalseEasting = 500000,
                             .Scale = 0.9996});
  Grid.Params.ZoneIndex = 150;
  TProjection P;
  P.SetCoordSys(Grid);
  ASSERT_TRUE(P.IsSet()) << P.Problem();
  const TPoint2D Map = P.ForwardFromWGS84(GPS);
  const TPoint2D Direct = P.Forward(Expected);
  EXPECT_NEAR(Map.X, Direct.X, 0.001);
  EXPECT_NEAR(Map.Y, Direct.Y, 0.001);
  // Heights are dropped between the steps, as in any two-dimensional datum
  // shift, so the way back is good to a few millimetres only.
  const TPoint2D Back = P.InverseToWGS84(Map);
  EXPECT_NEAR(Back.X, GPS.X, 1e-7);
  EXPECT_NEAR(Back.Y, GPS.Y, 1e-7);

  // Any other type takes it from the datum number (the row's code, 151).
  TCoordSys LongLat = SystemOf({.Type = ctLongLat, .Number = 44, .Ellipsoid = "Airy 1830"});
  LongLat.Params.DatumNumber = 151;
  P.SetCoordSys(LongLat);
  const TPoint2D Local = P.ForwardFromWGS84(GPS);
  EXPECT_NEAR(Local.X, Expected.X, 1e-9);
  EXPECT_NEAR(Local.Y, Expected.Y, 1e-9);

  // A MapInfo custom datum carries its shifts in the further parameters.
  TCoordParams Custom = LongLat.Params;
  Custom.DatumNumber = DatumCustomShift;
  Custom.SetCustomDatum({371, -112, 434, 0, 0, 0, 0, 0});
  P.SetFromMapInfo(Custom);
  ASSERT_TRUE(P.IsSet()) << P.Problem();
  EXPECT_NEAR(P.ForwardFromWGS84(GPS).Y, Expected.Y, 1e-9);
  EXPECT_EQ(P.CoordSys().Params.ToBytes(), Custom.ToBytes());

  // With rotations the seven-parameter form moves the point further.
  Custom.DatumNumber = DatumCustomBursaWolf;
  Custom.SetCustomDatum({371, -112, 434, 1, 0, 0, 0, 0});
  P.SetFromMapInfo(Custom);
  ASSERT_TRUE(P.IsSet()) << P.Problem();
  const TPoint2D Rotated = P.ForwardFromWGS84(GPS);
  EXPECT_GT(std::fabs(Rotated.Y - Expected.Y) + std::fabs(Rotated.X - Expected.X), 1e-6);
  EXPECT_NEAR(P.InverseToWGS84(Rotated).X, GPS.X, 1e-7);
}

// Rosetta Code, task "Haversine formula": Nashville (36.12 N, 86.67 W) to
// Los Angeles (33.94 N, 118.40 W) on a sphere of 6371.0 km is
// 2886.444442838 km. An ellipsoid gives the sphere of its mean radius
// (2a + b) / 3, for WGS 84 6 371 008.7714 m (NIMA TR8350.2, table 3.5).
TEST(ProjectionTest, SphericalDistanceIsTheGreatCircleOnTheMeanSphere) {
  constexpr double Pi = std::numbers::pi;
  TProjection Sphere;
  Sphere.SetCoordSys(SystemOf({.Type = ctLongLat, .Number = 44, .Ellipsoid = "Sphere (R=6371000m)"}));
  EXPECT_NEAR(Sphere.SphericalDistance({-86.67, 36.12}, {-118.40, 33.94}), 2886444.442838, 1e-6);
  EXPECT_NEAR(Sphere.SphericalDistance({10, 20}, {-170, -20}), Pi * 6371000, 1e-6);  // antipodes
  EXPECT_NEAR(Sphere.SphericalDistance({179.5, 0}, {-179.5, 0}), Pi / 180 * 6371000, 1e-6);
  EXPECT_EQ(Sphere.SphericalDistance({3, 4}, {3, 4}), 0);
  EXPECT_THROW(Sphere.SphericalDistance({0, 91}, {0, 0}), EProjectionError);

  TProjection Unset;
  EXPECT_NEAR(Unset.SphericalDistance({0, 0}, {0, 90}), Pi / 2 * 6371008.7714, 0.001);
  TProjection Projected;
  Projected.SetCoordSys(SystemOf({.Type = ctUTM, .Number = 0}));
  EXPECT_NEAR(Projected.SphericalDistance({0, 0}, {90, 0}), Pi / 2 * 6371008.7714, 0.001);
}

TEST(ProjectionTest, StreamBlockRestoresTheSystem) {
  TProjection P;
  const TCoordSys Sys = SystemOf({.Type = ctUTM, .Number = 0, .CentralMeridian = 3, .FalseEasting = 500000});
  P.SetCoordSys(Sys);
  TMemoryStream S;
  P.WriteToStream(S);
  ASSERT_EQ(S.Size(), 4 + 1 + 1116);
  EXPECT_EQ(GetLE<uint32_t>(S.Bytes().data()), 1u);
  EXPECT_EQ(S.Bytes()[4], 1);
  EXPECT_EQ(std::vector<uint8_t>(S.Bytes().begin() + 5, S.Bytes().end()), Sys.ToBytes());

  S.SetPosition(0);
  TProjection Q;
  Q.ReadFromStream(S);
  EXPECT_TRUE(Q.IsSet());
  EXPECT_EQ(Q.CoordSys().ToBytes(), Sys.ToBytes());
  EXPECT_EQ(Q.Forward({2, 60}).X, P.Forward({2, 60}).X);

  // An object that never had a system reads back as such.
  TProjection Empty, Restored;
  TMemoryStream E;
  Empty.WriteToStream(E);
  E.SetPosition(0);
  Restored.ReadFromStream(E);
  EXPECT_FALSE(Restored.IsSet());
  EXPECT_THROW(Restored.Forward({0, 0}), EProjectionError);
}

TEST(ProjectionTest, DamagedStreamBlocksLeaveTheObjectAsItWas) {
  TProjection P;
  const TCoordSys Sys = SystemOf({});
  P.SetCoordSys(Sys);
  TMemoryStream Good;
  P.WriteToStream(Good);
  const std::vector<uint8_t> Bytes = Good.Bytes();

  struct TCase {
    const char* Name;
    std::vector<uint8_t> Block;
  };
  std::vector<uint8_t> Version = Bytes, Flag = Bytes;
  Version[0] = 2;
  Flag[4] = 7;
  const TCase Cases[] = {{"truncated", std::vector<uint8_t>(Bytes.begin(), Bytes.end() - 1)},
                         {"version", Version},
                         {"flag", Flag},
                         {"empty", {}}};
  for (const TCase& C : Cases) {
    TProjection Q;
    TCoordSys Before;
    FillNoneEarthCoord(Before);
    Q.SetCoordSys(Before);
    TMemoryStream S(C.Block);
    EXPECT_THROW(Q.ReadFromStream(S), EDPSException) << C.Name;
    EXPECT_EQ(Q.CoordSys().ToBytes(), Before.ToBytes()) << C.Name;
    EXPECT_TRUE(Q.IsSet()) << C.Name;
  }
}
