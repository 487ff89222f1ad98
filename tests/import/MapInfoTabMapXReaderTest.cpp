/*
 * Tests the import of MapInfo TAB tables, vector and raster, into a geo set. Vector tables are
 * written from SourceGeoJson by ogr2ogr, read back through GDAL's own API into plain parts and
 * column values, and compared element by element with the imported vector map, its extent and the
 * data set's field-value file. Raster tables are written as text around a small PNG and checked
 * for control points, extent, coordinate kind, unit scaling, picture lookup and error messages.
 * The TabImport fixture gives each test a temporary folder, a fresh geo set and a scripted user
 * interface, and registers the import drivers before any import runs.
 */
#include "import/MapInfoTabMapXReader.h"

#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_api.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

#include "core/Exceptions.h"
#include "document/DataSets.h"
#include "document/GeoSetManager.h"
#include "import/ImportDriverList.h"
#include "import/ImportOutputs.h"
#include "import/SilentImport.h"
#include "io/PropertyFields.h"
#include "maps/ElementMaps.h"
#include "maps/MapGroup.h"
#include "maps/MapManager.h"
#include "maps/RasterMap.h"
#include "support/ExternalTool.h"
#include "support/RaisedMessage.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

// The kinds are registered by the test environment of ImportMapBaseTest.cpp.

namespace fs = std::filesystem;
using namespace DigitalMapElements;

namespace {

using TParts = std::vector<std::vector<TPoint2D>>;

// Points, a two-point line, a polyline and a polygon with a hole, with a
// text, an integer and a real column.
const char* const SourceGeoJson = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"name":"well, \"deep\"","depth":12,"yield":0.25},
 "geometry":{"type":"Point","coordinates":[10.125,-20.5]}},
{"type":"Feature","properties":{"name":"gate","depth":-3,"yield":1e3},
 "geometry":{"type":"LineString","coordinates":[[1,1],[2,3]]}},
{"type":"Feature","properties":{"name":"river","depth":0,"yield":-2.5},
 "geometry":{"type":"LineString","coordinates":[[-100.5,40.25],[-99.75,41],[-98,40.125]]}},
{"type":"Feature","properties":{"name":"lake","depth":7,"yield":3.75},
 "geometry":{"type":"Polygon","coordinates":[[[0,0],[10,0],[10,10],[0,10],[0,0]],[[2,2],[2,4],[4,4],[4,2],[2,2]]]}},
{"type":"Feature","properties":{"name":"pump","depth":4,"yield":5.5},
 "geometry":{"type":"Point","coordinates":[30,35]}}
]})";

// One feature as GDAL reports it: its geometry flattened to parts and the three columns of
// SourceGeoJson; the reference the imported elements must match.
struct TOgrFeature {
  TParts Parts;
  std::string Name;
  int Depth = 0;
  double Yield = 0;
};

// Recurses until it reaches geometries without sub-geometries and adds one part for each, so a
// polygon with one hole gives two parts (the outer ring, then the hole) and a point gives one part
// of one point.
void CollectOgrParts(OGRGeometryH geometry, TParts& parts) {
  if (const int Count = OGR_G_GetGeometryCount(geometry); Count > 0) {
    for (int I = 0; I < Count; ++I) CollectOgrParts(OGR_G_GetGeometryRef(geometry, I), parts);
    return;
  }
  // A leaf always adds a part, even one with no points, so part counts follow GDAL's structure
  // exactly.
  std::vector<TPoint2D>& Part = parts.emplace_back();
  for (int I = 0; I < OGR_G_GetPointCount(geometry); ++I)
    Part.push_back({OGR_G_GetX(geometry, I), OGR_G_GetY(geometry, I)});
}

// What GDAL itself reads from the table.
std::vector<TOgrFeature> ReadWithOgr(const fs::path& tab) {
  // Registers the drivers so GDALOpenEx can find the MapInfo driver; no driver list is passed, so
  // GDAL picks it from the file.
  GDALAllRegister();
  GDALDatasetH Source = GDALOpenEx(tab.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
  if (!Source) throw std::runtime_error("GDAL cannot open " + tab.string());
  std::vector<TOgrFeature> Features;
  // Only the first layer is read, the one layer ogr2ogr writes into the table.
  OGRLayerH Layer = GDALDatasetGetLayer(Source, 0);
  OGR_L_ResetReading(Layer);
  // Features come out in file order, which the caller matches against element order; each is
  // destroyed here because OGR_L_GetNextFeature hands it to the caller.
  while (OGRFeatureH Feature = OGR_L_GetNextFeature(Layer)) {
    TOgrFeature& F = Features.emplace_back();
    CollectOgrParts(OGR_F_GetGeometryRef(Feature), F.Parts);
    F.Name = OGR_F_GetFieldAsString(Feature, OGR_F_GetFieldIndex(Feature, "name"));
    F.Depth = OGR_F_GetFieldAsInteger(Feature, OGR_F_GetFieldIndex(Feature, "depth"));
    F.Yield = OGR_F_GetFieldAsDouble(Feature, OGR_F_GetFieldIndex(Feature, "yield"));
    OGR_F_Destroy(Feature);
  }
  GDALClose(Source);
  return Features;
}

// Puts an imported element into the same shape CollectOgrParts gives: a point is one part of one
// point, a line its two end points, and anything else must be a parts element, or the reference
// dynamic_cast throws std::bad_cast. Heights are dropped.
TParts PartsOf(const TdgtObject& element) {
  const auto Flat = [](const TPoint3D& p) { return TPoint2D{p.X, p.Y}; };
  if (const auto* Point = dynamic_cast<const TdgtPoint*>(&element)) return {{Flat(Point->Position)}};
  if (const auto* Line = dynamic_cast<const TdgtLine*>(&element))
    return {{Flat(Line->StartPoint), Flat(Line->EndPoint)}};
  TParts Parts;
  for (const auto& Part : dynamic_cast<const TdgtPartsElement&>(element).Parts) {
    std::vector<TPoint2D>& Points = Parts.emplace_back();
    for (const TPoint3D& P : Part->Points) Points.push_back(Flat(P));
  }
  return Parts;
}

// The vector map file keeps six decimals.
constexpr double FileTolerance = 1e-6;

// An ASSERT here returns only from this helper, so a size mismatch ends the comparison of this
// feature while the caller goes on with the next.
void ExpectSameParts(const TParts& got, const TParts& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t P = 0; P < got.size(); ++P) {
    ASSERT_EQ(got[P].size(), want[P].size()) << what << " part " << P;
    for (size_t I = 0; I < got[P].size(); ++I) {
      EXPECT_NEAR(got[P][I].X, want[P][I].X, FileTolerance) << what << " part " << P << " point " << I;
      EXPECT_NEAR(got[P][I].Y, want[P][I].Y, FileTolerance) << what << " part " << P << " point " << I;
    }
  }
}

// A 20 x 10 picture.
void WritePicture(const fs::path& file) {
  // Qt picks the file format from the extension, so the same helper writes whatever the tests
  // name.
  QImage Picture(20, 10, QImage::Format_RGB32);
  Picture.fill(Qt::darkGreen);
  if (!Picture.save(QString::fromStdString(file.string()))) throw std::runtime_error("cannot write " + file.string());
}

// Builds a table with CRLF line ends whose four control points tie the corners and the centre of
// the 20 x 10 picture to world points 500100 to 500300 east and 4200100 to 4200200 north, a 200 by
// 100 unit extent. Type and system are inserted as given, so tests can pass malformed values.
std::string RasterTable(const std::string& image, const std::string& type = "\"RASTER\"",
                        const std::string& coordSys = "CoordSys NonEarth Units \"m\"") {
  return "!table\r\n!version 300\r\n!charset WindowsLatin1\r\n\r\nDefinition Table\r\n  File \"" + image +
         "\"\r\n  Type " + type +
         "\r\n  (500100,4200200) (0,0) Label \"Pt 1\",\r\n  (500300,4200200) (20,0) Label \"Pt 2\",\r\n"
         "  (500300,4200100) (20,10) Label \"Pt 3\",\r\n  (500200,4200150) (10,5) Label \"Pt 4\"\r\n  " +
         coordSys + "\r\n  Units \"m\"\r\n";
}

// The system's temporary folder is `Folder` while the guard lives.
class TTempFolderGuard {
public:
  // Keeps the earlier TMPDIR so the destructor can put it back, or unset it when there was none;
  // copying is deleted so only one object restores it.
  explicit TTempFolderGuard(const fs::path& folder) {
    if (const char* Old = std::getenv("TMPDIR")) FOld = Old;
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TTempFolderGuard() { FOld ? setenv("TMPDIR", FOld->c_str(), 1) : unsetenv("TMPDIR"); }
  TTempFolderGuard(const TTempFolderGuard&) = delete;
  TTempFolderGuard& operator=(const TTempFolderGuard&) = delete;

private:
  std::optional<std::string> FOld;
};

class TabImport : public ::testing::Test {
protected:
  // Drivers are registered here so every test's import finds the TAB driver.
  TabImport() : GeoSet(NewItem<TdgtGeoSet>(nullptr)) { RegisterImportDrivers(); }
  // Kind numbers follow what the tests cast them to: 5 holds raster maps, 6 text maps, 7 vector
  // maps.
  TdgtMaps& Group(int kind) const {
    return *dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code)).GroupOfKind(kind);
  }
  TdgtDataSets& DataSets() const { return dynamic_cast<TdgtDataSets&>(*GeoSet->ManagerByCode(TdgtDataSets::Code)); }
  // Sums every kind from 0 to 7, so a test can check that a failed import added no map of any
  // kind.
  int MapCount() const {
    int Count = 0;
    for (int Kind = 0; Kind <= 7; ++Kind) Count += Group(Kind).Count();
    return Count;
  }
  // wells.tab written by ogr2ogr; empty when it is not installed.
  fs::path WriteVectorTable() const {
    const fs::path Json = Dir.WriteFile("in.geojson", SourceGeoJson);
    const fs::path Tab = Dir.Path() / "wells.tab";
    const TToolRun Run = RunExternalTool({"ogr2ogr", "-f", "MapInfo File", Tab.string(), Json.string()});
    // An exit code of -1 means the tool could not be started and is taken as not installed; any
    // other non-zero code is a real failure and throws with the tool's output.
    if (Run.ExitCode == -1) return {};
    if (Run.ExitCode != 0) throw std::runtime_error(Run.Output);
    return Tab;
  }
  const TdgtRasterMap& OnlyRaster() const {
    // An EXPECT, not an ASSERT, since gtest's ASSERT cannot return a reference; on a wrong count
    // Map(0) is still called.
    EXPECT_EQ(Group(5).Count(), 1);
    return dynamic_cast<const TdgtRasterMap&>(Group(5).Map(0));
  }

  // Declared first, so the folder outlives the geo set and interface guard built after it.
  TTempDir Dir;
  std::unique_ptr<TdgtGeoSet> GeoSet;
  TScriptedUserInterfaceGuard UI;
};

}  // namespace

// A table written by ogr2ogr comes back through the vector map and the
// data set as GDAL reads it from the table itself.
TEST_F(TabImport, AVectorTableImportsAsGdalReadsIt) {
  const fs::path Tab = WriteVectorTable();
  if (Tab.empty()) GTEST_SKIP() << "ogr2ogr is not installed";
  // The reference reading comes from the table before the import touches it.
  const std::vector<TOgrFeature> Want = ReadWithOgr(Tab);
  ASSERT_EQ(Want.size(), 5u);

  ASSERT_TRUE(ImportMapFileSilently(*GeoSet, Tab));
  ASSERT_EQ(Group(7).Count(), 1);
  const auto& Map = dynamic_cast<const TdgtVectorMap&>(Group(7).Map(0));
  ASSERT_NE(Map.Elements(), nullptr) << "the imported map opens";
  const TElementList& Elements = Map.Elements()->Elements();
  std::vector<int> Types;
  for (const auto& Element : Elements) Types.push_back(Element->GetObjType());
  // GDAL gives both lines as LineString; the two-point one becomes a line, the three-point one a
  // polyline.
  EXPECT_EQ(Types, (std::vector<int>{otPoint, otLine, otPLines, otRegion, otPoint}));
  ASSERT_EQ(Elements.size(), Want.size());
  // Starts inverted, Left and Bottom high, Top and Right low, so the first point sets all four;
  // Top is the largest Y and Bottom the smallest.
  TRect2D Envelope{1e300, -1e300, -1e300, 1e300};
  for (size_t I = 0; I < Want.size(); ++I) {
    ExpectSameParts(PartsOf(*Elements[I]), Want[I].Parts, Want[I].Name);
    for (const auto& Part : Want[I].Parts)
      for (const TPoint2D& P : Part)
        Envelope = {std::min(Envelope.Left, P.X), std::max(Envelope.Top, P.Y), std::max(Envelope.Right, P.X),
                    std::min(Envelope.Bottom, P.Y)};
  }
  EXPECT_NEAR(Map.Extent().Left, Envelope.Left, FileTolerance);
  EXPECT_NEAR(Map.Extent().Top, Envelope.Top, FileTolerance);
  EXPECT_NEAR(Map.Extent().Right, Envelope.Right, FileTolerance);
  EXPECT_NEAR(Map.Extent().Bottom, Envelope.Bottom, FileTolerance);
  // GeoJSON coordinates are WGS 84 longitude and latitude, which the table carries over.
  EXPECT_EQ(Map.CoordBlock().CoordType, ctLongLat);

  // One field-value line per element, once more for the lake's hole.
  ASSERT_EQ(DataSets().Count(), 1);
  const TdgtDataSet& Data = DataSets().DataSets(0);
  EXPECT_EQ(Data.FieldNames(), (std::vector<std::string>{"name", "depth", "yield"}));
  EXPECT_EQ(Data.FieldDefs.at(1).Type, fetInteger);
  EXPECT_EQ(Data.FieldDefs.at(2).Type, fetFloat);
  std::vector<std::vector<std::string>> Rows;
  for (const std::string& Line : FileLines(Data.SourcePath)) Rows.push_back(ParseFieldValueLine(Line));
  ASSERT_EQ(Rows.size(), 6u);
  size_t Row = 0;
  // Row advances once per part, so the lake's two rows both hold the lake's values.
  for (const TOgrFeature& Feature : Want)
    for (size_t Part = 0; Part < Feature.Parts.size(); ++Part, ++Row) {
      ASSERT_EQ(Rows[Row].size(), 3u) << Feature.Name;
      EXPECT_EQ(Rows[Row][0], Feature.Name);
      EXPECT_EQ(std::stoi(Rows[Row][1]), Feature.Depth) << Feature.Name;
      EXPECT_DOUBLE_EQ(std::stod(Rows[Row][2]), Feature.Yield) << Feature.Name;
    }
  EXPECT_EQ(Group(6).Count(), 1) << "the text column gives a text map";
  // The table's own system gives the unit, so the user is never asked for one.
  for (const TUiRecord& Call : UI->Calls()) EXPECT_NE(Call.Kind, TUiCall::AskMapUnit);
}

// Converted beside the table, where a MIF of the table's name may be the
// user's own: it stays as it was, and nothing of the conversion is left.
TEST_F(TabImport, ConvertingBesideTheTableLeavesAMifOfItsNameAlone) {
  const fs::path Tab = WriteVectorTable();
  if (Tab.empty()) GTEST_SKIP() << "ogr2ogr is not installed";
  // A user's wells.mif beside the table must survive the conversion byte for byte.
  Dir.WriteFile("wells.mif", "mine");
  TMapInfoTabMapXReader Reader(*GeoSet, true, Tab);
  EXPECT_EQ(Reader.TableKind(), TTableKind::Vector);
  // Both counts are known before Import runs.
  EXPECT_EQ(Reader.ObjectCount(), 5u);
  ASSERT_TRUE(Reader.Import());
  EXPECT_EQ(FileLines(Dir.Path() / "wells.mif"), (std::vector<std::string>{"mine"}));
  EXPECT_FALSE(fs::exists(Dir.Path() / "wells.mid"));
  EXPECT_TRUE(fs::exists(Dir.Path() / "wells.VEC"));
  for (const auto& Entry : fs::directory_iterator(Dir.Path()))
    EXPECT_FALSE(Entry.is_directory()) << Entry.path() << " was left";
}

// The raster map covers what its control points cover; the CoordSys line
// with its bounds is no control point.
TEST_F(TabImport, ARasterTableBecomesARasterMapPlacedByItsControlPoints) {
  WritePicture(Dir.Path() / "scan.png");
  const fs::path Tab = Dir.WriteFile(
      "scan.tab", RasterTable("scan.png", "\"RASTER\"",
                              "CoordSys Earth Projection 8, 104, \"m\", 9, 0, 0.9996, 500000, 0 Bounds (-7745844.3, "
                              "-9997964.9) (8745844.3, 9997964.9)"));
  // The map uses the picture where it is: no import folder stays behind.
  const fs::path Temp = Dir.Path() / "temp";
  fs::create_directories(Temp);
  {
    const TTempFolderGuard Guard(Temp);
    ASSERT_TRUE(ImportMapFileSilently(*GeoSet, Tab));
  }
  EXPECT_TRUE(fs::is_empty(Temp));
  const TdgtRasterMap& Map = OnlyRaster();
  EXPECT_EQ(Map.SourcePath(), Dir.Path() / "scan.png");
  EXPECT_EQ(
      Map.ControlPoints(),
      (std::vector<TControlPointRec>{
          {0, 0, 500100, 4200200}, {20, 0, 500300, 4200200}, {20, 10, 500300, 4200100}, {10, 5, 500200, 4200150}}));
  EXPECT_EQ(Map.Extent().Left, 500100);
  EXPECT_EQ(Map.Extent().Top, 4200200);
  EXPECT_EQ(Map.Extent().Right, 500300);
  EXPECT_EQ(Map.Extent().Bottom, 4200100);
  EXPECT_EQ(Map.CoordBlock().CoordType, ctProjected);
  // MapInfo's projection 8, transverse Mercator, comes in as projection 7, with the 9 degree
  // central meridian in radians.
  EXPECT_EQ(Map.CoordBlock().Params.ProjectionNumber, 7);
  EXPECT_DOUBLE_EQ(Map.CoordBlock().Params.CentralMeridian, 9 * std::numbers::pi / 180);
  EXPECT_EQ(MapCount(), 1);
}

// Longitude/latitude tables take their datum's ellipsoid; tables without a
// system lie in a plane (ellipsoid 89).
TEST_F(TabImport, ARasterTableTakesItsCoordinateKind) {
  WritePicture(Dir.Path() / "a.png");
  struct TCase {
    std::string CoordSys;
    uint8_t CoordType;
  };
  // The second case has no CoordSys line at all; every case ends on ellipsoid 89 with the 6378137
  // m semi-major axis, and the lowercase type is accepted.
  const TCase Cases[] = {{"CoordSys Earth Projection 1, 104", ctLongLat},
                         {"Units \"m\"", ctNonEarth},
                         {"CoordSys NonEarth Units \"m\" Bounds (0, 0) (100, 100)", ctNonEarth}};
  for (const TCase& Case : Cases) {
    // A new reader per case, overwriting a.tab, so each holds exactly one pending map.
    TMapInfoTabMapXReader Reader(*GeoSet, true,
                                 Dir.WriteFile("a.tab", RasterTable("a.png", "\"raster\"", Case.CoordSys)));
    EXPECT_EQ(Reader.TableKind(), TTableKind::Other);
    EXPECT_EQ(Reader.CoordKind, Case.CoordType) << Case.CoordSys;
    EXPECT_EQ(Reader.CoordParams.EllipsoidIndex, 89) << Case.CoordSys;
    EXPECT_DOUBLE_EQ(Reader.CoordParams.SemiMajorAxis, 6378137) << Case.CoordSys;
    EXPECT_EQ(Reader.PendingCount(), 1u);
  }
}

// A scan in US survey feet: its control points are placed in metres, as
// every map's points are.
TEST_F(TabImport, ARasterTableInFeetIsPlacedInMetres) {
  WritePicture(Dir.Path() / "a.png");
  TMapInfoTabMapXReader Reader(
      *GeoSet, true,
      Dir.WriteFile("a.tab", RasterTable("a.png", "\"RASTER\"", "CoordSys NonEarth Units \"survey ft\"")));
  // The US survey foot is 1200/3937 m, so 500100 ft is about 152430.785 m.
  const double Foot = 1200.0 / 3937.0;
  const TRect2D Bounds = Reader.Bounds();
  EXPECT_NEAR(Bounds.Left, 500100 * Foot, 1e-6);
  EXPECT_NEAR(Bounds.Top, 4200200 * Foot, 1e-6);
  EXPECT_NEAR(Bounds.Right, 500300 * Foot, 1e-6);
  EXPECT_NEAR(Bounds.Bottom, 4200100 * Foot, 1e-6);
  EXPECT_EQ(Reader.CoordParams.UnitIndex, 9) << "US survey feet, kept for display";
}

// A path as a Windows table writes it, relative to the table; and a table
// moved away from the folder its absolute path names, beside its picture.
TEST_F(TabImport, ThePictureIsLookedForBesideTheTable) {
  fs::create_directories(Dir.Path() / "tables");
  fs::create_directories(Dir.Path() / "pictures");
  WritePicture(Dir.Path() / "pictures" / "relative.png");
  WritePicture(Dir.Path() / "tables" / "moved.png");
  ASSERT_TRUE(
      ImportMapFileSilently(*GeoSet, Dir.WriteFile("tables/relative.tab", RasterTable("..\\pictures\\relative.png"))));
  // The absolute path names a folder that does not exist, so the picture of the same name beside
  // the table is taken.
  ASSERT_TRUE(ImportMapFileSilently(*GeoSet, Dir.WriteFile("tables/moved.tab", RasterTable("D:\\old\\moved.png"))));
  ASSERT_EQ(Group(5).Count(), 2);
  EXPECT_TRUE(fs::equivalent(Group(5).Map(0).SourcePath(), Dir.Path() / "pictures" / "relative.png"));
  EXPECT_TRUE(fs::equivalent(Group(5).Map(1).SourcePath(), Dir.Path() / "tables" / "moved.png"));
}

// Each fault of a table ends the import with its text and leaves the geo
// set as it was; GDAL, asked about tables that are no raster, prints
// nothing.
TEST_F(TabImport, ABadTableSaysWhyAndChangesNothing) {
  WritePicture(Dir.Path() / "p.png");
  struct TCase {
    std::string Text;
    std::string Message;
  };
  // One case for each message the import raises; the native table's message names bad.tab's full
  // path.
  const TCase Cases[] = {
      {"", "Cannot load Mapinfo Table File!"},
      {"!table\n!version 300\n\nDefinition Table\n  Type \"RASTER\"\n", "Table File Content Error!"},
      {"!table\nDefinition Table\n  File p.png\n  Type \"RASTER\"\n", "Table File Format Error!"},
      {"!table\nDefinition Table\n  File \"p.png\"\n  Type RASTER\n", "Layer Type Format Error!"},
      {RasterTable("p.png", "\"GRID\""), "Table Type Cannot support"},
      // A native table without its files.
      {"!table\n!version 300\n\nDefinition Table\n  Type NATIVE Charset \"Neutral\"\n  Fields 1\n    a Char (9) ;\n",
       "The table " + (Dir.Path() / "bad.tab").string() + " has no \".map\" file beside it, which holds its objects"},
      {RasterTable("missing.png"), "Cannot find image file that table defined"},
      {RasterTable("p.png", "\"RASTER\"", "CoordSys Earth Projection"), "CoordSys syntax error"},
  };
  for (const TCase& Case : Cases) {
    // Every case rewrites the same bad.tab; the count checks after each case show a failure leaves
    // nothing behind for the next.
    const fs::path Tab = Dir.WriteFile("bad.tab", Case.Text);
    // Standard error is captured so any output GDAL prints while probing the table is caught.
    testing::internal::CaptureStderr();
    const std::string Message = RaisedMessage<EDPSException>([&] { ImportMapFileSilently(*GeoSet, Tab); });
    const std::string Printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Message, Case.Message);
    EXPECT_EQ(Printed, "") << Case.Message;
    EXPECT_EQ(MapCount(), 0) << Case.Message;
    EXPECT_EQ(DataSets().Count(), 0) << Case.Message;
  }
}
