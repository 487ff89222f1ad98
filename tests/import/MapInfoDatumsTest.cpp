#include "import/MapInfoDatums.h"

#include <gtest/gtest.h>

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Format.h"
#include "document/GeoSetManager.h"
#include "import/ImportDriverList.h"
#include "import/MapinfoMifReader.h"
#include "import/SilentImport.h"
#include "maps/GeoMap.h"
#include "maps/MapGroup.h"
#include "maps/MapManager.h"
#include "projection/GeoTables.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

// GDAL's MapInfo driver is the independent reader of the same clauses: the
// ellipsoid and the linear unit it finds must be ours.

namespace fs = std::filesystem;

namespace {

struct TSystem {
  double SemiMajor = 0;
  double InverseFlattening = 0;
  double MetresPerUnit = 0;
};

TSystem OfSpatialRef(OGRSpatialReferenceH srs) {
  TSystem S;
  OGRErr Error = OGRERR_NONE;
  S.SemiMajor = OSRGetSemiMajor(srs, &Error);
  S.InverseFlattening = OSRGetInvFlattening(srs, &Error);
  S.MetresPerUnit = OSRIsProjected(srs) ? OSRGetLinearUnits(srs, nullptr) : 1;
  return S;
}

// What GDAL reads from the header of a MIF file.
TSystem GdalReadsFile(const fs::path& mif) {
  GDALAllRegister();
  CPLPushErrorHandler(CPLQuietErrorHandler);
  const char* const Drivers[] = {"MapInfo File", nullptr};
  GDALDatasetH Data = GDALOpenEx(mif.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, Drivers, nullptr, nullptr);
  CPLPopErrorHandler();
  if (!Data) throw std::runtime_error("GDAL cannot open " + mif.string());
  OGRSpatialReferenceH Srs =
      GDALDatasetGetLayerCount(Data) > 0 ? OGR_L_GetSpatialRef(GDALDatasetGetLayer(Data, 0)) : nullptr;
  const TSystem S = Srs ? OfSpatialRef(Srs) : TSystem{};
  GDALClose(Data);
  if (!Srs) throw std::runtime_error("GDAL finds no system in " + mif.string());
  return S;
}

// What GDAL reads from a clause without "CoordSys".
TSystem GdalReadsClause(const std::string& clause) {
  OGRSpatialReferenceH Srs = OSRNewSpatialReference(nullptr);
  CPLPushErrorHandler(CPLQuietErrorHandler);
  const OGRErr Error = OSRImportFromMICoordSys(Srs, clause.c_str());
  CPLPopErrorHandler();
  const TSystem S = Error == OGRERR_NONE ? OfSpatialRef(Srs) : TSystem{};
  OSRDestroySpatialReference(Srs);
  return S;
}

// 0 for a sphere, as GDAL has it.
double InverseFlattening(double a, double b) { return a == b ? 0 : a / (a - b); }

TSystem Ours(const TCoordParams& p) {
  return {p.SemiMajorAxis, InverseFlattening(p.SemiMajorAxis, p.SemiMinorAxis), MetresPerDistanceUnit(p.UnitIndex)};
}

TSystem OursOfEllipsoid(uint8_t index) {
  const TGeoEllipsoid& E = GeoEllipsoids().at(index);
  return {E.SemiMajorAxis, InverseFlattening(E.SemiMajorAxis, E.SemiMinorAxis), 1};
}

std::string OnePointMif(const std::string& coordSys) {
  return "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\n" + coordSys +
         "\nColumns 1\n  Name Char(10)\nData\n\nPoint 1000 2000\n";
}

}  // namespace

// One-point MIF files read by GDAL and by us. The shifts are those NIMA
// TR 8350.2 gives for the region MapInfo names; ETRS 89 coincides with
// WGS 84 (EPSG's zero shift); custom datums keep the clause's own.
TEST(MapInfoDatums, ClausesReadAsGdalReadsThem) {
  struct TCase {
    const char* CoordSys;
    double DX, DY, DZ;
  };
  const TCase Cases[] = {
      {"CoordSys Earth Projection 8, 1, \"m\", 33, 0, 0.9996, 500000, 0", -166, -15, 204},          // Adindan
      {"CoordSys Earth Projection 8, 28, \"km\", 3, 0, 0.9996, 500, 0", -87, -98, -121},            // European 1950
      {"CoordSys Earth Projection 3, 62, \"survey ft\", -96, 23, 29.5, 45.5, 0, 0", -8, 160, 176},  // NAD 27
      {"CoordSys Earth Projection 8, 74, \"ft\", -81, 24, 0.9999411765, 656166.667, 0", 0, 0, 0},   // NAD 83
      {"CoordSys Earth Projection 8, 79, \"m\", -2, 49, 0.9996012717, 400000, -100000", 375, -111, 431},  // OSGB 36
      {"CoordSys Earth Projection 10, 104, \"mi\", 0", 0, 0, 0},                                          // WGS 84
      {"CoordSys Earth Projection 3, 115, \"m\", 10, 52, 35, 65, 4000000, 2800000", 0, 0, 0},             // ETRS 89
      {"CoordSys Earth Projection 8, 999, 3, 24, -123, -94, \"yd\", 21, 0, 1, 500000, 0", 24, -123, -94},
      {"CoordSys Earth Projection 8, 999, 1, 0, 0, 4.5, \"nmi\", 0, 0, 0.9996, 500000, 0", 0, 0, 4.5},
      {"CoordSys Earth Projection 8, 9999, 9, 446.448, -125.157, 542.06, 0.15, 0.247, 0.842, -20.489, 0, \"ft\","
       " -2, 49, 0.9996012717, 400000, -100000",
       446.448, -125.157, 542.06},
  };
  TTempDir Dir;
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.CoordSys);
    const fs::path Mif = Dir.WriteFile("one.mif", OnePointMif(Case.CoordSys));
    const MapInfoMif::TMifFile File = MapInfoMif::ReadMifFile(Mif);
    ASSERT_TRUE(File.CoordSys.has_value());
    std::vector<std::string> Warnings;
    const TCoordParams P = MifCoordParams(*File.CoordSys, Warnings);
    EXPECT_TRUE(Warnings.empty()) << Warnings.front();
    const TSystem Gdal = GdalReadsFile(Mif);
    const TSystem Our = Ours(P);
    EXPECT_NEAR(Our.SemiMajor, Gdal.SemiMajor, 1e-3);
    // Tight enough to tell GRS 80 from WGS 84.
    EXPECT_NEAR(Our.InverseFlattening, Gdal.InverseFlattening, 1e-7);
    EXPECT_NEAR(Our.MetresPerUnit, Gdal.MetresPerUnit, 1e-9 * Gdal.MetresPerUnit);

    std::array<double, 3> Shift{};
    if (P.DatumNumber == DatumCustomShift || P.DatumNumber == DatumCustomBursaWolf) {
      const std::array<float, 8> Custom = P.CustomDatum();
      Shift = {Custom[0], Custom[1], Custom[2]};
    } else {
      const TGeoDatum* Datum = FindGeoDatum(P.DatumNumber);
      ASSERT_NE(Datum, nullptr) << P.DatumNumber;
      Shift = {Datum->DX, Datum->DY, Datum->DZ};
    }
    EXPECT_NEAR(Shift[0], Case.DX, 1e-3);
    EXPECT_NEAR(Shift[1], Case.DY, 1e-3);
    EXPECT_NEAR(Shift[2], Case.DZ, 1e-3);
  }
}

// Every row of the tables against GDAL's reading of the same number. Our
// list's War Office and Struve 1860 keep the published axes, MapInfo's lie
// up to 1.3 m off; no two of our ellipsoids that could be confused lie
// closer than that and 5e-4 in the inverse flattening apart.
TEST(MapInfoDatums, EveryRowHasTheEllipsoidGdalReads) {
  const auto ExpectSame = [](const TSystem& our, const TSystem& gdal) {
    EXPECT_NEAR(our.SemiMajor, gdal.SemiMajor, 1.5);
    EXPECT_NEAR(our.InverseFlattening, gdal.InverseFlattening, 5e-4);
  };
  int Ellipsoids = 0, Datums = 0;
  for (int N = 0; N < 100; ++N) {
    const std::optional<uint8_t> Index = MifEllipsoidIndex(N);
    if (!Index) continue;
    SCOPED_TRACE(Format("MapInfo ellipsoid %d", {N}));
    ++Ellipsoids;
    ExpectSame(OursOfEllipsoid(*Index), GdalReadsClause(Format("Earth Projection 1, 999, %d, 0, 0, 0", {N})));
  }
  for (int N = 0; N < 1100; ++N) {
    const std::optional<uint8_t> Index = MifDatumEllipsoid(N);
    // GDAL gives Indonesian 1974 the International ellipsoid; the datum
    // (EPSG 4238), and our list's row for it, have the Indonesian National.
    if (!Index || N == 133) continue;
    SCOPED_TRACE(Format("MapInfo datum %d", {N}));
    ++Datums;
    ExpectSame(OursOfEllipsoid(*Index), GdalReadsClause(Format("Earth Projection 1, %d", {N})));
  }
  EXPECT_GT(Ellipsoids, 40);
  EXPECT_GT(Datums, 150);
}

TEST(MapInfoDatums, WhatIsNotKnownFallsBackWithOneWarning) {
  struct TCase {
    int Datum;
    int Ellipsoid;
    const char* Unit;
    int EllipsoidIndex;
    int32_t DatumNumber;
    int UnitIndex;
    const char* Warning;
  };
  const TCase Cases[] = {
      {7777, 0, "m", 89, DatumWGS84, 0, "MapInfo datum 7777 is taken as WGS 84"},
      // Beijing 1954: Krassovsky, but our list has no shift for it.
      {154, 0, "m", 63, DatumWGS84, 0, "MapInfo datum 154 has no shift to WGS 84 here; none is applied"},
      {999, 77, "m", 89, DatumCustomShift, 0, "MapInfo ellipsoid 77 is taken as WGS 84"},
      {104, 0, "furlongs", 89, DatumWGS84, 0, "MapInfo unit \"furlongs\" is taken as metres"},
      {104, 0, " SURVEY FT ", 89, DatumWGS84, 9, nullptr},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Datum);
    MapInfoMif::TMifCoordSys C;
    C.Earth = true;
    C.ProjectionType = 8;
    C.Datum = Case.Datum;
    C.Ellipsoid = Case.Ellipsoid;
    C.Unit = Case.Unit;
    C.Params = {0, 0, 1, 0, 0};
    std::vector<std::string> Warnings;
    const TCoordParams P = MifCoordParams(C, Warnings);
    EXPECT_EQ(int{P.EllipsoidIndex}, Case.EllipsoidIndex);
    EXPECT_EQ(P.DatumNumber, Case.DatumNumber);
    EXPECT_EQ(int{P.UnitIndex}, Case.UnitIndex);
    EXPECT_DOUBLE_EQ(P.SemiMajorAxis, GeoEllipsoids().at(static_cast<size_t>(Case.EllipsoidIndex)).SemiMajorAxis);
    EXPECT_EQ(Warnings, Case.Warning ? std::vector<std::string>{Case.Warning} : std::vector<std::string>{});
  }
}

// A plane table keeps its unit; the degree of a long/lat table is no
// distance and no surprise.
TEST(MapInfoDatums, NonEarthAndLongLatUnits) {
  std::vector<std::string> Warnings;
  MapInfoMif::TMifCoordSys Plane;
  Plane.Unit = "ft";
  EXPECT_EQ(int{MifCoordParams(Plane, Warnings).UnitIndex}, 8) << "FootUKandUS";
  MapInfoMif::TMifCoordSys LongLat;
  LongLat.Earth = true;
  LongLat.ProjectionType = 1;
  LongLat.Datum = 33;
  LongLat.Unit = "degree";
  const TCoordParams P = MifCoordParams(LongLat, Warnings);
  EXPECT_EQ(int{P.UnitIndex}, 0);
  EXPECT_EQ(int{P.EllipsoidIndex}, 47) << "GRS 80";
  EXPECT_TRUE(Warnings.empty());
}

// British National Grid on OSGB 36 imported by file name: the vector map
// carries Airy's ellipsoid.
TEST(MapInfoDatums, AnOsgbTableImportsWithAirysAxes) {
  TTempDir Dir;
  const fs::path Mif = Dir.WriteFile(
      "grid.mif", OnePointMif("CoordSys Earth Projection 8, 79, \"m\", -2, 49, 0.9996012717, 400000, -100000"));
  Dir.WriteFile("grid.mid", "\"Here\"\n");
  std::unique_ptr<TdgtGeoSet> GeoSet(NewItem<TdgtGeoSet>(nullptr));
  RegisterImportDrivers();
  TScriptedUserInterfaceGuard UI;
  UI->AnswerMapUnit(TMapUnitAnswer{});
  ASSERT_TRUE(ImportMapFileSilently(*GeoSet, Mif));
  TdgtMaps& Vectors = *dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code)).GroupOfKind(7);
  ASSERT_EQ(Vectors.Count(), 1);
  const TCoordParams& P = Vectors.Map(0).CoordBlock().Params;
  EXPECT_DOUBLE_EQ(P.SemiMajorAxis, 6377563.396);
  EXPECT_NEAR(P.SemiMajorAxis / (P.SemiMajorAxis - P.SemiMinorAxis), 299.3249646, 1e-6);
  EXPECT_NE(P.DatumNumber, DatumWGS84);
}
