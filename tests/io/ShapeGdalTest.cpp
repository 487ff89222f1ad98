// Shapefiles written by ogr2ogr, read here and by GDAL itself: the same
// records, parts, vertices, extent and attribute values.
#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_api.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "io/DbfTable.h"
#include "io/ShapeRecords.h"
#include "support/ExternalTool.h"
#include "support/TempDir.h"

namespace {

// The defaulted <=> compares X, Y and Z in turn, so rings can be sorted and compared whole.
struct TVertex {
  double X, Y, Z;
  auto operator<=>(const TVertex&) const = default;
};
using TRing = std::vector<TVertex>;

// The point runs of an OGR geometry: one per point, line or ring.
void AddRings(OGRGeometryH g, std::vector<TRing>& rings) {
  // Geometries with children, such as multi-geometries and polygons with their rings, are walked
  // down; each leaf gives one ring of its points, so a point becomes a ring of one.
  const int Count = OGR_G_GetGeometryCount(g);
  if (Count > 0) {
    for (int I = 0; I < Count; ++I) AddRings(OGR_G_GetGeometryRef(g, I), rings);
    return;
  }
  TRing Ring;
  for (int I = 0; I < OGR_G_GetPointCount(g); ++I)
    Ring.push_back({OGR_G_GetX(g, I), OGR_G_GetY(g, I), OGR_G_GetZ(g, I)});
  rings.push_back(Ring);
}

// Gives the record the same shape as AddRings: with no parts each point is its own ring, as for
// points and multipoints, otherwise one ring per part. A record without Z reads 0 so 2D records
// compare with OGR's points.
std::vector<TRing> RecordRings(const TShapeRecord& r) {
  auto Vertex = [&](size_t i) { return TVertex{r.Points[i].X, r.Points[i].Y, r.Z.empty() ? 0.0 : r.Z[i]}; };
  std::vector<TRing> Rings;
  if (r.Parts.empty()) {
    for (size_t I = 0; I < r.Points.size(); ++I) Rings.push_back({Vertex(I)});
    return Rings;
  }
  for (const TShapePart& P : r.Parts) {
    TRing Ring;
    for (size_t I = P.First; I < P.First + P.Count; ++I) Ring.push_back(Vertex(I));
    Rings.push_back(Ring);
  }
  return Rings;
}

// Parses a DBF value as a number and fails the test unless the whole text is consumed.
double Number(const std::string& text) {
  double Value = 0;
  const auto Result = std::from_chars(text.data(), text.data() + text.size(), Value);
  EXPECT_TRUE(Result.ec == std::errc() && Result.ptr == text.data() + text.size()) << text;
  return Value;
}

// Field names must match one for one. String fields compare as text and the others as numbers, so
// different formatting of the same number still matches.
void ExpectSameAttributes(const TDbfTable& table, size_t row, OGRFeatureH feature) {
  OGRFeatureDefnH Definition = OGR_F_GetDefnRef(feature);
  ASSERT_EQ(table.Fields.size(), static_cast<size_t>(OGR_FD_GetFieldCount(Definition)));
  for (size_t I = 0; I < table.Fields.size(); ++I) {
    OGRFieldDefnH Field = OGR_FD_GetFieldDefn(Definition, static_cast<int>(I));
    EXPECT_EQ(table.Fields[I].Name, OGR_Fld_GetNameRef(Field));
    const std::string& Value = table.Value(row, I);
    if (OGR_Fld_GetType(Field) == OFTString)
      EXPECT_EQ(Value, OGR_F_GetFieldAsString(feature, static_cast<int>(I)));
    else
      EXPECT_EQ(Number(Value), OGR_F_GetFieldAsDouble(feature, static_cast<int>(I))) << table.Fields[I].Name;
  }
}

struct TCase {
  const char* Name;
  // The type the main file header must state.
  int32_t ShapeType;
  const char* Features;  // the GeoJSON feature list
};

// Points (1), 3D points (11), lines (3) and polygons (5), with multi-geometries and a hole so that
// records get several parts.
const TCase Cases[] = {
    {"points", 1,
     R"({"type":"Feature","properties":{"name":"Main street 5","n":1,"w":0.75},"geometry":{"type":"Point","coordinates":[10.5,20.25]}},
        {"type":"Feature","properties":{"name":"b","n":-20,"w":1e3},"geometry":{"type":"Point","coordinates":[-3,4]}})"},
    {"points3d", 11,
     R"({"type":"Feature","properties":{"h":1.5},"geometry":{"type":"Point","coordinates":[1,2,30.5]}},
        {"type":"Feature","properties":{"h":-2.125},"geometry":{"type":"Point","coordinates":[5,6,-7]}})"},
    {"lines", 3,
     R"({"type":"Feature","properties":{"road":"A1"},"geometry":{"type":"LineString","coordinates":[[0,0],[1,1],[2,0.5]]}},
        {"type":"Feature","properties":{"road":"B2"},"geometry":{"type":"LineString","coordinates":[[5,5],[6,7]]}})"},
    {"multilines", 3,
     R"({"type":"Feature","properties":{"id":7},"geometry":{"type":"MultiLineString","coordinates":
         [[[0,0],[1,0],[1,1]],[[10,10],[11,11],[12,10],[13,13]]]}})"},
    {"holes", 5,
     R"({"type":"Feature","properties":{"zone":"x"},"geometry":{"type":"Polygon","coordinates":
         [[[0,0],[10,0],[10,10],[0,10],[0,0]],[[2,2],[2,4],[4,4],[4,2],[2,2]]]}})"},
    {"multipolygons", 5,
     R"({"type":"Feature","properties":{"zone":"y"},"geometry":{"type":"MultiPolygon","coordinates":
         [[[[0,0],[4,0],[4,4],[0,4],[0,0]],[[1,1],[1,2],[2,2],[2,1],[1,1]]],
          [[[20,20],[25,20],[22,28],[20,20]]]]}},
        {"type":"Feature","properties":{"zone":"z"},"geometry":{"type":"Polygon","coordinates":
         [[[-5,-5],[-1,-5],[-1,-1],[-5,-5]]]}})"},
};

TEST(ShapeGdal, RecordsMatchWhatGdalReads) {
  // Registers the GDAL drivers so GDALOpenEx can open the shapefile.
  GDALAllRegister();
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TTempDir Dir;
    const auto Source =
        Dir.WriteFile(std::string(Case.Name) + ".geojson",
                      std::string(R"({"type":"FeatureCollection","features":[)") + Case.Features + "]}");
    const auto Shp = Dir.Path() / (std::string(Case.Name) + ".shp");
    // ogr2ogr converts the GeoJSON into a shapefile; without the tool the test fails and shows its
    // output.
    const TToolRun Run = RunExternalTool({"ogr2ogr", "-f", "ESRI Shapefile", Shp.string(), Source.string()});
    ASSERT_EQ(Run.ExitCode, 0) << "ogr2ogr is needed for this test (gdal-bin): " << Run.Output;

    const TShapeFile F = ReadShapeFile(Shp);
    auto Dbf = Shp;
    // The DBF lies beside the .shp under the same name, and its row count must equal the record
    // count.
    const TDbfTable Table = ReadDbfFile(Dbf.replace_extension(".dbf"));
    EXPECT_TRUE(Table.Warnings.empty());
    EXPECT_EQ(Table.RowCount, F.RecordCount);
    EXPECT_TRUE(F.Warnings.empty()) << F.Warnings.front();
    EXPECT_EQ(F.Header.ShapeType, Case.ShapeType);

    GDALDatasetH Data = GDALOpenEx(Shp.string().c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    ASSERT_NE(Data, nullptr);
    OGRLayerH Layer = GDALDatasetGetLayer(Data, 0);
    // TRUE makes GDAL count features and compute the extent exactly instead of taking a fast
    // answer.
    ASSERT_EQ(F.Records.size(), static_cast<size_t>(OGR_L_GetFeatureCount(Layer, TRUE)));
    OGREnvelope Extent;
    ASSERT_EQ(OGR_L_GetExtent(Layer, &Extent, TRUE), OGRERR_NONE);
    EXPECT_EQ(F.Header.XMin, Extent.MinX);
    EXPECT_EQ(F.Header.XMax, Extent.MaxX);
    EXPECT_EQ(F.Header.YMin, Extent.MinY);
    EXPECT_EQ(F.Header.YMax, Extent.MaxY);

    OGR_L_ResetReading(Layer);
    for (const TShapeRecord& R : F.Records) {
      OGRFeatureH Feature = OGR_L_GetNextFeature(Layer);
      ASSERT_NE(Feature, nullptr);
      // GDAL's feature id equals the record's zero-based Index.
      EXPECT_EQ(OGR_F_GetFID(Feature), static_cast<GIntBig>(R.Index));
      std::vector<TRing> Expected;
      AddRings(OGR_F_GetGeometryRef(Feature), Expected);
      std::vector<TRing> Actual = RecordRings(R);
      // GDAL groups polygon rings by containment, which may change their order.
      if (ShapeKindOf(R.ShapeType) == TShapeKind::Polygon) {
        std::sort(Expected.begin(), Expected.end());
        std::sort(Actual.begin(), Actual.end());
      }
      EXPECT_EQ(Actual, Expected) << "record " << R.Number;
      // R.Index is also the DBF row of the record.
      ExpectSameAttributes(Table, R.Index, Feature);
      OGR_F_Destroy(Feature);
    }
    GDALClose(Data);
  }
}

}  // namespace
