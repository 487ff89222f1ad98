// MIF/MID pairs written by ogr2ogr, read by the reader and by GDAL itself.
#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_api.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/StringUtils.h"
#include "io/MifRecords.h"
#include "support/ExternalTool.h"
#include "support/TempDir.h"

using namespace MapInfoMif;

namespace {

using TParts = std::vector<std::vector<TPoint2D>>;

// Six features cover a point, a three-point and a two-point line, a multi-line, a polygon with a
// hole and a two-part multipolygon. Their fields include a name with a comma and quotes, an empty
// name, negative counts and an exponent value.
const char* const SourceGeoJson = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"name":"a, \"quoted\" b","count":7,"value":1.25},
 "geometry":{"type":"Point","coordinates":[10.123456789012,-20.5]}},
{"type":"Feature","properties":{"name":"line","count":-3,"value":-0.001},
 "geometry":{"type":"LineString","coordinates":[[-100.5,40.25],[-99.75,41],[-98,40.125]]}},
{"type":"Feature","properties":{"name":"two points","count":0,"value":1e6},
 "geometry":{"type":"LineString","coordinates":[[0,0],[3,4]]}},
{"type":"Feature","properties":{"name":"multi","count":2,"value":2.5},
 "geometry":{"type":"MultiLineString","coordinates":[[[0,0],[1,0],[1,1]],[[5,5],[6,6],[7,5],[8,6]]]}},
{"type":"Feature","properties":{"name":"hole","count":3,"value":3.5},
 "geometry":{"type":"Polygon","coordinates":[[[0,0],[10,0],[10,10],[0,10],[0,0]],[[2,2],[2,4],[4,4],[4,2],[2,2]]]}},
{"type":"Feature","properties":{"name":"","count":4,"value":4.5},
 "geometry":{"type":"MultiPolygon","coordinates":[[[[20,20],[30,20],[30,30],[20,20]]],
   [[[40,40],[50,40],[50,50],[40,40]]]]}}
]})";

// A geometry with sub-geometries (a polygon's rings, a multi-part's members) is flattened depth
// first. Only leaves become parts, so a polygon with a hole gives two parts, and a point gives one
// part with one vertex.
void CollectOgrParts(OGRGeometryH geometry, TParts& parts) {
  const int Count = OGR_G_GetGeometryCount(geometry);
  if (Count > 0) {
    for (int I = 0; I < Count; ++I) CollectOgrParts(OGR_G_GetGeometryRef(geometry, I), parts);
    return;
  }
  std::vector<TPoint2D>& Part = parts.emplace_back();
  for (int I = 0; I < OGR_G_GetPointCount(geometry); ++I)
    Part.push_back({OGR_G_GetX(geometry, I), OGR_G_GetY(geometry, I)});
}

// Point and Line objects keep their vertices in P1 and P2, so they are wrapped into parts to match
// the shape CollectOgrParts gives.
TParts MifParts(const TMifObject& object) {
  switch (object.Kind) {
    case TMifObjectKind::Point:
      return {{object.P1}};
    case TMifObjectKind::Line:
      return {{object.P1, object.P2}};
    default:
      return object.Parts;
  }
}

// The tolerance is relative, but at least 1e-9 near zero. For example, 1e6 and 1e6+0.0005 pass,
// since 1e-9 * 1e6 = 1e-3.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

struct TOgrFeature {
  TParts Parts;
  // Every field is kept both as text and as a number. The comparison picks one by the column's OGR
  // type.
  std::vector<std::string> Texts;
  std::vector<double> Numbers;
};

struct TOgrLayer {
  std::vector<TOgrFeature> Features;
  std::vector<OGRFieldType> Types;
  OGREnvelope Extent{};
};

TOgrLayer ReadWithOgr(const std::string& path) {
  TOgrLayer Result;
  // Drivers must be registered before GDALOpenEx can recognise the file. If opening fails, the
  // result is an empty layer, and the feature-count ASSERT then reports it.
  GDALAllRegister();
  GDALDatasetH Dataset = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
  if (!Dataset) return Result;
  OGRLayerH Layer = GDALDatasetGetLayer(Dataset, 0);
  // With force set to TRUE, GDAL computes the extent even when the driver would otherwise decline
  // to.
  OGR_L_GetExtent(Layer, &Result.Extent, TRUE);
  OGRFeatureDefnH Definition = OGR_L_GetLayerDefn(Layer);
  for (int I = 0; I < OGR_FD_GetFieldCount(Definition); ++I)
    Result.Types.push_back(OGR_Fld_GetType(OGR_FD_GetFieldDefn(Definition, I)));
  OGR_L_ResetReading(Layer);
  // A null feature ends the loop. Each feature returned belongs to the caller, so it is destroyed
  // after it is copied.
  while (OGRFeatureH Feature = OGR_L_GetNextFeature(Layer)) {
    TOgrFeature& Item = Result.Features.emplace_back();
    if (OGRGeometryH Geometry = OGR_F_GetGeometryRef(Feature)) CollectOgrParts(Geometry, Item.Parts);
    for (int I = 0; I < static_cast<int>(Result.Types.size()); ++I) {
      Item.Texts.push_back(OGR_F_GetFieldAsString(Feature, I));
      Item.Numbers.push_back(OGR_F_GetFieldAsDouble(Feature, I));
    }
    OGR_F_Destroy(Feature);
  }
  GDALClose(Dataset);
  return Result;
}

// Writes the source GeoJSON as a MIF/MID pair with ogr2ogr (extra options
// appended) and answers the MIF's path.
std::string WriteWithOgr(const TTempDir& dir, const std::vector<std::string>& extra) {
  const std::string Source = dir.WriteFile("source.geojson", SourceGeoJson).string();
  const std::string MifPath = (dir.Path() / "out.mif").string();
  // Without the FORMAT=MIF creation option the driver writes TAB files. Extra arguments such as
  // -a_srs follow it.
  std::vector<std::string> Args{"ogr2ogr", "-f", "MapInfo File", MifPath, Source, "-dsco", "FORMAT=MIF"};
  Args.insert(Args.end(), extra.begin(), extra.end());
  const TToolRun Run = RunExternalTool(Args);
  // EXPECT rather than ASSERT, so the path is still returned. A missing ogr2ogr then also shows as
  // failed reads.
  EXPECT_EQ(Run.ExitCode, 0) << "ogr2ogr (gdal-bin) is needed for this test: " << Run.Output;
  return MifPath;
}

// Objects, vertices, extent and attribute values against GDAL's reading.
void ExpectSameAsOgr(const TMifFile& file, const std::string& mifPath) {
  const TOgrLayer Ogr = ReadWithOgr(mifPath);
  EXPECT_TRUE(file.Warnings.empty()) << file.Warnings.front();
  ASSERT_EQ(Ogr.Features.size(), 6u);
  ASSERT_EQ(file.Objects.size(), Ogr.Features.size());
  // Columns are matched by index, so Values[C] below is compared with OGR field C.
  ASSERT_EQ(file.Columns.size(), Ogr.Types.size());
  EXPECT_EQ(file.Objects[3].Kind, TMifObjectKind::PLine);
  EXPECT_EQ(file.Objects[4].Kind, TMifObjectKind::Region);

  // The extent is gathered from the reader's own vertices and checked against OGR's layer extent
  // at the end.
  double MinX = HUGE_VAL, MaxX = -HUGE_VAL, MinY = HUGE_VAL, MaxY = -HUGE_VAL;
  for (size_t F = 0; F < file.Objects.size(); ++F) {
    const TMifObject& Object = file.Objects[F];
    const TOgrFeature& Feature = Ogr.Features[F];
    const TParts Parts = MifParts(Object);
    ASSERT_EQ(Parts.size(), Feature.Parts.size()) << "feature " << F;
    for (size_t P = 0; P < Parts.size(); ++P) {
      ASSERT_EQ(Parts[P].size(), Feature.Parts[P].size()) << "feature " << F << " part " << P;
      for (size_t V = 0; V < Parts[P].size(); ++V) {
        const TPoint2D Mine = Parts[P][V], Theirs = Feature.Parts[P][V];
        EXPECT_TRUE(Near(Mine.X, Theirs.X) && Near(Mine.Y, Theirs.Y))
            << "feature " << F << " vertex " << V << ": " << Mine.X << " " << Mine.Y << " vs " << Theirs.X << " "
            << Theirs.Y;
        MinX = std::min(MinX, Mine.X), MaxX = std::max(MaxX, Mine.X);
        MinY = std::min(MinY, Mine.Y), MaxY = std::max(MaxY, Mine.Y);
      }
    }
    for (size_t C = 0; C < file.Columns.size(); ++C) {
      const std::string& Value = Object.Values[C];
      // String columns must match exactly. Numeric columns are parsed and compared within Near,
      // because the two readers may print numbers differently.
      if (Ogr.Types[C] == OFTString) {
        EXPECT_EQ(Value, Feature.Texts[C]) << "feature " << F << " column " << C;
      } else {
        double Number = 0;
        ASSERT_TRUE(TryTextToFloat(Value, Number)) << Value;
        EXPECT_TRUE(Near(Number, Feature.Numbers[C])) << Value << " vs " << Feature.Numbers[C];
      }
    }
  }
  // The first name checks that the MID quoting is undone: the comma and inner quotes come back as
  // in the source.
  EXPECT_EQ(file.Objects[0].Values[0], "a, \"quoted\" b");
  EXPECT_TRUE(Near(MinX, Ogr.Extent.MinX) && Near(MaxX, Ogr.Extent.MaxX));
  EXPECT_TRUE(Near(MinY, Ogr.Extent.MinY) && Near(MaxY, Ogr.Extent.MaxY));
}

}  // namespace

TEST(MifGdalTest, LongitudeLatitudeTableReadsAsOgrReadsIt) {
  TTempDir Dir;
  // With no SRS option the source coordinates are longitude and latitude, so the table is an Earth
  // table of projection type 1.
  const std::string MifPath = WriteWithOgr(Dir, {});
  const TMifFile File = ReadMifFile(MifPath);
  ASSERT_TRUE(File.CoordSys);
  EXPECT_TRUE(File.CoordSys->Earth);
  EXPECT_EQ(File.CoordSys->ProjectionType, 1);
  EXPECT_EQ(File.CoordSys->Datum, 104);
  ExpectSameAsOgr(File, MifPath);
}

TEST(MifGdalTest, UtmTableReadsAsOgrReadsIt) {
  TTempDir Dir;
  // -a_srs only assigns the SRS without reprojecting, so the vertices stay those of the source and
  // ExpectSameAsOgr checks the same numbers.
  const std::string MifPath = WriteWithOgr(Dir, {"-a_srs", "EPSG:32614"});
  const TMifFile File = ReadMifFile(MifPath);
  ASSERT_TRUE(File.CoordSys);
  // UTM zone 14 North on WGS 84: transverse Mercator (8), meridian 99W,
  // scale 0.9996, false easting 500 km.
  EXPECT_EQ(File.CoordSys->ProjectionType, 8);
  EXPECT_EQ(File.CoordSys->Datum, 104);
  EXPECT_EQ(File.CoordSys->Unit, "m");
  EXPECT_EQ(File.CoordSys->Params, (std::vector<double>{-99, 0, 0.9996, 500000, 0}));
  ExpectSameAsOgr(File, MifPath);
}
