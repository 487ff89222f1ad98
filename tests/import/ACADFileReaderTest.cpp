#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "core/Exceptions.h"
#include "import/ACADFileReader.h"
#include "import/AcadImportFixture.h"
#include "import/ImportOutputs.h"
#include "import/SilentImport.h"
#include "support/ExternalTool.h"
#include "support/RaisedMessage.h"

// The kinds are registered by the test environment of ImportMapBaseTest.cpp.

namespace {

using namespace AcadTest;

constexpr double MetersPerFoot = 0.3048;

const std::string Header = Dxf(R"(0 SECTION
2 HEADER
9 $ACADVER
1 AC1015
9 $EXTMIN
10 0
20 0
30 0
9 $EXTMAX
10 100
20 50
30 0
0 ENDSEC
)");

// On layer "0": a line, a 2-D and a 3-D polyline and an MTEXT; on an unsafe
// layer name: a closed and an open LWPOLYLINE and a TEXT. The block numbers
// run in file order: line 0, LWPOLYLINEs 1 and 2, polylines 3 and 4.
// The layer name of the unsafe layer in Drawing.
const std::string Unsafe = "../Roads:main";
const std::string Drawing = Header + Dxf(R"(0 SECTION
2 ENTITIES
0 LINE
100 AcDbEntity
8 0
100 AcDbLine
10 1
20 2
30 0
11 3
21 4
31 0
0 LWPOLYLINE
100 AcDbEntity
8 ../Roads:main
100 AcDbPolyline
90 3
70 1
10 0
20 0
10 10
20 0
10 10
20 10
0 LWPOLYLINE
100 AcDbEntity
8 ../Roads:main
100 AcDbPolyline
90 3
70 129
10 20
20 0
10 30
20 0
10 30
20 10
0 POLYLINE
100 AcDbEntity
8 0
100 AcDb2dPolyline
66 1
10 0
20 0
30 0
70 0
0 VERTEX
100 AcDbEntity
8 0
100 AcDbVertex
100 AcDb2dVertex
10 40
20 40
30 0
0 VERTEX
100 AcDbEntity
8 0
100 AcDbVertex
100 AcDb2dVertex
10 50
20 40
30 0
0 SEQEND
100 AcDbEntity
8 0
0 POLYLINE
100 AcDbEntity
8 0
100 AcDb3dPolyline
66 1
10 0
20 0
30 0
70 8
0 VERTEX
100 AcDbEntity
8 0
100 AcDbVertex
100 AcDb3dPolylineVertex
10 60
20 0
30 5
70 32
0 VERTEX
100 AcDbEntity
8 0
100 AcDbVertex
100 AcDb3dPolylineVertex
10 70
20 10
30 6
70 32
0 SEQEND
100 AcDbEntity
8 0
0 TEXT
100 AcDbEntity
8 ../Roads:main
100 AcDbText
10 5
20 6
30 0
40 2.5
1 Main Street
100 AcDbText
0 MTEXT
100 AcDbEntity
8 0
100 AcDbMText
10 7
20 8
30 0
40 1
71 1
1 {\fArial|b1;Bridge}
0 ENDSEC
0 EOF
)");

using TXY = std::pair<double, double>;

std::vector<TXY> XYs(const std::vector<TPoint3D>& points, double factor = 1) {
  std::vector<TXY> Result;
  for (const TPoint3D& P : points) Result.emplace_back(P.X / factor, P.Y / factor);
  return Result;
}

std::string Upper(std::string text) {
  for (char& C : text) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  return text;
}

}  // namespace

// Every layer gives a vector map of its lines and polylines and a text map
// of its texts, in feet as answered; the unsafe layer name stays inside the
// import folder.
TEST_F(AcadImport, LayersBecomeVectorAndTextMapsInTheAnsweredUnit) {
  UI->AnswerMapUnit(TMapUnitAnswer{7, 1, false});
  ASSERT_TRUE(ImportMapFileSilently(*GeoSet, Dir.WriteFile("site.dxf", Drawing)));
  ASSERT_EQ(Group(7).Count(), 2);
  ASSERT_EQ(Group(6).Count(), 2);

  const std::string UnsafePart = LayerFileName(Unsafe);
  const auto& Layer0 = MapEnding<TdgtVectorMap>(7, "site0.VEC");
  const auto& Roads = MapEnding<TdgtVectorMap>(7, "site" + UnsafePart + ".VEC");
  for (const fs::path& File : {Layer0.SourceFile(), Roads.SourceFile()})
    EXPECT_EQ(File.parent_path(), *ImportFolders.begin()) << File;
  EXPECT_EQ(ImportFolders.size(), 1u);
  EXPECT_EQ(Roads.Description(), "site" + UnsafePart);

  EXPECT_EQ(BlockNumbers(Layer0.SourceFile()), (std::vector<int>{0, 3, 4}));
  EXPECT_EQ(BlockNumbers(Roads.SourceFile()), (std::vector<int>{1, 2}));
  // Closed polylines stay outlines: written open, their first point
  // repeated, flags 129 (closed and more) too.
  const TElementList& Roads0 = ElementsOf(Roads);
  ASSERT_EQ(Roads0.size(), 2u);
  for (const auto& Element : Roads0) EXPECT_FALSE(dynamic_cast<const TdgtPolyLine&>(*Element).Closed);
  EXPECT_EQ(XYs(dynamic_cast<const TdgtPolyLine&>(*Roads0[0]).Points, MetersPerFoot),
            (std::vector<TXY>{{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
  EXPECT_EQ(XYs(dynamic_cast<const TdgtPolyLine&>(*Roads0[1]).Points, MetersPerFoot),
            (std::vector<TXY>{{20, 0}, {30, 0}, {30, 10}, {20, 0}}));
  // The attribute file keeps a line a line.
  const TElementList& Zero = ElementsOf(Layer0);
  ASSERT_EQ(Zero.size(), 3u);
  const auto& Line = dynamic_cast<const TdgtLine&>(*Zero[0]);
  const std::vector<std::vector<TXY>> Expected{{{1, 2}, {3, 4}}, {{40, 40}, {50, 40}}, {{60, 0}, {70, 10}}};
  for (size_t I = 0; I < 3; ++I) {
    const std::vector<TPoint3D> Points = I == 0 ? std::vector<TPoint3D>{Line.StartPoint, Line.EndPoint}
                                                : dynamic_cast<const TdgtPolyLine&>(*Zero[I]).Points;
    ASSERT_EQ(Points.size(), Expected[I].size()) << I;
    for (size_t J = 0; J < Expected[I].size(); ++J) {
      EXPECT_NEAR(Points[J].X, Expected[I][J].first * MetersPerFoot, 1e-6) << I << "/" << J;
      EXPECT_NEAR(Points[J].Y, Expected[I][J].second * MetersPerFoot, 1e-6) << I << "/" << J;
    }
  }
  const TRect2D Extent = Layer0.Extent();
  EXPECT_NEAR(Extent.Left, 0, 1e-9);
  EXPECT_NEAR(Extent.Top, 50 * MetersPerFoot, 1e-9);
  EXPECT_NEAR(Extent.Right, 100 * MetersPerFoot, 1e-9);
  EXPECT_NEAR(Extent.Bottom, 0, 1e-9);

  struct TLabelCase {
    std::string Suffix, Text;
    TXY At;
  };
  for (const TLabelCase& Case :
       {TLabelCase{"site0.LBL", "Bridge", {7, 8}}, TLabelCase{"site" + UnsafePart + ".LBL", "Main Street", {5, 6}}}) {
    const TElementList& Labels = ElementsOf(MapEnding<TdgtTexterMap>(6, Case.Suffix));
    ASSERT_EQ(Labels.size(), 1u) << Case.Suffix;
    const auto& Label = dynamic_cast<const TdgtText&>(*Labels[0]);
    EXPECT_EQ(Label.Text, Case.Text);
    EXPECT_NEAR(Label.Position.X, Case.At.first * MetersPerFoot, 1e-6) << Case.Suffix;
    EXPECT_NEAR(Label.Position.Y, Case.At.second * MetersPerFoot, 1e-6) << Case.Suffix;
  }
}

// Names that differ only in case or reduce to the same safe form still get
// files of their own, all directly in the target folder.
TEST_F(AcadImport, LayerNamesBecomeDistinctSafeFileNames) {
  const std::vector<std::string> Layers{"Roads", "ROADS", "a/b", "a\\b", "..", "x:y*?", ""};
  std::string Entities;
  for (const std::string& Layer : Layers)
    Entities += Dxf("0 LINE\n8 " + Layer + "\n10 0\n20 0\n30 0\n11 1\n21 1\n31 0\n");
  const fs::path Source = Dir.WriteFile("n.dxf", Dxf("0 SECTION\n2 ENTITIES\n") + Entities + Dxf("0 ENDSEC\n0 EOF\n"));
  const fs::path Target = Dir.Path() / "out";
  fs::create_directory(Target);
  TACADFileReader Reader(*GeoSet, true, Source);
  Reader.SetTargetDir(Target);
  ASSERT_TRUE(Reader.Import());

  std::set<std::string> Names;
  for (const auto& Entry : fs::recursive_directory_iterator(Target)) {
    EXPECT_EQ(Entry.path().parent_path(), Target) << Entry.path();
    Names.insert(Upper(Entry.path().filename().string()));
  }
  // A vector map and its attribute file per layer.
  EXPECT_EQ(Names.size(), 2 * Reader.Layers().size());
  EXPECT_EQ(Reader.PendingCount(), Reader.Layers().size());
  for (const std::string& Part : Reader.LayerFileNames()) {
    EXPECT_EQ(Part.find_first_of("/\\:*?"), std::string::npos) << Part;
    EXPECT_FALSE(Part.empty());
  }
}

// A write that fails takes back the files already written and registers
// nothing.
TEST_F(AcadImport, AFailedWriteLeavesNothingBehind) {
  const std::string Two = Dxf(R"(0 SECTION
2 ENTITIES
0 LINE
8 A
10 0
20 0
30 0
11 1
21 1
31 0
0 LINE
8 B
10 0
20 0
30 0
11 1
21 1
31 0
0 ENDSEC
0 EOF
)");
  const fs::path Target = Dir.Path() / "out";
  // The second layer's file cannot be written over a folder in its place.
  fs::create_directories(Target / "tB.VEC");
  std::ofstream(Target / "tB.VEC" / "keep") << "x";
  TACADFileReader Reader(*GeoSet, true, Dir.WriteFile("t.dxf", Two));
  Reader.SetTargetDir(Target);
  EXPECT_ANY_THROW(Reader.Import());
  EXPECT_FALSE(fs::exists(Target / "tA.VEC"));
  EXPECT_EQ(Reader.PendingCount(), 0u);
}

// Reading: old files without subclass markers, conversion errors naming the
// line, files that give nothing, and the unit scale.
TEST_F(AcadImport, ReadingCasesAndFailures) {
  // A version 9 polyline: no subclass markers.
  const std::string Old = Dxf(R"(0 SECTION
2 HEADER
9 $ACADVER
1 AC1009
0 ENDSEC
0 SECTION
2 ENTITIES
0 POLYLINE
8 0
66 1
70 1
0 VERTEX
8 0
10 1
20 1
30 0
0 VERTEX
8 0
10 2
20 1
30 0
0 VERTEX
8 0
10 2
20 2
30 0
0 SEQEND
8 0
0 ENDSEC
0 EOF
)");
  TACADFileReader Reader(*GeoSet, true, Dir.WriteFile("old.dxf", Old));
  EXPECT_EQ(Reader.Version, 9);
  ASSERT_EQ(Reader.Entities().size(), 1u);
  const auto& Poly = dynamic_cast<const TdgtPolyLine&>(*Reader.Entities()[0]);
  EXPECT_TRUE(Poly.Closed);
  EXPECT_EQ(XYs(Poly.Points), (std::vector<TXY>{{1, 1}, {2, 1}, {2, 2}}));

  // "1,5" on line 10 of the file.
  const fs::path Comma = Dir.WriteFile("comma.dxf", Dxf("0 SECTION\n2 ENTITIES\n0 LINE\n8 0\n10 1,5\n20 0\n"));
  const std::string Message = RaisedMessage<EACADFile_Read_Error>([&] { TACADFileReader(*GeoSet, true, Comma); });
  EXPECT_NE(Message.find("Invalid Floating point conversion"), std::string::npos) << Message;
  EXPECT_NE(Message.find("Error occured at or near line number 10"), std::string::npos) << Message;

  const fs::path Empty = Dir.WriteFile("empty.dxf", Dxf("0 EOF\n"));
  TACADFileReader Nothing(*GeoSet, true, Empty);
  Nothing.SetTargetDir(Dir.Path());
  EXPECT_FALSE(Nothing.Import());
  EXPECT_EQ(Nothing.PendingCount(), 0u);
  EXPECT_EQ(Nothing.FailureReason, "Nothing to import from empty.dxf: empty.dxf: no SECTION found: not a DXF drawing");
  EXPECT_EQ(RaisedMessage<EDPSInvalid>([&] { Nothing.SetDxfScale(0); }), "Unit Scale cannot be zero!!!");

  // A unit without a known scale keeps the coordinates only when asked to.
  TACADFileReader Raw(*GeoSet, false, Dir.Path() / "old.dxf");
  Raw.SetDxfUnit(99);
  EXPECT_ANY_THROW(Raw.ReadSections());
  Raw.SetKeepRaw(true);
  Raw.ReadSections();
  EXPECT_EQ(XYs(dynamic_cast<const TdgtPolyLine&>(*Raw.Entities()[0]).Points),
            (std::vector<TXY>{{1, 1}, {2, 1}, {2, 2}}));
}

// By file name: a missing drawing is named with "!", a file that is no DXF
// is refused before the unit is asked.
TEST_F(AcadImport, TheDriverRefusesMissingAndForeignFiles) {
  const fs::path Missing = Dir.Path() / "gone.DXF";
  EXPECT_EQ(RaisedMessage<EDPSException>([&] { ImportMapFileSilently(*GeoSet, Missing); }),
            "File " + Missing.string() + " is not existing!");
  const fs::path Foreign = Dir.WriteFile("photo.dxf", "\x89PNG");
  EXPECT_EQ(RaisedMessage<EDPSException>([&] { ImportMapFileSilently(*GeoSet, Foreign); }),
            "The file " + Foreign.string() + " is not a AutoCAD DXF file");
  EXPECT_TRUE(UI->Calls().empty());
}

// A drawing written by ogr2ogr: its layers and vertices come back as given.
TEST_F(AcadImport, DrawingWrittenByOgrImportsEndToEnd) {
  const fs::path Csv = Dir.WriteFile("lines.csv",
                                     "WKT,Layer\n"
                                     "\"LINESTRING(0 0,10 5,20 0)\",roads\n"
                                     "\"LINESTRING(100 100,100 110,110 110,100 100)\",parcels\n"
                                     "\"LINESTRING(-5 -5,-6.5 -7.25)\",roads\n");
  const fs::path Source = Dir.Path() / "ogr.dxf";
  const TToolRun Write =
      RunExternalTool({"ogr2ogr", "-f", "DXF", Source.string(), Csv.string(), "-oo", "GEOM_POSSIBLE_NAMES=WKT"});
  ASSERT_EQ(Write.ExitCode, 0) << Write.Output;

  UI->AnswerMapUnit(TMapUnitAnswer{});
  ASSERT_TRUE(ImportMapFileSilently(*GeoSet, Source));
  ASSERT_EQ(Group(7).Count(), 2);
  EXPECT_EQ(Group(6).Count(), 0);
  const TElementList& Roads = ElementsOf(MapEnding<TdgtVectorMap>(7, "ogrroads.VEC"));
  ASSERT_EQ(Roads.size(), 2u);
  EXPECT_EQ(XYs(dynamic_cast<const TdgtPolyLine&>(*Roads[0]).Points), (std::vector<TXY>{{0, 0}, {10, 5}, {20, 0}}));
  EXPECT_EQ(XYs(dynamic_cast<const TdgtPolyLine&>(*Roads[1]).Points), (std::vector<TXY>{{-5, -5}, {-6.5, -7.25}}));
  const TElementList& Parcels = ElementsOf(MapEnding<TdgtVectorMap>(7, "ogrparcels.VEC"));
  ASSERT_EQ(Parcels.size(), 1u);
  EXPECT_EQ(XYs(dynamic_cast<const TdgtPolyLine&>(*Parcels[0]).Points),
            (std::vector<TXY>{{100, 100}, {100, 110}, {110, 110}, {100, 100}}));
}
