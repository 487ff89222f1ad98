// The DXF import against GDAL: drawings that ogr2ogr writes, and curves,
// hatches and inserted blocks written here, imported through the import by
// file name and compared with what OGR's DXF driver reads from the same
// file (converted by ogr2ogr to GeoJSON).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "import/AcadImportFixture.h"
#include "import/DxfElements.h"
#include "import/SilentImport.h"
#include "support/ExternalTool.h"

namespace {

using namespace AcadTest;

using TChain = std::vector<TPoint3D>;

// OGR's geometry of one feature: its line strings and polygon rings, and
// its points, with collections flattened.
struct TOgrFeature {
  std::string Layer;
  std::vector<TChain> Chains;
  TChain Points;
};

TPoint3D PositionOf(const QJsonArray& a) { return {a.at(0).toDouble(), a.at(1).toDouble(), 0}; }

TChain ChainOf(const QJsonArray& a) {
  TChain Chain;
  for (const QJsonValue& V : a) Chain.push_back(PositionOf(V.toArray()));
  return Chain;
}

void Flatten(const QJsonObject& geometry, TOgrFeature& f) {
  const QString Type = geometry["type"].toString();
  const QJsonArray C = geometry["coordinates"].toArray();
  if (Type == "Point")
    f.Points.push_back(PositionOf(C));
  else if (Type == "LineString")
    f.Chains.push_back(ChainOf(C));
  else if (Type == "Polygon" || Type == "MultiLineString")
    for (const QJsonValue& Ring : C) f.Chains.push_back(ChainOf(Ring.toArray()));
  else if (Type == "MultiPolygon")
    for (const QJsonValue& Polygon : C)
      for (const QJsonValue& Ring : Polygon.toArray()) f.Chains.push_back(ChainOf(Ring.toArray()));
  else if (Type == "GeometryCollection")
    for (const QJsonValue& Part : geometry["geometries"].toArray()) Flatten(Part.toObject(), f);
}

std::vector<TOgrFeature> ReadWithOgr(const fs::path& dxf) {
  const fs::path Json = dxf.string() + ".geojson";
  const TToolRun Run = RunExternalTool({"ogr2ogr", "-f", "GeoJSON", Json.string(), dxf.string()});
  EXPECT_EQ(Run.ExitCode, 0) << "ogr2ogr is needed for this test (gdal-bin): " << Run.Output;
  std::ifstream In(Json);
  std::stringstream Text;
  Text << In.rdbuf();
  std::vector<TOgrFeature> Features;
  const QJsonDocument Document = QJsonDocument::fromJson(QByteArray::fromStdString(Text.str()));
  for (const QJsonValue& V : Document.object()["features"].toArray()) {
    TOgrFeature F;
    F.Layer = V.toObject()["properties"].toObject()["Layer"].toString().toStdString();
    Flatten(V.toObject()["geometry"].toObject(), F);
    Features.push_back(std::move(F));
  }
  return Features;
}

double DistanceToChain(const TPoint3D& p, const TChain& chain) {
  double Best = std::hypot(p.X - chain.at(0).X, p.Y - chain.at(0).Y);
  for (size_t I = 0; I + 1 < chain.size(); ++I) {
    const TPoint3D &A = chain[I], &B = chain[I + 1];
    const double Dx = B.X - A.X, Dy = B.Y - A.Y, Length2 = Dx * Dx + Dy * Dy;
    const double T = Length2 == 0 ? 0 : std::clamp(((p.X - A.X) * Dx + (p.Y - A.Y) * Dy) / Length2, 0.0, 1.0);
    Best = std::min(Best, std::hypot(p.X - A.X - T * Dx, p.Y - A.Y - T * Dy));
  }
  return Best;
}

// Both chains trace the same curve: every vertex of each lies within
// Tolerance of the other, and they have the same ends (OGR runs arcs
// clockwise, the format counterclockwise).
void ExpectSameCurve(const TChain& ours, const TChain& theirs, double tolerance) {
  ASSERT_GE(ours.size(), 2u);
  ASSERT_GE(theirs.size(), 2u);
  for (const TPoint3D& P : ours) EXPECT_LE(DistanceToChain(P, theirs), tolerance) << P.X << " " << P.Y;
  for (const TPoint3D& P : theirs) EXPECT_LE(DistanceToChain(P, ours), tolerance) << P.X << " " << P.Y;
  const bool Reversed = DistanceToChain(ours.front(), {theirs.front()}) > tolerance;
  EXPECT_LE(DistanceToChain(ours.front(), {Reversed ? theirs.back() : theirs.front()}), tolerance);
  EXPECT_LE(DistanceToChain(ours.back(), {Reversed ? theirs.front() : theirs.back()}), tolerance);
}

class AcadGdalImport : public AcadImport {
protected:
  // Imports File in metres and answers the elements of its layer's map.
  void Import(const fs::path& file) {
    UI->AnswerMapUnit(TMapUnitAnswer{});
    ASSERT_TRUE(ImportMapFileSilently(*GeoSet, file));
  }
  TElementList Layer(const std::string& name) { return ElementsOf(MapEnding<TdgtVectorMap>(7, name + ".VEC")); }
};

const TChain& PointsOf(const TdgtObject& element) { return dynamic_cast<const TdgtPolyLine&>(element).Points; }

}  // namespace

// Polygons (with a hole, and a multi-polygon) come as HATCH, points as
// POINT: they import as regions of the same rings and as points.
TEST_F(AcadGdalImport, PolygonsPointsAndLinesThatOgr2ogrWrote) {
  const fs::path Source = Dir.WriteFile("in.geojson", R"json({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"Layer": "AREAS"}, "geometry": {"type": "Polygon", "coordinates":
 [[[0, 0], [10, 0], [10, 10], [0, 10], [0, 0]], [[2, 2], [4, 2], [4, 4], [2, 2]]]}},
{"type": "Feature", "properties": {"Layer": "PTS"}, "geometry": {"type": "Point", "coordinates": [5, 6]}},
{"type": "Feature", "properties": {"Layer": "AREAS"}, "geometry": {"type": "MultiPolygon", "coordinates":
 [[[[20, 0], [30, 0], [30, 10], [20, 0]]], [[[40, 0], [41, 0], [41, 1], [40, 0]]]]}},
{"type": "Feature", "properties": {"Layer": "ROADS"}, "geometry": {"type": "LineString", "coordinates":
 [[-5, -5], [0.5, 3.25], [12, 20]]}}
]})json");
  const fs::path Dxf = Dir.Path() / "gdal.dxf";
  const TToolRun Write = RunExternalTool({"ogr2ogr", "-f", "DXF", Dxf.string(), Source.string()});
  ASSERT_EQ(Write.ExitCode, 0) << "ogr2ogr is needed for this test (gdal-bin): " << Write.Output;
  const std::vector<TOgrFeature> Ogr = ReadWithOgr(Dxf);
  Import(Dxf);

  std::vector<TChain> Rings, Roads;
  TChain Points;
  for (const TOgrFeature& F : Ogr) {
    auto& Into = F.Layer == "AREAS" ? Rings : Roads;
    Into.insert(Into.end(), F.Chains.begin(), F.Chains.end());
    Points.insert(Points.end(), F.Points.begin(), F.Points.end());
  }
  ASSERT_EQ(Rings.size(), 4u);

  std::vector<TChain> Parts;
  for (const auto& Element : Layer("gdalAREAS"))
    for (const auto& Part : dynamic_cast<const TdgtRegion&>(*Element).Parts) Parts.push_back(Part->Points);
  const auto Xy = [](const std::vector<TChain>& chains) {
    std::vector<std::vector<std::pair<double, double>>> Out;
    for (const TChain& C : chains) {
      Out.emplace_back();
      for (const TPoint3D& P : C) Out.back().emplace_back(P.X, P.Y);
    }
    return Out;
  };
  EXPECT_EQ(Xy(Parts), Xy(Rings));
  EXPECT_EQ(Layer("gdalAREAS").size(), 3u) << "one region per polygon";

  const TElementList& Pts = Layer("gdalPTS");
  ASSERT_EQ(Pts.size(), 1u);
  EXPECT_EQ(Xy({{dynamic_cast<const TdgtPoint&>(*Pts[0]).Position}}), Xy({Points}));
  const TElementList& Lines = Layer("gdalROADS");
  ASSERT_EQ(Lines.size(), 1u);
  EXPECT_EQ(Xy({PointsOf(*Lines[0])}), Xy(Roads));

  // The extent of the header that GDAL wrote covers what OGR reads.
  const TRect2D Extent = MapEnding<TdgtVectorMap>(7, "gdalAREAS.VEC").Extent();
  EXPECT_DOUBLE_EQ(Extent.Left, -5);
  EXPECT_DOUBLE_EQ(Extent.Right, 41);
  EXPECT_DOUBLE_EQ(Extent.Top, 20);
  EXPECT_DOUBLE_EQ(Extent.Bottom, -5);
}

namespace {

// A circle, an arc across 0°, an elliptic arc, a closed polyline with a
// positive and a negative bulge, a cubic spline, and two hatches whose
// boundary runs along a half circle, counterclockwise and clockwise.
std::string Curves() {
  const std::string Hatch = R"(0 HATCH
8 AREA
10 0
20 0
30 0
2 SOLID
70 1
71 0
91 1
92 1
93 3
72 1
10 0
20 0
11 10
21 0
72 2
10 10
20 5
40 5
50 %START
51 %END
73 %CCW
72 1
10 10
20 10
11 0
21 0
97 0
75 1
76 1
98 0
)";
  const auto HatchWith = [&](std::string_view start, std::string_view end, std::string_view ccw) {
    std::string Text = Hatch;
    for (const auto& [Key, Value] : {std::pair{std::string_view("%START"), start}, {"%END", end}, {"%CCW", ccw}})
      Text.replace(Text.find(Key), Key.size(), Value);
    return Text;
  };
  return Dxf("0 SECTION\n2 ENTITIES\n") + Dxf(R"(0 CIRCLE
8 CURVES
10 5
20 5
30 0
40 3
0 ARC
8 CURVES
10 0
20 0
30 0
40 10
50 350
51 100
0 ELLIPSE
8 CURVES
10 20
20 20
30 0
11 0
21 8
31 0
40 0.25
41 0.5
42 4
0 LWPOLYLINE
8 CURVES
90 3
70 1
10 0
20 0
42 0.5
10 10
20 0
42 -1
10 10
20 10
0 SPLINE
8 CURVES
70 8
71 3
72 8
73 4
74 0
40 0
40 0
40 0
40 0
40 1
40 1
40 1
40 1
10 0
20 0
30 0
10 10
20 30
30 0
10 20
20 -30
30 0
10 30
20 0
30 0
)") + Dxf(HatchWith("270", "90", "1")) +
         Dxf(HatchWith("90", "270", "0")) + Dxf("0 ENDSEC\n0 EOF\n");
}

}  // namespace

// Curves trace what OGR traces, within the chord tolerance of either side:
// OGR's steps of 4° lie within r (1 - cos 2°) < 0.061 % of the radius, ours
// within 0.1 %; the spline within 0.5 % of its size.
TEST_F(AcadGdalImport, CurvesAndHatchArcsAsOgrReadsThem) {
  const fs::path Dxf = Dir.WriteFile("curves.dxf", Curves());
  const std::vector<TOgrFeature> Ogr = ReadWithOgr(Dxf);
  Import(Dxf);
  const TElementList& Curves = Layer("curvesCURVES");
  ASSERT_EQ(Curves.size(), 5u);
  ASSERT_EQ(Ogr.size(), 7u);
  const double Tolerances[] = {0.001 * 3, 0.001 * 10, 0.001 * 8, 0.001 * 10, 0.005 * 30};
  for (size_t I = 0; I < Curves.size(); ++I) {
    SCOPED_TRACE("curve " + std::to_string(I));
    ASSERT_EQ(Ogr[I].Chains.size(), 1u);
    ExpectSameCurve(PointsOf(*Curves[I]), Ogr[I].Chains[0], Tolerances[I]);
  }
  const TElementList& Areas = Layer("curvesAREA");
  ASSERT_EQ(Areas.size(), 2u);
  for (size_t I = 0; I < 2; ++I) {
    SCOPED_TRACE("hatch " + std::to_string(I));
    const auto& Region = dynamic_cast<const TdgtRegion&>(*Areas[I]);
    ASSERT_EQ(Region.Parts.size(), 1u);
    ASSERT_EQ(Ogr[5 + I].Chains.size(), 1u);
    ExpectSameCurve(Region.Parts[0]->Points, Ogr[5 + I].Chains[0], 0.005);
  }
  // The counterclockwise half circle bulges out to (15, 5), the clockwise
  // one in to (5, 5).
  EXPECT_LT(DistanceToChain({15, 5, 0}, dynamic_cast<const TdgtRegion&>(*Areas[0]).Parts[0]->Points), 1e-9);
  EXPECT_LT(DistanceToChain({5, 5, 0}, dynamic_cast<const TdgtRegion&>(*Areas[1]).Parts[0]->Points), 1e-9);
}

namespace {

// Block MARK (base point (1, 0)): a line on layer 0 from the base point two
// units along X, and a point on layer PTS one unit above it. Block PAIR:
// MARK as it is, and MARK turned half around at (10, 0). OGR opens a
// drawing that starts with its HEADER.
const std::string BlockDefinitions = R"(0 SECTION
2 HEADER
9 $ACADVER
1 AC1015
0 ENDSEC
0 SECTION
2 BLOCKS
0 BLOCK
8 0
2 MARK
70 0
10 1
20 0
30 0
0 LINE
8 0
10 1
20 0
30 0
11 3
21 0
31 0
0 POINT
8 PTS
10 1
20 1
30 0
0 ENDBLK
8 0
0 BLOCK
8 0
2 PAIR
70 0
10 0
20 0
30 0
0 INSERT
8 0
2 MARK
10 0
20 0
30 0
0 INSERT
8 0
2 MARK
10 10
20 0
30 0
50 180
0 ENDBLK
0 ENDSEC
)";

std::vector<std::pair<double, double>> Sorted(const TChain& points) {
  std::vector<std::pair<double, double>> Out;
  for (const TPoint3D& P : points) Out.emplace_back(std::round(P.X * 1e9) / 1e9, std::round(P.Y * 1e9) / 1e9);
  std::sort(Out.begin(), Out.end());
  return Out;
}

}  // namespace

// MARK inserted at (100, 200), scale 2, turned by 90°: its line runs from
// (100, 200) to (100, 204) and its point lands at (98, 200). PAIR inserted
// as 2 columns by 2 rows, 30 and 40 apart, nests MARK inside. Lines on layer 0 take the insert's layer; the point keeps
// its own. OGR places every copy at the same points.
TEST_F(AcadGdalImport, InsertedBlocksLandWhereTheirPlacementPutsThem) {
  const std::string Entities = R"(0 SECTION
2 ENTITIES
0 INSERT
8 INS
2 MARK
10 100
20 200
30 0
41 2
42 2
50 90
0 INSERT
8 NEST
2 PAIR
10 -50
20 0
30 0
70 2
71 2
44 30
45 40
0 ENDSEC
0 EOF
)";
  const fs::path File = Dir.WriteFile("blocks.dxf", Dxf(BlockDefinitions) + Dxf(Entities));
  const std::vector<TOgrFeature> Ogr = ReadWithOgr(File);
  Import(File);

  const TElementList& Ins = Layer("blocksINS");
  ASSERT_EQ(Ins.size(), 1u);
  const auto& Line = dynamic_cast<const TdgtLine&>(*Ins[0]);
  EXPECT_EQ(Sorted({Line.StartPoint, Line.EndPoint}), Sorted({{100, 200, 0}, {100, 204, 0}}));
  const TElementList& Nest = Layer("blocksNEST");
  EXPECT_EQ(Nest.size(), 8u);
  const TElementList& Pts = Layer("blocksPTS");
  ASSERT_EQ(Pts.size(), 9u);
  EXPECT_EQ(Sorted({dynamic_cast<const TdgtPoint&>(*Pts[0]).Position}), Sorted({{98, 200, 0}}));

  TChain OurEnds, OurPoints, TheirEnds, TheirPoints;
  for (const TElementList* List : {&Ins, &Nest})
    for (const auto& Element : *List) {
      const auto& L = dynamic_cast<const TdgtLine&>(*Element);
      OurEnds.insert(OurEnds.end(), {L.StartPoint, L.EndPoint});
    }
  for (const auto& Element : Pts) OurPoints.push_back(dynamic_cast<const TdgtPoint&>(*Element).Position);
  for (const TOgrFeature& F : Ogr) {
    for (const TChain& C : F.Chains) TheirEnds.insert(TheirEnds.end(), C.begin(), C.end());
    TheirPoints.insert(TheirPoints.end(), F.Points.begin(), F.Points.end());
  }
  EXPECT_EQ(Sorted(OurEnds), Sorted(TheirEnds));
  EXPECT_EQ(Sorted(OurPoints), Sorted(TheirPoints));
}

// A block that inserts itself, nesting beyond the limit, an undefined block
// and an array of copies beyond the budget end with warnings, not a hang.
// Block names ignore case, as in the drawing programs.
TEST(DxfInserts, InsertsThatCannotEndAreCut) {
  const TDxfInsertLimits Limits{5, 1000};
  const std::string Line = "0 LINE\n8 0\n10 0\n20 0\n11 1\n21 1\n";
  std::string Chain;
  for (int I = 0; I < Limits.MaxDepth + 4; ++I)
    Chain += "0 BLOCK\n2 B" + std::to_string(I) + "\n0 INSERT\n8 0\n2 B" + std::to_string(I + 1) + "\n" + Line +
             "0 ENDBLK\n";
  const TDxfRecords Records = ReadDxfRecords(
      Dxf("0 SECTION\n2 BLOCKS\n0 BLOCK\n2 SELF\n0 INSERT\n8 0\n2 SELF\n10 5\n20 0\n" + Line +
          "0 ENDBLK\n0 BLOCK\n2 ONE\n" + Line + "0 ENDBLK\n" + Chain +
          "0 ENDSEC\n0 SECTION\n2 ENTITIES\n0 INSERT\n8 CYC\n2 SELF\n0 INSERT\n8 DEEP\n2 B0\n"
          "0 INSERT\n8 X\n2 NOWHERE\n0 INSERT\n8 MANY\n2 one\n70 2147483647\n71 2147483647\n0 ENDSEC\n0 EOF\n"));
  TFileWarnings Warnings;
  const std::vector<TDxfElement> Elements = DxfElements(Records, {}, Warnings, Limits);
  std::map<std::string, size_t> PerLayer;
  for (const TDxfElement& E : Elements) ++PerLayer[Records.Layers.at(static_cast<size_t>(E.Layer))];
  EXPECT_EQ(PerLayer["CYC"], 1u) << "the block's own line, once";
  EXPECT_EQ(PerLayer["DEEP"], static_cast<size_t>(Limits.MaxDepth));
  // Each copy of ONE costs one and its line's two points.
  EXPECT_LE(PerLayer["MANY"], Limits.MaxPoints / 3);
  EXPECT_GT(PerLayer["MANY"], Limits.MaxPoints / 3 - 10);
  EXPECT_TRUE(Warnings.Contains("block SELF inserts itself"));
  EXPECT_TRUE(Warnings.Contains("INSERT of block B5 nested deeper than 5 blocks"));
  EXPECT_TRUE(Warnings.Contains("INSERT of the undefined block NOWHERE"));
  EXPECT_TRUE(Warnings.Contains("inserted blocks stop after 1000 points"));
}
