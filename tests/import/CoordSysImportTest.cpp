// Tables written by ogr2ogr in one system after another come back through
// the importers, and every imported point, taken back to WGS 84 through its
// map's own system, lands where the point was written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/GeoSetManager.h"
#include "import/ArcInfoFileReader.h"
#include "import/MapInfoTabMapXReader.h"
#include "import/MapinfoMifReader.h"
#include "maps/ElementMaps.h"
#include "maps/MapGroup.h"
#include "maps/MapManager.h"
#include "projection/Projection.h"
#include "support/ExternalTool.h"
#include "support/TempDir.h"

// The kinds are registered by the test environment of ImportMapBaseTest.cpp.

namespace fs = std::filesystem;
using namespace DigitalMapElements;

namespace {

// PROJ's transformations between WGS 84 and these systems are good to a
// metre or two; so must ours be.
constexpr double Tolerance = 2.0;

struct TSystem {
  const char* Code;
  const char* Name;
  std::vector<TPoint2D> LongLats;  // inside the system's area of use
};

const std::vector<TSystem>& Systems() {
  static const std::vector<TSystem> List = {
      {"EPSG:32650", "UTM 50 north", {{116.39, 39.91}, {117.2, 31.8}, {113.5, 22.3}}},
      {"EPSG:32723", "UTM 23 south", {{-46.63, -23.55}, {-43.2, -22.9}, {-44.1, -2.5}}},
      {"EPSG:2154", "Lambert-93", {{2.35, 48.86}, {5.37, 43.3}, {-1.55, 47.22}}},
      {"EPSG:4326", "longitude/latitude", {{-122.42, 37.77}, {139.69, 35.69}, {18.42, -33.92}}},
      {"EPSG:3857", "web Mercator", {{-122.42, 37.77}, {151.21, -33.87}, {24.94, 60.17}}},
      {"EPSG:27700", "British National Grid", {{-0.1276, 51.507}, {-3.19, 55.95}, {-5.05, 50.26}}},
      {"EPSG:2227", "California zone 3 in US survey feet", {{-122.42, 37.77}, {-121.89, 37.34}, {-120.99, 37.64}}},
  };
  return List;
}

struct TFormat {
  const char* Name;
  const char* Driver;
  const char* Extension;
};

const TFormat Formats[] = {
    {"MIF", "MapInfo File", ".mif"},
    {"TAB", "MapInfo File", ".tab"},
    {"shapefile", "ESRI Shapefile", ".shp"},
};

std::string PointsCsv(const TSystem& system) {
  std::string Csv = "id,WKT\n";
  int Id = 0;
  for (const TPoint2D& P : system.LongLats)
    Csv += std::to_string(++Id) + ",\"POINT (" + std::to_string(P.X) + " " + std::to_string(P.Y) + ")\"\n";
  return Csv;
}

// Metres between two longitude/latitude points (the great circle on WGS 84's
// mean sphere, plenty for a tolerance of metres).
double Distance(const TPoint2D& a, const TPoint2D& b) { return TProjection().SphericalDistance(a, b); }

class CoordSysImport : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {
protected:
  CoordSysImport() : GeoSet(NewItem<TdgtGeoSet>(nullptr)) {}

  const TSystem& System() const { return Systems()[std::get<0>(GetParam())]; }
  const TFormat& Format() const { return Formats[std::get<1>(GetParam())]; }

  // The points written in the system, or an empty path when ogr2ogr is
  // missing.
  fs::path WriteTable() const {
    const fs::path Csv = Dir.WriteFile("points.csv", PointsCsv(System()));
    const fs::path Table = Dir.Path() / (std::string("points") + Format().Extension);
    const TToolRun Run = RunExternalTool({"ogr2ogr", "-f", Format().Driver, Table.string(), Csv.string(), "-oo",
                                          "GEOM_POSSIBLE_NAMES=WKT", "-s_srs", "EPSG:4326", "-t_srs", System().Code});
    if (Run.ExitCode == -1) return {};
    EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
    return Table;
  }

  void Import(const fs::path& table) const {
    const std::string Extension = Format().Extension;
    std::unique_ptr<TMapFileReader> Reader;
    if (Extension == ".mif") {
      auto Mif = std::make_unique<TMapinfoMifReader>(*GeoSet, table);
      Mif->Parse();
      Reader = std::move(Mif);
    } else if (Extension == ".tab") {
      Reader = std::make_unique<TMapInfoTabMapXReader>(*GeoSet, true, table);
    } else {
      Reader = std::make_unique<TArcInfoFileReader>(*GeoSet, table);
    }
    ASSERT_TRUE(Reader->Import());
    Reader->CommitRegistrations();
  }

  const TdgtVectorMap& ImportedMap() const {
    auto& Maps = *dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code)).GroupOfKind(7);
    if (Maps.Count() != 1) throw std::runtime_error("the import gave no single vector map");
    return dynamic_cast<const TdgtVectorMap&>(Maps.Map(0));
  }

  TTempDir Dir;
  std::unique_ptr<TdgtGeoSet> GeoSet;
};

}  // namespace

TEST_P(CoordSysImport, PointsLandWhereTheyWereWritten) {
  const fs::path Table = WriteTable();
  if (Table.empty()) GTEST_SKIP() << "ogr2ogr is not installed";
  ASSERT_NO_FATAL_FAILURE(Import(Table));
  const TdgtVectorMap& Map = ImportedMap();
  TCoordSys MapSystem;
  MapSystem.Params = Map.CoordBlock().Params;
  TProjection Projection;
  Projection.SetCoordSys(MapSystem);
  ASSERT_TRUE(Projection.IsSet()) << Projection.Problem();
  const auto* Contents = Map.Elements();
  ASSERT_NE(Contents, nullptr);
  const TElementList& Elements = Contents->Elements();
  ASSERT_EQ(Elements.size(), System().LongLats.size());
  for (size_t I = 0; I < Elements.size(); ++I) {
    TPoint3D At;
    Elements[I]->GetCenter(At);
    const TPoint2D Back = Projection.InverseToWGS84({At.X, At.Y});
    const TPoint2D& Written = System().LongLats[I];
    EXPECT_LT(Distance(Back, Written), Tolerance) << "point " << I << " (" << Written.X << ", " << Written.Y
                                                  << ") came back at (" << Back.X << ", " << Back.Y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(SystemsAndFormats, CoordSysImport,
                         ::testing::Combine(::testing::Range<size_t>(0, 7), ::testing::Range<size_t>(0, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, size_t>>& Info) {
                           std::string Name = std::string(Systems()[std::get<0>(Info.param)].Code).substr(5) + "_" +
                                              Formats[std::get<1>(Info.param)].Name;
                           return Name;
                         });
