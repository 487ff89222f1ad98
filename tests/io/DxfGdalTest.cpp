// DXF records against GDAL: files that ogr2ogr writes (polygons as HATCH,
// points as POINT), and a Release 12 file written here, read by our reader
// and by OGR's DXF driver.
#include <gtest/gtest.h>

#include <gdal.h>
#include <ogr_api.h>

#include "io/DxfRecords.h"
#include "support/ExternalTool.h"
#include "support/TempDir.h"

namespace {

// One OGR feature reduced to what the comparisons use: its layer, subclass and text fields and its
// vertices.
struct TOgrFeature {
  std::string Layer, SubClasses, Text;
  std::vector<TPoint3D> Points;
  bool Has3D = false;
};

// Gives an empty string for a field that is missing or null, so such features compare as blank.
std::string Field(OGRFeatureH feature, const char* name) {
  const int Index = OGR_F_GetFieldIndex(feature, name);
  return Index >= 0 && OGR_F_IsFieldSetAndNotNull(feature, Index) ? OGR_F_GetFieldAsString(feature, Index) : "";
}

std::vector<TOgrFeature> ReadWithOgr(const std::filesystem::path& file) {
  // Drivers must be registered before GDALOpenEx can pick the DXF driver for the file.
  GDALAllRegister();
  GDALDatasetH Dataset = GDALOpenEx(file.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
  EXPECT_NE(Dataset, nullptr) << "OGR cannot open " << file;
  std::vector<TOgrFeature> Features;
  if (!Dataset) return Features;
  // All entities are read from the dataset's first layer, and each feature names its DXF layer in
  // the Layer field.
  OGRLayerH Layer = GDALDatasetGetLayer(Dataset, 0);
  OGR_L_ResetReading(Layer);
  // OGR_L_GetNextFeature hands over each feature, which is freed with OGR_F_Destroy once its
  // fields are copied.
  while (OGRFeatureH Feature = OGR_L_GetNextFeature(Layer)) {
    TOgrFeature F;
    F.Layer = Field(Feature, "Layer");
    F.SubClasses = Field(Feature, "SubClasses");
    F.Text = Field(Feature, "Text");
    OGRGeometryH Geometry = OGR_F_GetGeometryRef(Feature);
    // A polygon is reduced to its outer ring, so its points line up with a hatch's single boundary
    // path.
    if (Geometry && wkbFlatten(OGR_G_GetGeometryType(Geometry)) == wkbPolygon)
      Geometry = OGR_G_GetGeometryRef(Geometry, 0);
    if (Geometry) {
      F.Has3D = OGR_G_Is3D(Geometry);
      for (int I = 0; I < OGR_G_GetPointCount(Geometry); ++I)
        F.Points.push_back({OGR_G_GetX(Geometry, I), OGR_G_GetY(Geometry, I), OGR_G_GetZ(Geometry, I)});
    }
    Features.push_back(std::move(F));
    OGR_F_Destroy(Feature);
  }
  GDALClose(Dataset);
  return Features;
}

// OGR gives a closed polyline its first point again at the end.
std::vector<TPoint3D> AsOgrGivesThem(const TDxfEntity& e) {
  std::vector<TPoint3D> Points = e.Points;
  // A closed entity keeps its ring without the repeated point, so the first point is added again
  // to match OGR's count.
  if (e.Closed() && !Points.empty()) Points.push_back(Points.front());
  return Points;
}

void ExpectSamePoints(const std::vector<TPoint3D>& ours, const TOgrFeature& theirs) {
  ASSERT_EQ(ours.size(), theirs.Points.size());
  for (size_t I = 0; I < ours.size(); ++I) {
    EXPECT_DOUBLE_EQ(ours[I].X, theirs.Points[I].X) << "vertex " << I;
    EXPECT_DOUBLE_EQ(ours[I].Y, theirs.Points[I].Y) << "vertex " << I;
    // Z is compared only when OGR reports a 3-D geometry; a 2-D one has no Z of its own to match.
    if (theirs.Has3D) {
      EXPECT_DOUBLE_EQ(ours[I].Z, theirs.Points[I].Z) << "vertex " << I;
    }
  }
}

// The input holds two line strings (the second ends on its first point), a two-part multi-line, a
// square polygon, a point, and a point whose OGR_STYLE label carries text, a height of 2.5 and an
// angle of 30.
const char* const GeoJson = R"json({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"Layer": "ROADS"},
 "geometry": {"type": "LineString", "coordinates": [[0.5, 0], [10, 5.25], [20, -3]]}},
{"type": "Feature", "properties": {"Layer": "ROADS"},
 "geometry": {"type": "LineString", "coordinates": [[1, 1], [2, 1], [2, 2], [1, 1]]}},
{"type": "Feature", "properties": {"Layer": "Rivers 2"},
 "geometry": {"type": "MultiLineString", "coordinates": [[[0, 0], [1, 1]], [[5, 5], [6, 7], [8, 8]]]}},
{"type": "Feature", "properties": {"Layer": "AREAS"},
 "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [4, 0], [4, 4], [0, 4], [0, 0]]]}},
{"type": "Feature", "properties": {"Layer": "PTS"}, "geometry": {"type": "Point", "coordinates": [5, 6]}},
{"type": "Feature", "properties": {"Layer": "LABELS", "OGR_STYLE": "LABEL(f:\"Arial\",t:\"Main St\",s:2.5g,a:30)"},
 "geometry": {"type": "Point", "coordinates": [7, 8]}}
]})json";

TEST(DxfGdal, FileWrittenByOgr2ogr) {
  const TTempDir Folder;
  const auto Source = Folder.WriteFile("in.geojson", GeoJson);
  const auto Dxf = Folder.Path() / "out.dxf";
  const TToolRun Run = RunExternalTool({"ogr2ogr", "-f", "DXF", Dxf.string(), Source.string()});
  ASSERT_EQ(Run.ExitCode, 0) << "ogr2ogr is needed for this test (gdal-bin): " << Run.Output;

  const TDxfRecords R = ReadDxfFile(Dxf);
  const std::vector<TOgrFeature> Ogr = ReadWithOgr(Dxf);
  EXPECT_GE(R.Version, 18);  // a header of AutoCAD 2004 or later

  // Every feature of OGR's is one of our entities, in file order.
  ASSERT_EQ(R.Entities.size(), Ogr.size());
  size_t Polylines = 0, Texts = 0, Points = 0, Hatches = 0;
  for (size_t I = 0; I < R.Entities.size(); ++I) {
    SCOPED_TRACE("entity " + std::to_string(I));
    const TDxfEntity& E = R.Entities[I];
    const TOgrFeature& F = Ogr[I];
    // E.Layer is an index into R.Layers, so the name is looked up before it is compared with OGR's
    // Layer field.
    EXPECT_EQ(R.Layers.at(E.Layer), F.Layer);
    if (E.Kind == TDxfEntityKind::LwPolyline) {
      ++Polylines;
      EXPECT_NE(F.SubClasses.find("AcDbPolyline"), std::string::npos);
      ExpectSamePoints(AsOgrGivesThem(E), F);
    } else if (E.Kind == TDxfEntityKind::Point) {
      ++Points;
      EXPECT_NE(F.SubClasses.find("AcDbPoint"), std::string::npos);
      ExpectSamePoints(E.Points, F);
    } else if (E.Kind == TDxfEntityKind::Hatch) {
      ++Hatches;
      EXPECT_NE(F.SubClasses.find("AcDbHatch"), std::string::npos);
      // The polygon becomes a hatch with one boundary holding one path.
      ASSERT_EQ(E.Boundaries.size(), 1u);
      ASSERT_EQ(E.Boundaries[0].size(), 1u);
      // ogr2ogr writes the ring's closing point itself.
      ExpectSamePoints(E.Boundaries[0][0].Points, F);
    } else {
      ASSERT_EQ(E.Kind, TDxfEntityKind::MText);
      ++Texts;
      EXPECT_NE(F.SubClasses.find("AcDbMText"), std::string::npos);
      // PlainMText reduces the MTEXT string before it is compared with OGR's Text field.
      EXPECT_EQ(PlainMText(E.Text), F.Text);
      EXPECT_EQ(E.Height, 2.5);
      EXPECT_EQ(E.Rotation, 30);
      ExpectSamePoints(E.Points, F);
    }
  }
  EXPECT_EQ(Points, 1u);
  EXPECT_EQ(Hatches, 1u);
  EXPECT_TRUE(R.Warnings.Empty()) << R.Warnings.Items()[0];
  // The multi-line becomes one polyline per part.
  EXPECT_EQ(Polylines, 4u);
  EXPECT_EQ(Texts, 1u);
  // Layers of imported entities only, in the order of their first entity.
  EXPECT_EQ(R.Layers, (std::vector<std::string>{"ROADS", "Rivers 2", "AREAS", "PTS", "LABELS"}));
}

// A file with a Release 12 header: 2-D and 3-D POLYLINE/VERTEX/SEQEND with
// no subclass markers, then a LINE and a TEXT that the 3-D polyline must not
// swallow, and polylines in object coordinates (mirrored, on the X axis).
TEST(DxfGdal, HandWrittenFileAsOgrReadsIt) {
  // Each group code line is followed by its value. 66 1 announces VERTEX records up to SEQEND, a
  // 70 of 1 closes P and a 70 of 8 makes Q a 3-D polyline whose vertices carry 70 32. The
  // LWPOLYLINEs have extrusions of (0,0,-1) and (1,0,0), the second with an elevation (38) of 4.
  const char* const Text =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
      "0\nPOLYLINE\n8\nP\n66\n1\n10\n0\n20\n0\n30\n0\n70\n1\n"
      "0\nVERTEX\n8\nP\n10\n1\n20\n2\n0\nVERTEX\n8\nP\n10\n3\n20\n4\n0\nVERTEX\n8\nP\n10\n3\n20\n0\n0\nSEQEND\n8\nP\n"
      "0\nPOLYLINE\n8\nQ\n66\n1\n70\n8\n"
      "0\nVERTEX\n8\nQ\n10\n5\n20\n6\n30\n7\n70\n32\n0\nVERTEX\n8\nQ\n10\n8\n20\n9\n30\n10\n70\n32\n0\nSEQEND\n"
      "0\nLINE\n8\nROADS\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n"
      "0\nTEXT\n8\nLBL\n10\n10\n20\n20\n40\n2.5\n1\nMain St\n50\n45\n"
      "0\nLWPOLYLINE\n8\nM\n90\n2\n70\n0\n10\n1\n20\n2\n10\n3\n20\n5\n210\n0\n220\n0\n230\n-1\n"
      "0\nLWPOLYLINE\n8\nM\n90\n2\n70\n0\n38\n4\n10\n1\n20\n2\n10\n3\n20\n5\n210\n1\n220\n0\n230\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  const TTempDir Folder;
  const auto Dxf = Folder.WriteFile("r12.dxf", Text);
  const TDxfRecords R = ReadDxfFile(Dxf);
  const std::vector<TOgrFeature> Ogr = ReadWithOgr(Dxf);
  // VERTEX and SEQEND records fold into their polylines, leaving P, Q, the LINE, the TEXT and the
  // two LWPOLYLINEs.
  ASSERT_EQ(R.Entities.size(), 6u);
  ASSERT_EQ(Ogr.size(), 6u);
  // The AC1009 value of $ACADVER is read as version 9.
  EXPECT_EQ(R.Version, 9);
  for (size_t I = 0; I < 6; ++I) {
    SCOPED_TRACE("entity " + std::to_string(I));
    EXPECT_EQ(R.Layers.at(R.Entities[I].Layer), Ogr[I].Layer);
    // The comparison covers all six entities, including the LINE's two end points and both
    // mirrored or tilted LWPOLYLINEs.
    ExpectSamePoints(AsOgrGivesThem(R.Entities[I]), Ogr[I]);
  }
  // Entity 1 is Q, the 3-D polyline, so its Z values are compared too.
  EXPECT_TRUE(Ogr[1].Has3D);
  // Entity 3 is the TEXT, whose string "Main St" must come through unchanged.
  EXPECT_EQ(R.Entities[3].Text, Ogr[3].Text);
  EXPECT_TRUE(R.Warnings.Empty());
}

}  // namespace
