/*
 * Checks the built-in ellipsoid and datum tables, the text parsers that build them, and the
 * resource reader they load from. The record's EllipsoidIndex is a position in the ellipsoid list.
 * Each datum takes its axes from the ellipsoid its row names and holds them as semi-major axis and
 * flattening. The parser cases pin how unreadable fields fall back to zero or to the default
 * ellipsoid instead of failing.
 */
#include "projection/GeoTables.h"

#include <gtest/gtest.h>

#include "core/Exceptions.h"
#include "core/TextFileParser.h"
#include "projection/CoordSysLibrary.h"

TEST(GeoTablesTest, EllipsoidListStartsWithCustomAndHoldsWGS84At89) {
  const auto& List = GeoEllipsoids();
  // There are 92 entries: index 0 is the custom slot and 1 to 91 are named, so 92 is the first
  // index out of range.
  ASSERT_EQ(List.size(), 92u);
  EXPECT_EQ(List[0].Name, "Custom");
  EXPECT_EQ(List[0].SemiMajorAxis, 6378137);
  EXPECT_EQ(List[0].SemiMinorAxis, 6356863);
  EXPECT_EQ(List[DefaultEllipsoidIndex].Name, "WGS 84");
  EXPECT_EQ(QueryGeoEllipsoid_A(89), 6378137.0);
  EXPECT_NEAR(QueryGeoEllipsoid_B(89), 6356752.314245, 1e-6);
  for (size_t I = 1; I < List.size(); ++I) {
    EXPECT_FALSE(List[I].Name.empty()) << I;
    EXPECT_GT(List[I].SemiMajorAxis, 6.3e6) << List[I].Name;
    EXPECT_LE(List[I].SemiMinorAxis, List[I].SemiMajorAxis) << List[I].Name;
    EXPECT_GT(List[I].SemiMinorAxis, 6.3e6) << List[I].Name;
  }
  EXPECT_THROW(QueryGeoEllipsoid_A(92), EDPSOutOfRange);
  EXPECT_THROW(QueryGeoEllipsoid_B(255), EDPSOutOfRange);
}

TEST(GeoTablesTest, DatumListFollowsTheDatumNamesWithRealShifts) {
  const auto& List = GeoDatums();
  ASSERT_EQ(List.size(), 224u);
  for (size_t I = 0; I < List.size(); ++I) EXPECT_EQ(List[I].Code, static_cast<int32_t>(I + 1));

  const TGeoDatum* WGS84 = FindGeoDatum(221);
  ASSERT_NE(WGS84, nullptr);
  EXPECT_EQ(WGS84->DX, 0);
  EXPECT_EQ(WGS84->SemiMajorAxis, 6378137);
  // Flattening is stored as a fraction; its inverse must be WGS 84's 298.257223563.
  EXPECT_NEAR(1 / WGS84->Flattening, 298.257223563, 1e-6);

  // Row 150, "Ordnance Survey Great Britain 1936:England", on Airy 1830.
  const TGeoDatum& OSGB = List[150];
  EXPECT_EQ(OSGB.DX, 371);
  EXPECT_EQ(OSGB.DY, -112);
  EXPECT_EQ(OSGB.DZ, 434);
  EXPECT_EQ(OSGB.SemiMajorAxis, 6377563.396);
  // Code 0, and code 225, one past the 224 rows, both give null.
  EXPECT_EQ(FindGeoDatum(0), nullptr);
  EXPECT_EQ(FindGeoDatum(225), nullptr);
}

TEST(GeoTablesTest, DatumResourceCarriesTheColumnsTheDatumWindowShows) {
  TTextFileParser Table;
  Table.SetText(ReadTemplateResource("geodatums"));
  // The resource has the same 224 rows as GeoDatums, and its rows are addressed from 0.
  ASSERT_EQ(Table.RecordCount(), 224);
  Table.GotoRecord(0);
  EXPECT_EQ(Table.FieldByName("Datum"), "Adindan");
  EXPECT_EQ(Table.FieldByName("Ellipsoid"), "Clarke 1880 (RGS)");
  EXPECT_EQ(Table.FieldByName("Region of Use"), "Burkina Faso");
  EXPECT_EQ(Table.FieldByName("dX"), "-118");
  EXPECT_EQ(Table.FieldByName("dY"), "-14");
  EXPECT_EQ(Table.FieldByName("dZ"), "218");
  Table.GotoRecord(215);
  EXPECT_EQ(Table.FieldByName("Region of Use"), "Tunesia: Algeria");
  Table.GotoRecord(223);
  EXPECT_EQ(Table.FieldByName("Datum"), "Sphere (R=6378137m)");
}

TEST(GeoTablesTest, ParsersTrimSkipAndDefaultAsDocumented) {
  // The header row is skipped, fields are trimmed, and the blank line is dropped. The row whose
  // axes are not numbers still yields an entry, with zero axes.
  const auto Ellipsoids = ParseGeoEllipsoids(
      "No\tName\tA\tB\r\n"
      "7\t  Krassovsky  \t 6378245 \t6356863.019\r\n"
      "\r\n"
      "x\tBroken\tsix\t\n");
  ASSERT_EQ(Ellipsoids.size(), 2u);
  EXPECT_EQ(Ellipsoids[0].Name, "Krassovsky");
  EXPECT_EQ(Ellipsoids[0].SemiMajorAxis, 6378245);
  EXPECT_EQ(Ellipsoids[0].SemiMinorAxis, 6356863.019);
  EXPECT_EQ(Ellipsoids[1].SemiMajorAxis, 0);
  EXPECT_EQ(Ellipsoids[1].SemiMinorAxis, 0);

  // Ninety placeholder ellipsoids with two real ones, so datum rows can name index 1, index 89,
  // and 500, which is past the end.
  std::vector<TGeoEllipsoid> Axes(90, {"", 0, 0});
  Axes[1] = {"Round", 100, 100};
  Axes[89] = {"Flat", 200, 150};
  // Axes 100/100 give flattening 0, and 200/150 give (200 - 150) / 200 = 0.25. A non-numeric code
  // reads as 0, a non-numeric ellipsoid falls back to index 89, and an unreadable shift reads as
  // 0.
  const auto Datums = ParseGeoDatums(
      "Code\tEllipsoid\tdX\tdY\tdZ\n"
      " 12 \t1\t-1.5\t2\t3\n"
      "name\tname\t4\t5\tsix\n"
      "13\t500\t0\t0\t0\n",
      Axes);
  ASSERT_EQ(Datums.size(), 3u);
  EXPECT_EQ(Datums[0].Code, 12);
  EXPECT_EQ(Datums[0].SemiMajorAxis, 100);
  EXPECT_EQ(Datums[0].Flattening, 0);
  EXPECT_EQ(Datums[0].DX, -1.5);
  EXPECT_EQ(Datums[1].Code, 0);             // not a number
  EXPECT_EQ(Datums[1].SemiMajorAxis, 200);  // ellipsoid 89
  EXPECT_EQ(Datums[1].Flattening, 0.25);
  EXPECT_EQ(Datums[1].DZ, 0);
  EXPECT_EQ(Datums[2].SemiMajorAxis, 0);  // beyond the list
  // The row gives only three shifts, so the further parameters stay zero.
  EXPECT_EQ(Datums[2].Further, (std::array<double, 4>{}));
}

TEST(GeoTablesTest, UnknownResourceFailsWithTheStartUpMessage) {
  try {
    ReadTemplateResource("geoNothing");
    ADD_FAILURE() << "read a missing resource";
  } catch (const EDPSException& E) {
    // The exact text of the message is pinned, not just the exception type.
    EXPECT_EQ(E.Message(), "Resource not Exist!!");
  }
  // An empty resource name fails the same way.
  EXPECT_THROW(ReadTemplateResource(""), EDPSException);
}
