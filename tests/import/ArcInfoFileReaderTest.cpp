/*
 * Tests the reader for shapefile main files. The files are built byte by byte with TShapeBytes and
 * the byte writers, or written by ogr2ogr. Each test runs TArcInfoFileReader::Import and checks
 * the shapes the reader holds, the block headers of the .VEC it writes, and its statuses, warnings
 * and skipped bytes. The reader adds no map until CommitRegistrations puts one in the geo set's
 * group of kind 7, so LoadedElements must come after that call. It then reads the elements back as
 * the opened map loads them.
 */
#include "import/ArcInfoFileReader.h"
#include "import/ImportOutputs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/Exceptions.h"
#include "document/GeoSetManager.h"
#include "import/ImportDriverList.h"
#include "import/ImportRun.h"
#include "maps/ElementMaps.h"
#include "maps/MapGroup.h"
#include "maps/MapManager.h"
#include "support/ExternalTool.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"

// The kinds are registered by the test environment of ImportMapBaseTest.cpp.

namespace fs = std::filesystem;
using namespace DigitalMapElements;

namespace {

using TBytes = std::vector<uint8_t>;

// Appends the low byte first. The cast to uint32_t keeps the shifts defined for negative values;
// for example, 1000 (0x3E8) becomes E8 03 00 00.
void PutLE32(TBytes& b, int32_t v) {
  for (int I = 0; I < 4; ++I) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * I)));
}
// Appends the high byte first, so 9994 (0x270A) becomes 00 00 27 0A. The file code, record numbers
// and lengths are written this way.
void PutBE32(TBytes& b, int32_t v) {
  for (int I = 3; I >= 0; --I) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * I)));
}
// Copies the bit pattern through memcpy and writes it low byte first, so the bytes do not depend
// on the host's byte order.
void PutDouble(TBytes& b, double v) {
  uint64_t Bits;
  std::memcpy(&Bits, &v, 8);
  for (int I = 0; I < 8; ++I) b.push_back(static_cast<uint8_t>(Bits >> (8 * I)));
}

struct TXY {
  double X, Y;
};

// Bodies of records, after the shape type.
TBytes PointBody(TXY p, std::vector<double> zm = {}) {
  // X and Y come first, then any values of zm in the order given.
  TBytes B;
  PutDouble(B, p.X);
  PutDouble(B, p.Y);
  for (double V : zm) PutDouble(B, V);
  return B;
}

// Box, counts, part starts (and part types of a multipatch), points, and for
// a multipatch a Z range and a Z per point.
TBytes MultiPartBody(const std::vector<int32_t>& starts, const std::vector<TXY>& points,
                     const std::vector<int32_t>& patchTypes = {}) {
  TBytes B;
  // The bounding box is written as four zeros.
  for (int I = 0; I < 4; ++I) PutDouble(B, 0);
  // The part count comes first, then the point count.
  PutLE32(B, static_cast<int32_t>(starts.size()));
  PutLE32(B, static_cast<int32_t>(points.size()));
  for (int32_t S : starts) PutLE32(B, S);
  // Part types are written only for a multipatch, right after the part starts.
  for (int32_t T : patchTypes) PutLE32(B, T);
  for (TXY P : points) {
    PutDouble(B, P.X);
    PutDouble(B, P.Y);
  }
  // This writes the Z range (two doubles) and one Z per point, all 1, giving points.size() + 2
  // doubles.
  if (!patchTypes.empty())
    for (size_t I = 0; I < points.size() + 2; ++I) PutDouble(B, 1);
  return B;
}

TBytes MultiPointBody(const std::vector<TXY>& points) {
  TBytes B;
  // A zero box, the count, then the points, with no part starts.
  for (int I = 0; I < 4; ++I) PutDouble(B, 0);
  PutLE32(B, static_cast<int32_t>(points.size()));
  for (TXY P : points) {
    PutDouble(B, P.X);
    PutDouble(B, P.Y);
  }
  return B;
}

// A main file built record by record.
class TShapeBytes {
public:
  // Builds the 100-byte header: the file code at byte 0, zeros up to byte 24, a length placeholder
  // at bytes 24 to 27, then the version and the shape type low byte first, then eight zero doubles
  // for the bounds.
  explicit TShapeBytes(int32_t fileType) {
    PutBE32(FBytes, 9994);
    FBytes.resize(24, 0);
    PutBE32(FBytes, 0);  // length, set by Save
    PutLE32(FBytes, 1000);
    PutLE32(FBytes, fileType);
    for (int I = 0; I < 8; ++I) PutDouble(FBytes, 0);
  }
  // Extra bytes lengthen the content beyond what the shape needs.
  TShapeBytes& Record(int32_t type, const TBytes& body = {}, size_t extra = 0) {
    // Records are numbered from 1. The content length is in 16-bit words and counts the 4-byte
    // shape type; a point body of 16 bytes with 4 extra bytes gives (4 + 16 + 4) / 2 = 12 words.
    PutBE32(FBytes, ++FNumber);
    PutBE32(FBytes, static_cast<int32_t>((4 + body.size() + extra) / 2));
    PutLE32(FBytes, type);
    FBytes.insert(FBytes.end(), body.begin(), body.end());
    // The extra bytes are zeros after the body.
    FBytes.resize(FBytes.size() + extra, 0);
    return *this;
  }
  fs::path Save(const fs::path& file) {
    // Save works on a copy, so FBytes keeps its placeholder and Record can still be called after a
    // save.
    TBytes Bytes = FBytes;
    // The whole file length in words goes into the placeholder, high byte first; a file with only
    // the header gives 100 / 2 = 50.
    const uint32_t Words = static_cast<uint32_t>(Bytes.size() / 2);
    for (int I = 0; I < 4; ++I) Bytes[24 + I] = static_cast<uint8_t>(Words >> (8 * (3 - I)));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    return file;
  }

private:
  // The header followed by every record appended so far.
  TBytes FBytes;
  // The number of the last record written.
  int32_t FNumber = 0;
};

// The dynamic_cast to a reference throws std::bad_cast if the element has no parts.
std::vector<size_t> PartSizes(const TdgtObject& element) {
  std::vector<size_t> Sizes;
  for (const auto& Part : dynamic_cast<const TdgtPartsElement&>(element).Parts) Sizes.push_back(Part->Points.size());
  return Sizes;
}

// Drops Z, so tests can compare plain coordinate pairs.
std::vector<std::pair<double, double>> XYs(const std::vector<TPoint3D>& points) {
  std::vector<std::pair<double, double>> Result;
  for (const TPoint3D& P : points) Result.emplace_back(P.X, P.Y);
  return Result;
}

class ArcInfoImport : public ::testing::Test {
protected:
  // The geo set has no owner. Drivers are registered only where a test needs an import run.
  ArcInfoImport() : GeoSet(NewItem<TdgtGeoSet>(nullptr)) {}

  TdgtMaps& VectorMaps() const {
    return *dynamic_cast<TdgtMapManager&>(*GeoSet->ManagerByCode(TdgtMapManager::Code)).GroupOfKind(7);
  }
  // The elements of the one vector map, as the map loads them.
  TElementList LoadedElements() const {
    // EXPECT rather than ASSERT, because this returns a value. A wrong count is reported, and
    // Map(0) is still read.
    EXPECT_EQ(VectorMaps().Count(), 1);
    const auto* Contents = dynamic_cast<const TdgtVectorMap&>(VectorMaps().Map(0)).Elements();
    // Throws, so a map that failed to open fails the test instead of going through a null pointer.
    if (!Contents) throw std::runtime_error("the imported map did not open");
    return Contents->Elements();
  }

  TTempDir Dir;
  std::unique_ptr<TdgtGeoSet> GeoSet;
};

}  // namespace

// Blocks are numbered by geometries: a multi-part line counts its parts, a
// null record counts nothing. Without an attribute file the map loads each
// block as one open polyline.
TEST_F(ArcInfoImport, ShapesBecomeNumberedBlocksOfOneVectorMap) {
  // Parts start at 0 and 3, so the seven points split into parts of 3 and 4. The eight ring points
  // split into 4 and 4.
  const std::vector<TXY> Line{{0, 0}, {1, 0}, {1, 1}, {5, 5}, {6, 5}, {6, 6}, {7, 7}};
  const std::vector<TXY> Rings{{0, 0}, {0, 4}, {4, 0}, {0, 0}, {1, 1}, {2, 1}, {1, 2}, {1, 1}};
  // The file type says polyline, yet the records mix types, including a null record.
  const fs::path Source = TShapeBytes(3)
                              .Record(3, MultiPartBody({0, 3}, Line))
                              .Record(0)
                              .Record(11, PointBody({10.5, -20.25}, {99, 7}))
                              .Record(1, PointBody({30, 40}))
                              .Record(5, MultiPartBody({0, 4}, Rings))
                              .Save(Dir.Path() / "roads.shp");
  // A stale attribute file would be paired with the new blocks.
  Dir.WriteFile("roads.VAF", "0               Point                                              1\r\n");

  // Records 3 and 5 use the MultiPartBody layout, and records 11 and 1 use the PointBody layout.
  TArcInfoFileReader Reader(*GeoSet, Source);
  ASSERT_TRUE(Reader.Import());

  const auto& Shapes = Reader.Shapes();
  ASSERT_EQ(Shapes.size(), 4u);
  EXPECT_EQ(Shapes[0]->GetObjType(), otPLines);
  EXPECT_EQ(PartSizes(*Shapes[0]), (std::vector<size_t>{3, 4}));
  const auto& PointZ = dynamic_cast<const TdgtPoint&>(*Shapes[1]);
  EXPECT_EQ(PointZ.Position.X, 10.5);
  EXPECT_EQ(PointZ.Position.Y, -20.25);
  EXPECT_EQ(PointZ.Position.Z, 0.0);
  EXPECT_EQ(dynamic_cast<const TdgtPoint&>(*Shapes[2]).Position.X, 30.0);
  EXPECT_EQ(Shapes[3]->GetObjType(), otRegion);
  EXPECT_EQ(PartSizes(*Shapes[3]), (std::vector<size_t>{4, 4}));
  EXPECT_EQ(Reader.SkippedBytes(), 0);

  const fs::path Vec = Dir.Path() / "roads.VEC";
  // The two-part line takes block numbers 0 and 1 but writes one header of 7 points. The null
  // record takes no number, so the points are 2 and 3 and the polygon's two rings are 4, with 4 +
  // 4 = 8 points.
  EXPECT_EQ(BlockHeaders(Vec), (std::vector<std::pair<int, int>>{{0, 7}, {2, 1}, {3, 1}, {4, 8}}));
  // Import deletes the stale attribute file instead of leaving it to be paired with the new
  // blocks.
  EXPECT_FALSE(fs::exists(Dir.Path() / "roads.VAF"));

  // Until CommitRegistrations, the geo set has no map.
  EXPECT_EQ(VectorMaps().Count(), 0);
  Reader.CommitRegistrations();
  const TElementList& Loaded = LoadedElements();
  EXPECT_EQ(VectorMaps().Map(0).Description(), "roads");
  ASSERT_EQ(Loaded.size(), 4u);
  std::vector<std::pair<double, double>> Expected;
  for (TXY P : Line) Expected.emplace_back(P.X, P.Y);
  // The line's two parts load as a single polyline of all seven points.
  EXPECT_EQ(XYs(dynamic_cast<const TdgtPolyLine&>(*Loaded[0]).Points), Expected);
  EXPECT_EQ(XYs(dynamic_cast<const TdgtPolyLine&>(*Loaded[1]).Points),
            (std::vector<std::pair<double, double>>{{10.5, -20.25}}));
  // The region's two rings load as one polyline of 4 + 4 points.
  EXPECT_EQ(dynamic_cast<const TdgtPolyLine&>(*Loaded[3]).Points.size(), 8u);
}

// Multi-points are written as one point block per point; a file that gives
// no block raises with its reason, writes nothing and adds no map.
TEST_F(ArcInfoImport, MultiPointsBecomePointsAndAnEmptyResultAddsNoMap) {
  // One record holding three points.
  const fs::path Points =
      TShapeBytes(8).Record(8, MultiPointBody({{1, 2}, {3, 4}, {5, 6}})).Save(Dir.Path() / "masts.shp");
  TArcInfoFileReader Reader(*GeoSet, Points);
  ASSERT_TRUE(Reader.Import());
  ASSERT_EQ(Reader.Shapes().size(), 1u);
  EXPECT_EQ(Reader.Shapes()[0]->GetObjType(), otMultiPoints);
  EXPECT_EQ(BlockHeaders(Dir.Path() / "masts.VEC"), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}));
  Reader.CommitRegistrations();
  ASSERT_EQ(LoadedElements().size(), 3u);
  EXPECT_EQ(XYs(dynamic_cast<const TdgtPolyLine&>(*LoadedElements()[2]).Points),
            (std::vector<std::pair<double, double>>{{5, 6}}));

  // An empty multi-point and a null record make two records and no blocks, which produces the
  // count in the message.
  const fs::path Empty = TShapeBytes(8).Record(8, MultiPointBody({})).Record(0).Save(Dir.Path() / "none.shp");
  TArcInfoFileReader EmptyReader(*GeoSet, Empty);
  EXPECT_EQ(RaisedMessage<EDPSException>([&] { EmptyReader.Import(); }),
            Empty.string() + " has no shapes to import (2 records)");
  EXPECT_FALSE(fs::exists(Dir.Path() / "none.VEC"));
  // A failed import leaves nothing pending for CommitRegistrations.
  EXPECT_EQ(EmptyReader.PendingCount(), 0u);
}

// An import run lets go of the shapes once their files are written, before
// the new map opens them: the geometry is never held twice.
TEST_F(ArcInfoImport, AnImportRunLetsGoOfItsShapesBeforeTheMapOpens) {
  // RunImport needs the drivers registered so that ImportDriverOf can pick one for the file.
  RegisterImportDrivers();
  const fs::path Points = TShapeBytes(8).Record(8, MultiPointBody({{1, 2}, {3, 4}})).Save(Dir.Path() / "masts.shp");
  const fs::path Out = Dir.Path() / "out";
  fs::create_directories(Out);
  const std::unique_ptr<TMapFileReader> Reader = RunImport(ImportDriverOf(Points), *GeoSet, Points, {}, Out);
  // After the run the reader holds no shapes, although its map still loads both points.
  EXPECT_TRUE(dynamic_cast<const TArcInfoFileReader&>(*Reader).Shapes().empty());
  // The return value is the number of maps added.
  EXPECT_EQ(Reader->CommitRegistrations(), 1u);
  EXPECT_EQ(LoadedElements().size(), 2u);
}

TEST_F(ArcInfoImport, ContentLongerThanItsShapeIsSkippedWithAStatus) {
  // The first record declares 4 more bytes than a point needs: 12 words instead of 10. The second
  // record has to be found after those bytes.
  const fs::path Source =
      TShapeBytes(1).Record(1, PointBody({1, 1}), 4).Record(1, PointBody({2, 2})).Save(Dir.Path() / "odd.shp");
  TArcInfoFileReader Reader(*GeoSet, Source);
  std::vector<std::string> Statuses;
  // Collects the status texts in the order the reader sends them.
  Reader.OnStatus = [&](TMapFileReader&, const std::string& text) { Statuses.push_back(text); };
  ASSERT_TRUE(Reader.Import());
  EXPECT_EQ(Statuses, (std::vector<std::string>{"Process read Shape file",
                                                "Skipping 4 bad bytes (2 words) - content length is strange..."}));
  EXPECT_EQ(Reader.SkippedBytes(), 4);
  ASSERT_EQ(Reader.Shapes().size(), 2u);
  EXPECT_EQ(dynamic_cast<const TdgtPoint&>(*Reader.Shapes()[1]).Position.X, 2.0);
}

// Strips and fans give one closed triangle per step, rings stay as they
// are, a part of unknown type is left out with a warning.
TEST_F(ArcInfoImport, MultipatchPartsBecomeRingsOfARegion) {
  // Parts: 0 to 3 are a strip, 4 to 7 a fan, 8 to 11 a ring, and 12 to 13 are of type 9. Four
  // strip points give two triangles, and so do four fan points.
  const std::vector<TXY> Points{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {1, 1},
                                {0, 1}, {5, 5}, {6, 5}, {6, 6}, {5, 5}, {9, 9}, {8, 8}};
  const fs::path Source =
      TShapeBytes(31).Record(31, MultiPartBody({0, 4, 8, 12}, Points, {0, 1, 2, 9})).Save(Dir.Path() / "patch.shp");
  TArcInfoFileReader Reader(*GeoSet, Source);
  ASSERT_TRUE(Reader.Import());
  ASSERT_EQ(Reader.Shapes().size(), 1u);
  const auto& Region = dynamic_cast<const TdgtRegion&>(*Reader.Shapes()[0]);
  EXPECT_EQ(PartSizes(Region), (std::vector<size_t>{4, 4, 4, 4, 4}));
  using TRing = std::vector<std::pair<double, double>>;
  // The strip's second triangle is points 1, 2, 3, closed with point 1.
  EXPECT_EQ(XYs(Region.Parts[1]->Points), (TRing{{1, 0}, {0, 1}, {1, 1}, {1, 0}}));  // second of the strip
  // The fan keeps point 0 as its hub, so its second triangle is points 0, 2, 3.
  EXPECT_EQ(XYs(Region.Parts[3]->Points), (TRing{{0, 0}, {1, 1}, {0, 1}, {0, 0}}));  // second of the fan
  EXPECT_EQ(XYs(Region.Parts[4]->Points), (TRing{{5, 5}, {6, 5}, {6, 6}, {5, 5}}));
  // The type-9 part adds no ring; only the warning shows it.
  ASSERT_EQ(Reader.Warnings().size(), 1u);
  EXPECT_NE(Reader.Warnings()[0].find("unknown type 9"), std::string::npos);
}

TEST_F(ArcInfoImport, AMissingFileRaisesAndAddsNothing) {
  TArcInfoFileReader Reader(*GeoSet, Dir.Path() / "missing.shp");
  // The test checks only that something is thrown, not its message.
  EXPECT_ANY_THROW(Reader.Import());
  EXPECT_EQ(Reader.PendingCount(), 0u);
}

// A polygon layer written by ogr2ogr: the map's elements hold, block by
// block, the vertices that OGR itself reads from the file.
TEST_F(ArcInfoImport, ShapefileWrittenByOgrMatchesOgrsVertices) {
  // Feature 1 is a polygon with a hole. Feature 2 is a multipolygon of two triangles.
  const fs::path Csv =
      Dir.WriteFile("areas.csv",
                    "WKT,id\n"
                    "\"POLYGON((0 0,0 10,10 10,10 0,0 0),(2 2,4 2,4 4,2 4,2 2))\",1\n"
                    "\"MULTIPOLYGON(((20 20,20 25,25 25,20 20)),((30 30,30 31.5,31.25 30,30 30)))\",2\n");
  const fs::path Shp = Dir.Path() / "areas.shp";
  // -nlt forces a multipolygon layer, and the open option reads the geometry from the WKT column.
  const TToolRun Write = RunExternalTool({"ogr2ogr", "-f", "ESRI Shapefile", Shp.string(), Csv.string(), "-nlt",
                                          "MULTIPOLYGON", "-oo", "GEOM_POSSIBLE_NAMES=WKT"});
  ASSERT_EQ(Write.ExitCode, 0) << Write.Output;
  const fs::path Back = Dir.Path() / "back.csv";
  // The shapefile is read back to CSV, so the vertices come in the order OGR reads from it, not as
  // given in areas.csv.
  const TToolRun Read =
      RunExternalTool({"ogr2ogr", "-f", "CSV", Back.string(), Shp.string(), "-lco", "GEOMETRY=AS_WKT"});
  ASSERT_EQ(Read.ExitCode, 0) << Read.Output;

  // OGR's vertices per feature, parts in order.
  std::vector<std::vector<std::pair<double, double>>> OgrVertices;
  // Matches one "x y" pair of numbers in the WKT.
  const std::regex Pair(R"((-?[0-9.]+) (-?[0-9.]+))");
  for (const std::string& Line : FileLines(Back)) {
    // Only feature lines start with a quote, so the header row is skipped.
    if (Line.rfind("\"", 0) != 0) continue;
    // The WKT runs up to the closing quote. The id column after it is dropped.
    const std::string Wkt = Line.substr(0, Line.find('"', 1));
    auto& Vertices = OgrVertices.emplace_back();
    for (std::sregex_iterator It(Wkt.begin(), Wkt.end(), Pair), End; It != End; ++It)
      Vertices.emplace_back(std::stod((*It)[1]), std::stod((*It)[2]));
  }
  ASSERT_EQ(OgrVertices.size(), 2u);

  TArcInfoFileReader Reader(*GeoSet, Shp);
  ASSERT_TRUE(Reader.Import());
  // Feature 1's two rings take block numbers 0 and 1, so feature 2 is block 2. Each header counts
  // the vertices of all rings of its feature.
  EXPECT_EQ(BlockHeaders(Dir.Path() / "areas.VEC"),
            (std::vector<std::pair<int, int>>{{0, static_cast<int>(OgrVertices[0].size())},
                                              {2, static_cast<int>(OgrVertices[1].size())}}));
  Reader.CommitRegistrations();
  const TElementList& Loaded = LoadedElements();
  ASSERT_EQ(Loaded.size(), 2u);
  for (size_t I = 0; I < 2; ++I)
    EXPECT_EQ(XYs(dynamic_cast<const TdgtPolyLine&>(*Loaded[I]).Points), OgrVertices[I]) << "feature " << I;
}

// A ".prj" the library cannot map names why, and the shapes stay where the
// file has them, in a plane rather than in a system they are not in.
TEST_F(ArcInfoImport, AProjectionFileThatCannotBeMappedLeavesTheShapesInAPlane) {
  // One point record. The .prj beside the file names a projection the library cannot map.
  const fs::path Shp = TShapeBytes(1).Record(1, PointBody({1500, 2500})).Save(Dir.Path() / "wells.shp");
  Dir.WriteFile("wells.PRJ",
                "PROJCS[\"Krovak\",GEOGCS[\"S-JTSK\",DATUM[\"S_JTSK\",SPHEROID[\"Bessel_1841\","
                "6377397.155,299.1528128]],PRIMEM[\"Greenwich\",0],UNIT[\"Degree\",0.0174532925199433]],"
                "PROJECTION[\"Krovak\"],UNIT[\"Meter\",1]]");
  TArcInfoFileReader Reader(*GeoSet, Shp);
  ASSERT_TRUE(Reader.Import());
  // Both the coordinate parameters and the reader's kind fall back to ctNonEarth.
  EXPECT_EQ(Reader.CoordParams.CoordType, ctNonEarth);
  EXPECT_EQ(Reader.CoordKind, ctNonEarth);
  ASSERT_EQ(Reader.Warnings().size(), 1u);
  // The warning names the .prj file and says the shapes stay without a coordinate system.
  EXPECT_NE(Reader.Warnings()[0].find("wells.PRJ"), std::string::npos) << Reader.Warnings()[0];
  EXPECT_NE(Reader.Warnings()[0].find("without a coordinate system"), std::string::npos) << Reader.Warnings()[0];
  const TPoint3D At = dynamic_cast<const TdgtPoint&>(*Reader.Shapes().at(0)).Position;
  // The coordinates are kept exactly as the file has them, untransformed.
  EXPECT_EQ(At.X, 1500);
  EXPECT_EQ(At.Y, 2500);
}
