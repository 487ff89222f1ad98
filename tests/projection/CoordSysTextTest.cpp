// Projection files written as text. The fixtures were written by projinfo
// and gdalsrsinfo (fixtures/README.md); expected parameters are those the
// EPSG registry publishes for each system, and map coordinates are checked
// against PROJ's own conversion of the original text.
#include "projection/CoordSysText.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "projection/CoordSysLibrary.h"
#include "projection/Projection.h"
#include "support/TempDir.h"

namespace {

// The fixture folder comes from the ZEV_PROJECTION_FIXTURES macro, which is defined outside this
// file, so the tests find the fixture files wherever they are built.
const std::filesystem::path Fixtures = ZEV_PROJECTION_FIXTURES;
// Records hold angles in radians; ExpectDegrees divides by this to compare them with published
// degree values.
constexpr double Deg2Rad = std::numbers::pi / 180;

// Opens the file in binary mode so line endings and any byte-order mark reach PROJ unchanged.
std::string FixtureText(const std::string& name) {
  std::ifstream File(Fixtures / name, std::ios::binary);
  std::ostringstream Text;
  Text << File.rdbuf();
  return Text.str();
}

// Lets any exception from ReadCoordSys escape, so a fixture the library refuses fails the calling
// test.
TCoordSys Read(const std::string& fixture) {
  TCoordSys System;
  ReadCoordSys(Fixtures / fixture, System);
  return System;
}

// The message ReadCoordSys raises for File, or "" when it reads it.
std::string Refusal(const std::filesystem::path& file) {
  // Starts from the non-earth record so that a refusal which wrote defaults or partial results
  // would differ from Before.
  TCoordSys System;
  FillNoneEarthCoord(System);
  const TCoordSys Before = System;
  try {
    ReadCoordSys(file, System);
  } catch (const EDPSInvalid& E) {
    EXPECT_EQ(System, Before) << "a refused file changed the record";
    return E.Message();
  }
  return "";
}

// PROJ on its own: the conversion from the geographic system of a text to
// the text's system, or from WGS 84 to it, in longitude/latitude and
// easting/northing order.
class TProjReference {
public:
  // Builds a reference conversion with PROJ alone. It parses the text, reduces a compound system
  // to its first sub-system and a bound system to its source. It then starts either from WGS 84 or
  // from the system's own geographic base.
  TProjReference(const std::string& text, bool fromWgS84) : FContext(proj_context_create()) {
    PJ_CONTEXT* C = FContext.get();
    PJ* Crs = proj_create(C, text.c_str());
    EXPECT_NE(Crs, nullptr) << text;
    Keep(Crs);
    // Sub-system 0 is the horizontal part of a compound system, as in the fixture that carries a
    // height system beside the grid.
    if (proj_get_type(Crs) == PJ_TYPE_COMPOUND_CRS) Crs = Keep(proj_crs_get_sub_crs(C, Crs, 0));
    // A bound system carries a shift to WGS 84. Its source is the same projection without the
    // shift, which is what a conversion from its own geographic base needs.
    PJ* Own = proj_get_type(Crs) == PJ_TYPE_BOUND_CRS ? Keep(proj_get_source_crs(C, Crs)) : Crs;
    PJ* Source = fromWgS84 ? Keep(proj_create(C, "EPSG:4326")) : Keep(proj_crs_get_geodetic_crs(C, Own));
    // From WGS 84 the target keeps the bound system, so PROJ applies the shift written in the
    // text. Otherwise the unbound system is the target, so no datum change enters.
    PJ* Operation = Keep(proj_create_crs_to_crs_from_pj(C, Source, fromWgS84 ? Crs : Own, nullptr, nullptr));
    // Normalising makes the operation take and return longitude before latitude and easting before
    // northing, which matches TPoint2D's X/Y order.
    FOperation = Keep(proj_normalize_for_visualization(C, Operation));
  }
  // Frees every PJ kept by the constructor. FContext is a member, so it is destroyed only after
  // this body has run.
  ~TProjReference() {
    for (PJ* P : FObjects) proj_destroy(P);
  }

  TPoint2D Forward(const TPoint2D& longLat) const {
    // Height and time are passed as zero; only the horizontal result is read.
    const PJ_COORD Out = proj_trans(FOperation, PJ_FWD, proj_coord(longLat.X, longLat.Y, 0, 0));
    return {Out.xy.x, Out.xy.y};
  }

private:
  // Records p for release in the destructor and returns it, so each creating call can be wrapped
  // in place.
  PJ* Keep(PJ* p) {
    FObjects.push_back(p);
    return p;
  }
  struct TContextDeleter {
    void operator()(PJ_CONTEXT* c) const { proj_context_destroy(c); }
  };
  std::unique_ptr<PJ_CONTEXT, TContextDeleter> FContext;
  std::vector<PJ*> FObjects;
  // Does not own the operation; the same pointer is also held in FObjects.
  PJ* FOperation = nullptr;
};

// Points around (Longitude, Latitude) where a system is used.
std::vector<TPoint2D> PointsAround(double longitude, double latitude) {
  // The centre plus four points up to 1.5 degrees away in different directions. For example, (15,
  // 52) gives (16, 53), (14, 52.5), (15.5, 51) and (13.5, 50.5).
  return {{longitude, latitude},
          {longitude + 1, latitude + 1},
          {longitude - 1, latitude + 0.5},
          {longitude + 0.5, latitude - 1},
          {longitude - 1.5, latitude - 1.5}};
}

// The largest distance (metres) between the library's map coordinates and
// PROJ's for the system of Fixture.
double LargestDifference(const std::string& fixture, double longitude, double latitude, bool fromWgS84) {
  // The library and PROJ each convert the same five points. The result is the worst planar
  // distance, so one bad point fails the whole fixture.
  TProjection Projection;
  Projection.SetCoordSys(Read(fixture));
  EXPECT_TRUE(Projection.IsSet()) << Projection.Problem();
  const TProjReference Reference(FixtureText(fixture), fromWgS84);
  double Largest = 0;
  for (const TPoint2D& P : PointsAround(longitude, latitude)) {
    // fromWgS84 picks ForwardFromWGS84, which applies the record's datum shift, or Forward, which
    // projects positions already on the system's own datum. This matches the PROJ operation built
    // for the same flag.
    const TPoint2D Ours = fromWgS84 ? Projection.ForwardFromWGS84(P) : Projection.Forward(P);
    const TPoint2D Theirs = Reference.Forward(P);
    // A NaN from PROJ would make hypot NaN, and std::max(Largest, NaN) keeps Largest. Without this
    // separate check, a failed PROJ conversion would go unnoticed.
    EXPECT_TRUE(std::isfinite(Theirs.X) && std::isfinite(Theirs.Y)) << fixture;
    Largest = std::max(Largest, std::hypot(Ours.X - Theirs.X, Ours.Y - Theirs.Y));
  }
  return Largest;
}

// How the test report shows a difference.
std::string MetresText(double metres) {
  // Writes one digit after the decimal point in exponent form; for example, 0.000123 becomes
  // "1.2e-04 m".
  char Text[32];
  std::snprintf(Text, sizeof(Text), "%.1e m", metres);
  return Text;
}

void ExpectDegrees(double radians, double degrees, const char* what) {
  // A tolerance of 1e-12 degrees allows only rounding from the radian conversion, so parameters
  // must otherwise match the published values.
  EXPECT_NEAR(radians / Deg2Rad, degrees, 1e-12) << what;
}

}  // namespace

TEST(CoordSysTextTest, TellsTextFromRecords) {
  TCoordSys Record;
  FillDefaultCoordSys(Record);
  const std::vector<uint8_t> RecordBytes = Record.ToBytes();
  // The cases set the rule. A WKT keyword must be followed by a bracket or parenthesis, a PROJ
  // string needs '+' and a key with '=', and an EPSG code needs a few digits. A leading byte-order
  // mark and whitespace are skipped and case is ignored. Text with a NUL byte, a binary record, or
  // more than MaxCoordSysTextSize bytes is not text, even when it starts validly.
  const struct {
    std::string Text;
    bool IsText;
  } Cases[] = {
      {"PROJCS[\"x\"", true},
      {"\xEF\xBB\xBF \r\n geogcrs (\"x\"", true},
      {"BOUNDCRS[", true},
      {"+proj=utm +zone=33", true},
      {"+units=m +proj=utm", true},
      {"+init=epsg:4326", true},
      {"  EPSG:4326\n", true},
      {"epsg:32633", true},
      {"PROJCS", false},  // a keyword alone
      {"PROJECTION[\"Transverse_Mercator\"]", false},
      {"proj=utm", false},
      {"EPSG:", false},
      {"EPSG:43a", false},
      {"EPSG:1234567890", false},
      {"hello", false},
      {"", false},
      {std::string("PROJCS[\"x\0\"]", 12), false},
      {std::string(RecordBytes.begin(), RecordBytes.end()), false},
      {"EPSG:4326" + std::string(MaxCoordSysTextSize, ' '), false},
  };
  // Only the first 40 characters are printed, which keeps the binary-record and padded cases
  // readable when one fails.
  for (const auto& Case : Cases) EXPECT_EQ(IsCoordSysText(Case.Text), Case.IsText) << Case.Text.substr(0, 40);
}

TEST(CoordSysTextTest, UTMZonesInEveryForm) {
  const TCoordSys North = Read("utm33n-esri.prj");
  const TCoordParams& P = North.Params;
  EXPECT_EQ(P.CoordType, ctUTM);
  // Projection 0 is "UTM Grid" in the projection list, used here together with ctUTM and a zone
  // index.
  EXPECT_EQ(P.ProjectionNumber, 0);
  EXPECT_EQ(P.ZoneWidth, 6);
  EXPECT_EQ(P.ZoneIndex, 32);  // zone 33: central meridian 6 * 32 - 177
  ExpectDegrees(P.CentralMeridian, 15, "central meridian");
  EXPECT_EQ(P.OriginLatitude, 0);
  EXPECT_EQ(P.ScaleFactor, 0.9996);
  EXPECT_EQ(P.FalseEasting, 500000);
  EXPECT_EQ(P.FalseNorthing, 0);
  EXPECT_EQ(P.EllipsoidIndex, 89);  // "WGS 84"
  EXPECT_EQ(P.DatumNumber, DatumWGS84);
  // The WKT1 form and a bare EPSG code of the same zone must give an equal record.
  EXPECT_EQ(Read("utm33n-wkt1.prj"), North);
  EXPECT_EQ(Read("epsg-code.txt"), North);

  const TCoordSys South = Read("utm50s-wkt2.prj");
  EXPECT_EQ(South.Params.CoordType, ctUTM);
  // For zone 50 south, index 49 gives 6 * 49 - 177 = 117 degrees, and the southern false northing
  // is ten million metres.
  EXPECT_EQ(South.Params.ZoneIndex, 49);
  ExpectDegrees(South.Params.CentralMeridian, 117, "central meridian");
  EXPECT_EQ(South.Params.FalseNorthing, 10000000);
  EXPECT_EQ(Read("utm50s-proj.txt"), South);
}

TEST(CoordSysTextTest, NationalTransverseMercatorWithItsDatum) {
  // British National Grid (EPSG:27700) on OSGB36, shifted to WGS 84 by
  // EPSG:1314 (published with rotations in the position vector convention).
  const TCoordSys Grid = Read("bng-esri.prj");
  const TCoordParams& P = Grid.Params;
  EXPECT_EQ(P.CoordType, ctProjected);
  // Projection 7 is a transverse Mercator given by explicit origin, scale and offsets rather than
  // by a zone number.
  EXPECT_EQ(P.ProjectionNumber, 7);
  EXPECT_EQ(P.EllipsoidIndex, 1);  // "Airy 1830"
  ExpectDegrees(P.CentralMeridian, -2, "central meridian");
  ExpectDegrees(P.OriginLatitude, 49, "latitude of origin");
  EXPECT_EQ(P.ScaleFactor, 0.9996012717);
  EXPECT_EQ(P.FalseEasting, 400000);
  EXPECT_EQ(P.FalseNorthing, -100000);
  // A shift that is not one of the listed datums is stored as DatumCustomBursaWolf. CustomDatum
  // holds the three translations, three rotations and scale difference, followed by a zero.
  EXPECT_EQ(P.DatumNumber, DatumCustomBursaWolf);
  const std::array<float, 8> Osgb = {446.448f, -125.157f, 542.06f, -0.15f, -0.247f, -0.842f, -20.489f, 0};
  EXPECT_EQ(P.CustomDatum(), Osgb);
  EXPECT_EQ(Read("bng-wkt2.prj"), Grid);
  EXPECT_EQ(Read("bng-odn-wkt2.prj"), Grid);  // with a height system beside it

  // 3-degree Gauss-Krueger zone 3 (EPSG:31467) on DHDN, shifted by EPSG:1777.
  const TCoordSys Zone3 = Read("gk3-wkt1.prj");
  EXPECT_EQ(Zone3.Params.ProjectionNumber, 7);
  EXPECT_EQ(Zone3.Params.EllipsoidIndex, 8);  // "Bessel 1841"
  ExpectDegrees(Zone3.Params.CentralMeridian, 9, "central meridian");
  EXPECT_EQ(Zone3.Params.ScaleFactor, 1);
  // A false easting of 3500000 carries the zone number 3 in its millions digit, as Gauss-Krueger
  // grids do.
  EXPECT_EQ(Zone3.Params.FalseEasting, 3500000);
  EXPECT_EQ(Zone3.Params.DatumNumber, DatumCustomBursaWolf);
  const std::array<float, 8> Dhdn = {598.1f, 73.7f, 418.2f, -0.202f, -0.045f, 2.455f, 6.7f, 0};
  EXPECT_EQ(Zone3.Params.CustomDatum(), Dhdn);
  EXPECT_EQ(Read("gk3-esri.prj"), Zone3);
  // The shift given as +towgs84 must land in the same CustomDatum slots as the WKT's shift does.
  EXPECT_EQ(Read("gk3-proj.txt"), Zone3);  // the shift given as +towgs84
}

TEST(CoordSysTextTest, LambertConformalConics) {
  // Lambert-93 (EPSG:2154) on RGF93, whose shift to WGS 84 is zero.
  const TCoordSys Lambert93 = Read("lambert93-esri.prj");
  const TCoordParams& P = Lambert93.Params;
  EXPECT_EQ(P.CoordType, ctProjected);
  // Projection 71 is "Lambert Conformal Conic" in the projection list.
  EXPECT_EQ(P.ProjectionNumber, 71);
  EXPECT_EQ(P.EllipsoidIndex, 47);  // "GRS 1980"
  ExpectDegrees(P.StandardParallel1, 49, "first parallel");
  ExpectDegrees(P.StandardParallel2, 44, "second parallel");
  ExpectDegrees(P.OriginLatitude, 46.5, "latitude of origin");
  ExpectDegrees(P.CentralMeridian, 3, "central meridian");
  EXPECT_EQ(P.FalseEasting, 700000);
  EXPECT_EQ(P.FalseNorthing, 6600000);
  EXPECT_EQ(P.ScaleFactor, 1);
  // A shift that is all zero is still stored as a custom shift with eight zero values, not as WGS
  // 84.
  EXPECT_EQ(P.DatumNumber, DatumCustomShift);
  EXPECT_EQ(P.CustomDatum(), (std::array<float, 8>{}));
  for (const char* Other : {"lambert93-wkt1.prj", "lambert93-wkt2.prj", "lambert93-proj.txt"})
    EXPECT_EQ(Read(Other), Lambert93) << Other;

  // One parallel: Jamaica National Grid (EPSG:24200) touches at 18 N.
  const TCoordSys Jamaica = Read("jamaica-wkt1.prj");
  EXPECT_EQ(Jamaica.Params.ProjectionNumber, 71);
  EXPECT_EQ(Jamaica.Params.EllipsoidIndex, 15);  // "Clarke 1866"
  // A one-parallel cone is stored with both standard parallels equal to the latitude of origin.
  for (double Parallel :
       {Jamaica.Params.OriginLatitude, Jamaica.Params.StandardParallel1, Jamaica.Params.StandardParallel2})
    ExpectDegrees(Parallel, 18, "parallel");
  ExpectDegrees(Jamaica.Params.CentralMeridian, -77, "central meridian");
  EXPECT_EQ(Jamaica.Params.ScaleFactor, 1);
  EXPECT_EQ(Jamaica.Params.FalseEasting, 250000);
  EXPECT_EQ(Jamaica.Params.FalseNorthing, 150000);
  EXPECT_EQ(Read("jamaica-wkt2.prj"), Jamaica);
}

TEST(CoordSysTextTest, LongitudeLatitudeIsTheDefaultSystem) {
  TCoordSys Default;
  FillDefaultCoordSys(Default);
  // Text on WGS 84 must reproduce FillDefaultCoordSys exactly, including the extent and graticule
  // fields that a text cannot carry.
  EXPECT_EQ(Read("wgs84-esri.prj"), Default);
  EXPECT_EQ(Read("wgs84-wkt2.prj"), Default);  // the WGS 84 datum ensemble
}

TEST(CoordSysTextTest, MapCoordinatesAgreeWithProj) {
  const struct {
    const char* Fixture;
    double Longitude, Latitude;
  } Cases[] = {
      {"utm33n-esri.prj", 15, 52},      {"utm50s-wkt2.prj", 117, -30},      {"bng-esri.prj", -2, 53},
      {"gk3-esri.prj", 9, 50},          {"lambert93-wkt2.prj", 3, 46.5},    {"jamaica-wkt1.prj", -77, 18},
      {"webmercator-esri.prj", 10, 50}, {"worldmercator-wkt1.prj", 10, 50}, {"mercator41-wkt2.prj", 150, -40},
      {"rdnew-wkt2.prj", 5.4, 52.1},    {"antarctic-wkt2.prj", 100, -75},   {"upsnorth-wkt2.prj", 30, 85},
      {"laea-wkt2.prj", 10, 52},        {"conusalbers-esri.prj", -96, 40},  {"soldner-wkt1.prj", 13.6, 52.4},
      {"polyconic-wkt2.prj", 10, 20},   {"mollweide-wkt2.prj", 10, 45},     {"robinson-proj.txt", 10, 45},
      {"sinusoidal-wkt2.prj", 10, 45},  {"eckert4-wkt2.prj", 10, 45},       {"eckert6-wkt2.prj", 10, 45},
      {"eqdc-wkt2.prj", 10, 50},        {"ortho-proj.txt", -100, 40},
  };
  // Every fixture must match PROJ within a millimetre at all five points, and the measured worst
  // case is written to the test report as a property.
  for (const auto& Case : Cases) {
    const double Largest = LargestDifference(Case.Fixture, Case.Longitude, Case.Latitude, false);
    EXPECT_LT(Largest, 1e-3) << Case.Fixture;
    RecordProperty(Case.Fixture, MetresText(Largest));
  }
  // With the datum: WGS 84 positions onto a system that gives its shift.
  for (const char* Fixture : {"gk3-proj.txt", "lambert93-proj.txt"}) {
    const double Largest = LargestDifference(Fixture, 9, 48, true);
    EXPECT_LT(Largest, 1e-3) << Fixture;
    RecordProperty(std::string(Fixture) + " from WGS 84", MetresText(Largest));
  }
}

TEST(CoordSysTextTest, DatumShiftTurnsAsEPSG1314) {
  // WGS 84 onto the British National Grid: PROJ's EPSG:1314 backwards, then
  // PROJ's conversion, against the library's record read from the file.
  TProjection Projection;
  Projection.SetCoordSys(Read("bng-esri.prj"));
  PJ_CONTEXT* C = proj_context_create();
  PJ* Helmert = proj_create(C, "urn:ogc:def:coordinateOperation:EPSG::1314");
  ASSERT_NE(Helmert, nullptr);
  // Normalised so longitude comes first. Applied with PJ_INV, it carries WGS 84 onto OSGB36,
  // against the stated direction of EPSG:1314.
  PJ* ToOsgb = proj_normalize_for_visualization(C, Helmert);
  PJ* Grid = proj_create(C, "EPSG:27700");
  // The grid's geographic base is used, so the second step is a pure projection with no datum
  // change.
  PJ* Osgb = proj_crs_get_geodetic_crs(C, Grid);
  PJ* Conversion = proj_create_crs_to_crs_from_pj(C, Osgb, Grid, nullptr, nullptr);
  PJ* ToGrid = proj_normalize_for_visualization(C, Conversion);
  for (const TPoint2D& P : PointsAround(-2, 53)) {
    const PJ_COORD OnOsgb = proj_trans(ToOsgb, PJ_INV, proj_coord(P.X, P.Y, 0, 0));
    const PJ_COORD Expected = proj_trans(ToGrid, PJ_FWD, OnOsgb);
    const TPoint2D Ours = Projection.ForwardFromWGS84(P);
    EXPECT_LT(std::hypot(Ours.X - Expected.xy.x, Ours.Y - Expected.xy.y), 1e-3);
  }
  // Frees the objects in the reverse order of their creation, then the context.
  for (PJ* Object : {ToGrid, Conversion, Osgb, Grid, ToOsgb, Helmert}) proj_destroy(Object);
  proj_context_destroy(C);
}

TEST(CoordSysTextTest, RefusalsSayWhatWasNotUnderstood) {
  TTempDir Dir;
  // Each case expects a fragment of the message and matches it with find, so the wording around a
  // fragment can change. Fixture cases come from disk; the rest are written into the temporary
  // folder.
  const struct {
    std::filesystem::path File;
    const char* Message;
  } Cases[] = {
      {Fixtures / "swiss-wkt2.prj",
       "The projection file names the method 'Hotine Oblique Mercator (variant B)', which the library does not have"},
      {Fixtures / "longisland-esri.prj", "gives map coordinates in 'US survey foot', which the library does not have"},
      {Fixtures / "ntfparis-wkt1.prj", "uses the prime meridian 'Paris', which the library does not have"},
      {Fixtures / "geocentric-wkt2.prj", "describes a geocentric system, which the library does not have"},
      {Fixtures / "bng-proj.txt",
       "names the datum 'Unknown based on Airy 1830 ellipsoid', whose shift to WGS 84 is not known"},
      {Fixtures / "garbage.txt", "The projection file holds neither a coordinate system record nor a WKT definition"},
      {Fixtures / "broken-wkt.prj", "The projection file is not a WKT definition that PROJ reads"},
      {Dir.WriteFile("unknown-code.txt", "EPSG:999999"), "names the code 'EPSG:999999', which PROJ does not know"},
      {Dir.WriteFile("grads.prj",
                     "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
                     "PRIMEM[\"Greenwich\",0],UNIT[\"grad\",0.015707963267949]]"),
       "gives longitude and latitude in 'grad', which the library does not have"},
      {Dir.WriteFile("unknown.txt", "+proj=nosuchprojection +ellps=WGS84"), "is not a PROJ string that PROJ reads"},
      {Dir.WriteFile("empty.prj", ""), "holds neither a coordinate system record nor"},
      {Dir.WriteFile("huge.prj", "EPSG:4326" + std::string(MaxCoordSysTextSize, ' ')),
       "more than a coordinate system takes"},
  };
  for (const auto& Case : Cases) {
    // Refusal also fails the test if a refused read changed the record. It returns "" when the
    // file was read, which makes the find below fail.
    const std::string Message = Refusal(Case.File);
    EXPECT_NE(Message.find(Case.Message), std::string::npos) << Case.File << ": " << Message;
  }
}

TEST(CoordSysTextTest, TextOfARecordSizeIsText) {
  // A short text can be as long as a record; its first bytes decide.
  TTempDir Dir;
  std::string Text = "EPSG:32633";
  // The text is padded with newlines to TCoordParams::Size bytes, the length of a bare parameter
  // block, so the reader must judge by content and not by size.
  Text.resize(TCoordParams::Size, '\n');
  TCoordSys System;
  ReadCoordSys(Dir.WriteFile("padded.prj", Text), System);
  EXPECT_EQ(System, Read("epsg-code.txt"));
}

// Long Island in US survey feet (EPSG:2263) as an ESRI ".prj": refused for a
// folder's maps, whose coordinates stay in feet, but read for a source
// whose points the importer turns into metres; and the same zone built
// from PROJ's database by its FIPS number, as a DEM names it.
TEST(CoordSysTextTest, FeetForSourcesThatConvertTheirPoints) {
  const TCoordSysInUnit Read = CoordSysFromTextInUnit(FixtureText("longisland-esri.prj"));
  // 1200/3937 is the length of a US survey foot in metres, about 0.3048006. The result keeps feet
  // as its unit and reports this factor.
  EXPECT_NEAR(Read.MetresPerUnit, 1200.0 / 3937.0, 1e-15);
  EXPECT_EQ(Read.System.Params.UnitIndex, 9) << "FootUSsurvey of the distance unit list";
  // The text gives 984250 feet, and 984250 * 1200 / 3937 = 300000 exactly, so the false easting is
  // stored in metres.
  EXPECT_NEAR(Read.System.Params.FalseEasting, 300000, 1e-3) << "984250 feet";
  EXPECT_EQ(Read.System.Params.ProjectionNumber, 71);

  const TCoordSys Zone = StatePlaneCoordSys(3104, true);
  TProjection FromText, FromZone;
  FromText.SetCoordSys(Read.System);
  FromZone.SetCoordSys(Zone);
  ASSERT_TRUE(FromText.IsSet() && FromZone.IsSet());
  for (const TPoint2D& P : {TPoint2D{-73.9, 40.7}, TPoint2D{-72.5, 40.9}}) {
    // The zone built from PROJ's database and the system read from text must place the same WGS 84
    // points within a millimetre of each other.
    const TPoint2D A = FromText.ForwardFromWGS84(P), B = FromZone.ForwardFromWGS84(P);
    EXPECT_LT(std::hypot(A.X - B.X, A.Y - B.Y), 1e-3) << P.X << ", " << P.Y;
  }
  EXPECT_THROW(StatePlaneCoordSys(3199, true), EDPSInvalid) << "no such zone";
  EXPECT_THROW(StatePlaneCoordSys(10, false), EDPSInvalid) << "a conversion that is no State Plane zone";
}
