#include "import/MapinfoMifReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "document/DataSets.h"
#include "document/GeoSetManager.h"
#include "import/ImportDriverList.h"
#include "import/ImportOutputs.h"
#include "import/SilentImport.h"
#include "maps/ElementMaps.h"
#include "maps/MapGroup.h"
#include "maps/MapManager.h"
#include "support/ExternalTool.h"
#include "support/RaisedMessage.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

// The kinds are registered by the test environment of ImportMapBaseTest.cpp.

namespace fs = std::filesystem;
using namespace DigitalMapElements;

namespace {

constexpr double Degree = std::numbers::pi / 180;

// The first value of every line of a field-value file.
std::vector<std::string> FirstValues(const fs::path& file) {
  std::vector<std::string> Values;
  for (const std::string& Line : FileLines(file)) Values.push_back(ParseFieldValueLine(Line).at(0));
  return Values;
}

TElementList ParsedObjects(const TMapinfoMifReader& reader) {
  TElementList Objects;
  for (size_t I = 0; I < reader.ObjectCount(); ++I) Objects.push_back(reader.Object(I));
  return Objects;
}

std::vector<int> Types(const TElementList& elements) {
  std::vector<int> Result;
  for (const auto& Element : elements) Result.push_back(Element->GetObjType());
  return Result;
}

const std::string Header =
    "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\n"
    "CoordSys NonEarth Units \"m\" Bounds (0, 0) (1000, 1000)\n";

// Every kind of object, a NONE among them; MID rows "a" to "k", one per
// object in file order.
const std::string AllObjects = R"(Data

Point 1 2
    Symbol (35,255,12)
NONE
Point 3 4
Pline Multiple 2
  3
0 0
1 1
2 0
  4
10 10
11 11
12 10
13 13
    Pen (1,2,0)
Line 5 5 6 6
Text "Hi\nthere"
    7 7 9 8
    Font ("Arial",0,12,255)
Arc 0 0 4 2 0 90
Ellipse 0 0 2 2
Roundrect 0 0 4 4
  0.5
Region 1
  4
0 0
0 5
5 5
0 0
    Pen (1,2,0)
    Brush (2,16777215,0)
Rect 20 20 30 30
)";

// Rows "a" to "k" for the columns Name, Clock (a type left out) and Pop.
std::string AllRows() {
  std::string Rows;
  for (int I = 0; I < 11; ++I) Rows += Format("\"%s\",12:00,%d\n", {std::string(1, static_cast<char>('a' + I)), I + 1});
  return Rows;
}

class MifImport : public ::testing::Test {
protected:
  MifImport() : GeoSet(NewItem<TdgtGeoSet>(nullptr)) {}
  TdgtMaps& Group(int kind) const {
    return *dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code)).GroupOfKind(kind);
  }
  TElementList LoadedElements() const {
    EXPECT_EQ(Group(7).Count(), 1);
    const auto* Contents = dynamic_cast<const TdgtVectorMap&>(Group(7).Map(0)).Elements();
    if (!Contents) throw std::runtime_error("the imported map did not open");
    return Contents->Elements();
  }
  int DataSets() const { return dynamic_cast<TdgtDataSets&>(*GeoSet->ManagerByCode(TdgtDataSets::Code)).Count(); }

  TTempDir Dir;
  std::unique_ptr<TdgtGeoSet> GeoSet;
};

}  // namespace

// Geometry numbers count parts; arcs, ellipses and rounded rectangles take
// their MID rows and field-value lines but write no block; a NONE object
// takes a row too.
TEST_F(MifImport, ObjectsBecomeNumberedBlocksAndRowsStayWithTheirObjects) {
  Dir.WriteFile("towns.mid", AllRows());
  const fs::path Source =
      Dir.WriteFile("towns.mif", Header + "Columns 3\n  Name Char(10)\n  Clock Time\n  Pop Integer\n" + AllObjects);
  TMapinfoMifReader Reader(*GeoSet, Source);
  Reader.Parse();
  const TElementList Objects = ParsedObjects(Reader);
  ASSERT_EQ(Types(Objects), (std::vector<int>{otPoint, otPoint, otPLines, otLine, otRectText, otArc, otEllipse,
                                              otRoundRect, otRegion, otRectangle}));
  ASSERT_EQ(Reader.Columns().size(), 2u);
  EXPECT_EQ(Reader.Columns()[1].Type, fetInteger);
  EXPECT_EQ(Objects[1]->ID, 3);
  EXPECT_EQ(Reader.FieldValueLines().at(1), "\"c\",\"3\"");
  EXPECT_EQ(dynamic_cast<const TdgtPoint&>(*Objects[0]).SymbolForm, 1);
  const auto& Text = dynamic_cast<const TdgtRectText&>(*Objects[4]);
  EXPECT_EQ(Text.Text, "Hi\r\nthere");
  EXPECT_EQ(Text.Font.Name, "Arial");
  const auto& Arc = dynamic_cast<const TdgtArc&>(*Objects[5]);
  EXPECT_DOUBLE_EQ(Arc.Center.X, 2);
  EXPECT_DOUBLE_EQ(Arc.Radius, 2);
  EXPECT_NEAR(Arc.StartAngle, 90 * Degree, 1e-6);  // parsed objects are kept as the files keep them
  EXPECT_DOUBLE_EQ(Arc.EndAngle, 0);
  const auto& Region = dynamic_cast<const TdgtRegion&>(*Objects[8]);
  EXPECT_EQ(Region.Brush.Pattern, 0) << "MapInfo's pattern 2 is solid";
  EXPECT_EQ(Region.Pen.Pattern, 2);
  EXPECT_TRUE(Region.HasStyle);
  const double Right = Reader.Bounds().Right;
  EXPECT_EQ(Right, 30);

  ASSERT_TRUE(Reader.Import());
  EXPECT_EQ(BlockHeaders(Dir.Path() / "towns.VEC"),
            (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 7}, {4, 2}, {5, 2}, {6, 4}, {7, 5}}));
  EXPECT_EQ(FirstValues(Dir.Path() / "towns.VFV"),
            (std::vector<std::string>{"a", "c", "d", "d", "e", "f", "g", "h", "i", "j", "k"}));
  // Labels of the text column at the elements' centres; the text object
  // gives none, and the integer column no map.
  const std::vector<std::string> Labels = FileLines(Dir.Path() / "townsName.LBL");
  ASSERT_EQ(Labels.size(), 12u);
  EXPECT_EQ(std::vector<std::string>(Labels.begin(), Labels.begin() + 4),
            (std::vector<std::string>{"a", "1.000000 2.000000", "c", "3.000000 4.000000"}));
  EXPECT_EQ(Labels[8], "j");
  EXPECT_FALSE(fs::exists(Dir.Path() / "townsPop.LBL"));

  Reader.CommitRegistrations();
  EXPECT_EQ(Group(6).Count(), 1);
  EXPECT_EQ(DataSets(), 1);
  const TElementList& Loaded = LoadedElements();
  EXPECT_EQ(Types(Loaded), (std::vector<int>{otPoint, otPoint, otPLines, otLine, otRectText, otRegion, otRectangle}));
  EXPECT_EQ(dynamic_cast<const TdgtRectText&>(*Loaded[4]).Text, "Hi\r\nthere");
  EXPECT_EQ(dynamic_cast<const TdgtPLines&>(*Loaded[2]).Parts.size(), 2u);
}

// The new map opens with the elements the import wrote, not with a second
// reading of its files: they keep the source's digits (the files hold six
// decimals) and no field values (those went to the field-value file), and
// they write back to the very text of the files.
TEST_F(MifImport, TheNewMapTakesTheElementsTheImportWrote) {
  Dir.WriteFile("towns.mid", AllRows());
  const fs::path Source = Dir.WriteFile(
      "towns.mif", Header + "Columns 3\n  Name Char(10)\n  Clock Time\n  Pop Integer\n" +
                       std::string(AllObjects).replace(AllObjects.find("Point 1 2"), 9, "Point 1.23456789 2"));
  TMapinfoMifReader Reader(*GeoSet, Source);
  Reader.Parse();
  ASSERT_TRUE(Reader.Import());
  Reader.CommitRegistrations();
  const TElementList& Loaded = LoadedElements();
  EXPECT_EQ(dynamic_cast<const TdgtPoint&>(*Loaded[0]).Position.X, 1.23456789);
  for (const auto& Element : Loaded) EXPECT_TRUE(Element->Fields.Groups.empty());
  const TVectorMapLoad Files =
      LoadVectorMap(TVectorFileSetPaths::Beside(Dir.Path() / "towns.VEC"), TVectorMapKind::Vector);
  EXPECT_EQ(dynamic_cast<const TdgtPoint&>(*Files.Contents.Elements[0]).Position.X, 1.234568);
  TFileWarnings Warnings;
  const TVectorMapLines Held = WriteVectorMapLines(Loaded, TVectorMapKind::Vector, Warnings);
  const TVectorMapLines Read = WriteVectorMapLines(Files.Contents.Elements, TVectorMapKind::Vector, Warnings);
  EXPECT_EQ(Held.Main, Read.Main);
  EXPECT_EQ(Held.Attributes, Read.Attributes);
  EXPECT_TRUE(Warnings.Empty());
}

// Column names come from the file: each text map gets a safe name of its
// own inside the target folder, even for names that would climb out of it
// or differ only in case.
TEST_F(MifImport, TextMapsOfColumnsGetSafeDistinctNames) {
  Dir.WriteFile("odd.mid", "\"a\",\"b\",\"c\"\n");
  const fs::path Source = Dir.WriteFile(
      "odd.mif", Header + "Columns 3\n  ../up Char(10)\n  Name Char(10)\n  NAME Char(10)\nData\nPoint 1 2\n");
  TMapinfoMifReader Reader(*GeoSet, Source);
  Reader.Parse();
  ASSERT_TRUE(Reader.Import());
  const std::pair<const char*, const char*> Written[] = {
      {"odd___up.LBL", "a"}, {"oddName.LBL", "b"}, {"oddNAME_2.LBL", "c"}};
  for (const auto& [File, Label] : Written) {
    ASSERT_TRUE(fs::exists(Dir.Path() / File)) << File;
    EXPECT_EQ(FileLines(Dir.Path() / File).front(), Label) << File;
  }
  EXPECT_EQ(Reader.CommitRegistrations(), 5u) << "the vector map, three text maps and the data set";
  EXPECT_FALSE(fs::exists(Dir.Path().parent_path() / "up.LBL"));
}

// Without a MID the objects are counted from the data section and there are
// no attributes: no field-value file, no text maps, no data set.
TEST_F(MifImport, WithoutAMidOnlyTheVectorMapIsWritten) {
  const fs::path Source = Dir.WriteFile("plain.mif", Header + "Columns 1\n  Name Char(10)\n" + AllObjects);
  TMapinfoMifReader Reader(*GeoSet, Source);
  Reader.Parse();
  EXPECT_TRUE(Reader.Columns().empty());
  ASSERT_EQ(Reader.ObjectCount(), 10u);
  EXPECT_TRUE(Reader.FieldValueLines().empty());
  ASSERT_TRUE(Reader.Import());
  Reader.CommitRegistrations();
  EXPECT_TRUE(fs::exists(Dir.Path() / "plain.VEC"));
  EXPECT_FALSE(fs::exists(Dir.Path() / "plain.VFV"));
  EXPECT_FALSE(fs::exists(Dir.Path() / "plainName.LBL"));
  EXPECT_EQ(Group(6).Count(), 0);
  EXPECT_EQ(DataSets(), 0);
  EXPECT_EQ(LoadedElements().size(), 7u);
}

// A NONE object is an object: its file reads, but it imports nothing, and
// the import says so.
TEST_F(MifImport, AFileWithoutDataOrWithOnlyNoneObjectsRaisesAndAddsNothing) {
  for (const std::string Body : {"Columns 1\n  A Char(5)\n", "Data\n\n"}) {
    const fs::path Source = Dir.WriteFile("empty.mif", Header + Body);
    TMapinfoMifReader Reader(*GeoSet, Source);
    EXPECT_EQ(RaisedMessage<EDPSException>([&] { Reader.Parse(); }), "The file have no data!") << Body;
    EXPECT_EQ(Reader.PendingCount(), 0u);
  }
  const fs::path Blank = Dir.WriteFile("blank.mif", Header + "Columns 1\n  A Char(5)\nData\nNONE\nNONE\n");
  Dir.WriteFile("blank.mid", "\"a\"\n\"b\"\n");
  RegisterImportDrivers();
  TScriptedUserInterfaceGuard UI;
  UI->AnswerMapUnit(TMapUnitAnswer{});
  EXPECT_EQ(RaisedMessage<EDPSException>([&] { ImportMapFileSilently(*GeoSet, Blank); }),
            Blank.string() + " has nothing to import: its 2 objects are all NONE");
  EXPECT_EQ(Group(7).Count(), 0);
  EXPECT_EQ(DataSets(), 0) << "the rows of NONE objects are not imported alone";
}

// An object past the MID's last row has no values: empty fields, not 0.
// A text in the table's Charset reaches its label and value files as UTF-8.
TEST_F(MifImport, ObjectsWithoutRowsHaveEmptyValuesAndTextsAreUtf8) {
  Dir.WriteFile("streets.mid", "\"Stra\xDF\x65\"\t5\n");
  const fs::path Source = Dir.WriteFile(
      "streets.mif",
      "Charset \"WindowsLatin1\"\nColumns 2\n  Name Char(10)\n  Lanes Integer\nData\nPoint 1 2\nPoint 3 4\n");
  TMapinfoMifReader Reader(*GeoSet, Source);
  Reader.Parse();
  ASSERT_TRUE(Reader.Import());
  const std::vector<std::string> Values = FileLines(Dir.Path() / "streets.VFV");
  EXPECT_EQ(Values, (std::vector<std::string>{"\"Straße\",\"5\"", "\"\",\"\""}));
  EXPECT_EQ(FileLines(Dir.Path() / "streetsName.LBL"), (std::vector<std::string>{"Straße", "1.000000 2.000000"}));
}

// Longitude/latitude tables take their central meridian from the middle of
// what they hold, a multiple of 15 degrees.
TEST_F(MifImport, LongLatTablesTakeTheirMeridianFromTheirPoints) {
  const fs::path Source = Dir.WriteFile("east.mif",
                                        "Version 300\nCoordSys Earth Projection 1, 104\nColumns 1\n  A Char(5)\n"
                                        "Data\nPoint 100 10\nPoint 110 20\n");
  TMapinfoMifReader Reader(*GeoSet, Source);
  Reader.Parse();
  EXPECT_EQ(Reader.CoordParams.CoordType, ctLongLat);
  EXPECT_EQ(Reader.CoordParams.ProjectionNumber, 44);
  EXPECT_DOUBLE_EQ(Reader.CoordParams.CentralMeridian, 105 * Degree);
  EXPECT_EQ(dynamic_cast<const TdgtPoint&>(*Reader.Object(1)).Position.X, 110);
}

// UTM zone 32 north: central meridian 9 degrees east, scale 0.9996, false
// easting 500 km. Its points stay in metres of that system.
TEST_F(MifImport, TransverseMercatorTablesKeepTheirPointsInTheirSystem) {
  const fs::path Source =
      Dir.WriteFile("utm.mif",
                    "Version 300\nCoordSys Earth Projection 8, 104, \"m\", 9, 0, 0.9996, 500000, 0\n"
                    "Columns 1\n  A Char(5)\nData\nPoint 500000 0\n");
  TMapinfoMifReader Reader(*GeoSet, Source);
  Reader.Parse();
  const TCoordParams& P = Reader.CoordParams;
  EXPECT_EQ(P.CoordType, ctProjected);
  EXPECT_EQ(P.ProjectionNumber, 7);
  EXPECT_DOUBLE_EQ(P.CentralMeridian, 9 * Degree);
  EXPECT_DOUBLE_EQ(P.ScaleFactor, 0.9996);
  EXPECT_DOUBLE_EQ(P.FalseEasting, 500000);
  EXPECT_DOUBLE_EQ(P.SemiMajorAxis, 6378137);
  EXPECT_EQ(P.DatumNumber, DatumWGS84);
  const TPoint3D At = dynamic_cast<const TdgtPoint&>(*Reader.Object(0)).Position;
  EXPECT_EQ(At.X, 500000);
  EXPECT_EQ(At.Y, 0);
}

TEST(MifCoordParams, NonEarthAndUnknownProjections) {
  std::vector<std::string> Warnings;
  MapInfoMif::TMifCoordSys Plane;
  const TCoordParams P = MifCoordParams(Plane, Warnings);
  EXPECT_EQ(P.CoordType, ctNonEarth);
  EXPECT_EQ(P.EllipsoidIndex, 89);
  EXPECT_EQ(P.DatumNumber, DatumWGS84);
  MapInfoMif::TMifCoordSys Unknown;
  Unknown.Earth = true;
  Unknown.Datum = 104;
  Unknown.ProjectionType = 32;
  EXPECT_EQ(RaisedMessage<EDPSException>([&] { MifCoordParams(Unknown, Warnings); }),
            "Unknown Mapinfo Projection Type");
}

// A table written by GDAL, imported by file name as a user would.
TEST_F(MifImport, AnOgrWrittenTableImportsByFileName) {
  const fs::path Json = Dir.WriteFile("in.geojson", R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"name":"Alpha","rank":1},"geometry":{"type":"Point","coordinates":[10,20]}},
{"type":"Feature","properties":{"name":"Beta","rank":2},"geometry":{"type":"LineString","coordinates":[[0,0],[5,5],[10,0]]}},
{"type":"Feature","properties":{"name":"Gamma","rank":3},"geometry":{"type":"Polygon","coordinates":[[[0,0],[0,4],[4,4],[0,0]]]}}]})");
  const fs::path Mif = Dir.Path() / "places.mif";
  const TToolRun Run = RunExternalTool({"ogr2ogr", "-f", "MapInfo File", Mif.string(), Json.string()});
  if (Run.ExitCode == -1) GTEST_SKIP() << "ogr2ogr is not installed";
  ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
  RegisterImportDrivers();
  TScriptedUserInterfaceGuard UI;
  UI->AnswerMapUnit(TMapUnitAnswer{});
  ASSERT_TRUE(ImportMapFileSilently(*GeoSet, Mif));
  EXPECT_EQ(DataSets(), 1);
  EXPECT_EQ(Group(6).Count(), 1) << "one text map, of the name column";
  const TElementList& Loaded = LoadedElements();
  ASSERT_EQ(Types(Loaded), (std::vector<int>{otPoint, otPLines, otRegion}));
  EXPECT_EQ(dynamic_cast<const TdgtPoint&>(*Loaded[0]).Position.X, 10);
  EXPECT_EQ(dynamic_cast<const TdgtPLines&>(*Loaded[1]).Parts.at(0)->Points.size(), 3u);
}

// MapInfo's pattern 1 is "no fill": the region comes back from its map with
// the clear brush, not a solid one.
TEST_F(MifImport, ARegionWithoutFillKeepsItsClearBrushInItsMap) {
  const fs::path Source = Dir.WriteFile("park.mif",
                                        "Version 300\nColumns 1\n  name Char(10)\nData\n\n"
                                        "Region 1\n  4\n0 0\n0 5\n5 5\n0 0\n    Pen (1,2,0)\n"
                                        "    Brush (1,0,16777215)\n");
  Dir.WriteFile("park.mid", "\"Park\"\n");
  TMapinfoMifReader Reader(*GeoSet, Source);
  Reader.Parse();
  ASSERT_TRUE(Reader.Import());
  Reader.CommitRegistrations();
  const TElementList& Loaded = LoadedElements();
  ASSERT_EQ(Loaded.size(), 1u);
  const auto& Region = dynamic_cast<const TdgtRegion&>(*Loaded[0]);
  EXPECT_TRUE(Region.HasStyle);
  EXPECT_EQ(Region.Brush.Pattern, 1);
}
