// The system in the ".MAP" header of tables that ogr2ogr wrote, against the
// CoordSys clause ogr2ogr writes for the same system into a MIF.
#include "io/TabMapHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ExternalTool.h"
#include "support/TempDir.h"

using namespace MapInfoMif;

namespace {

// The system ogr2ogr gives a one-point table in `Srs`, as the given format.
std::filesystem::path WriteTable(const TTempDir& dir, const char* srs, const char* name) {
  const auto Csv = dir.WriteFile("point.csv", "id,WKT\n1,\"POINT (-1 52)\"\n");
  const auto Table = dir.Path() / name;
  const TToolRun Run = RunExternalTool({"ogr2ogr", "-f", "MapInfo File", Table.string(), Csv.string(), "-oo",
                                        "GEOM_POSSIBLE_NAMES=WKT", "-s_srs", "EPSG:4326", "-t_srs", srs});
  EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
  return Table;
}

}  // namespace

TEST(TabMapHeader, TablesOfOgr2ogrKeepTheClausesSystem) {
  struct TCase {
    const char* Srs;
    int Projection, Datum;
    const char* Unit;
    std::vector<double> Params;
  };
  const TCase Cases[] = {
      {"EPSG:27700", 8, 79, "m", {-2, 49, 0.9996012717, 400000, -100000, 0}},
      {"EPSG:2227", 3, 74, "survey ft", {-120.5, 36.5, 37.0666666666667, 38.4333333333333, 6561666.667, 1640416.667}},
      {"EPSG:4326", 1, 104, "degree", {0, 0, 0, 0, 0, 0}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Srs);
    TTempDir Dir;
    if (RunExternalTool({"ogr2ogr", "--version"}).ExitCode == -1) GTEST_SKIP() << "ogr2ogr is not installed";
    WriteTable(Dir, Case.Srs, "table.tab");
    const auto Read = MapInfoTab::ReadTabMapCoordSysFile(Dir.Path() / "table.map");
    ASSERT_TRUE(Read.has_value());
    EXPECT_TRUE(Read->Earth);
    EXPECT_EQ(Read->ProjectionType, Case.Projection);
    EXPECT_EQ(Read->Datum, Case.Datum);
    EXPECT_EQ(Read->Unit, Case.Unit);
    ASSERT_EQ(Read->Params.size(), 6u);
    for (size_t I = 0; I < 6; ++I) EXPECT_NEAR(Read->Params[I], Case.Params[I], 1e-9) << I;
    EXPECT_TRUE(Read->DatumParams.empty());
  }
}

// A custom datum keeps its ellipsoid and shift; bytes that are no header
// give nothing.
TEST(TabMapHeader, CustomDatumsAndOtherBytes) {
  TTempDir Dir;
  if (RunExternalTool({"ogr2ogr", "--version"}).ExitCode == -1) GTEST_SKIP() << "ogr2ogr is not installed";
  const auto Mif = Dir.WriteFile("custom.mif",
                                 "Version 300\nCoordSys Earth Projection 8, 9999, 9, 446.448, -125.157, 542.06, 0.15, "
                                 "0.247, 0.842, -20.489, 0, \"m\", -2, 49, 0.9996012717, 400000, -100000\n"
                                 "Columns 1\n  a Char(5)\nData\n\nPoint 1 2\n");
  Dir.WriteFile("custom.mid", "\"x\"\n");
  const TToolRun Run =
      RunExternalTool({"ogr2ogr", "-f", "MapInfo File", (Dir.Path() / "custom.tab").string(), Mif.string()});
  ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
  const auto Read = MapInfoTab::ReadTabMapCoordSysFile(Dir.Path() / "custom.map");
  ASSERT_TRUE(Read.has_value());
  EXPECT_EQ(Read->Datum, 9999);
  EXPECT_EQ(Read->Ellipsoid, 9);
  const std::vector<double> Shift = {446.448, -125.157, 542.06, 0.15, 0.247, 0.842, -20.489, 0};
  ASSERT_EQ(Read->DatumParams.size(), Shift.size());
  for (size_t I = 0; I < Shift.size(); ++I) EXPECT_NEAR(Read->DatumParams[I], Shift[I], 1e-9) << I;

  std::vector<uint8_t> Bytes(0x201, 0);
  EXPECT_FALSE(MapInfoTab::ReadTabMapCoordSys(Bytes).has_value()) << "no magic number";
  EXPECT_FALSE(MapInfoTab::ReadTabMapCoordSys(std::vector<uint8_t>(0x1ff, 0)).has_value()) << "too short";
}
