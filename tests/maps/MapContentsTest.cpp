#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "maps/GeoMapFiles.h"
#include "maps/MapTestSupport.h"
#include "projection/CoordSysLibrary.h"
#include "projection/Projection.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(std::initializer_list<int> values) { return std::string(values.begin(), values.end()); }

class MapContents : public ::testing::Test {
protected:
  // A height group in the folder of a document below Dir.
  void SetUp() override {
    Root.BaseFolder = Dir.Path() / "doc";
    Manager = NewItem<TdgtMapManager>(&Root);
  }
  TdgtMaps& Group(int32_t kind) { return *Manager->GroupOfKind(kind); }

  TTempDir Dir;
  TMapTestRoot Root{nullptr};
  std::unique_ptr<TdgtMapManager> Manager;
};

TEST_F(MapContents, OpeningAGridMapLoadsItsGridForEveryCopy) {
  WriteText(Dir.Path() / "in" / "g.HTS",
            Bytes({0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}));
  WriteText(Dir.Path() / "in" / "index.txt", "g.HTS 0 75 0 50 25\n");
  TdgtMaps& group = Group(1);
  ASSERT_EQ(group.LoadIndexFile(Dir.Path() / "in" / "index.txt", {}, true, false), 1);
  auto& map = dynamic_cast<TdgtHeightMap&>(group.Map(0));
  TdgtHeightMap layerCopy(nullptr);
  layerCopy.Assign(&map);
  EXPECT_EQ(map.Grid(), nullptr);
  map.Open();
  ASSERT_NE(layerCopy.Grid(), nullptr);
  EXPECT_EQ(layerCopy.Grid()->Value(0, 0), 1);
  EXPECT_EQ(layerCopy.Grid()->Value(0, 1), -1);
  EXPECT_EQ(layerCopy.Grid()->Value(2, 1), 256);
  EXPECT_EQ(layerCopy.Grid()->ValueAt(map.Geometry(), 0.001, 49.999), 1);
  map.Close();
  EXPECT_EQ(layerCopy.Grid(), nullptr);
}

TEST_F(MapContents, MissingFileRaisesOnlyForACommittedMap) {
  WriteSparse(Dir.Path() / "in" / "g.HTS", 0);
  WriteText(Dir.Path() / "in" / "index.txt", "g.HTS 0 100 0 100 10\n");
  TdgtMaps& group = Group(1);
  group.LoadIndexFile(Dir.Path() / "in" / "index.txt", {}, true, false);
  TdgtMap& map = group.Map(0);
  fs::remove(Dir.Path() / "in" / "g.HTS");
  map.Open();  // new: opens without contents
  EXPECT_TRUE(map.IsOpen());
  EXPECT_EQ(map.Contents(), nullptr);
  map.Close();

  WriteSparse(Dir.Path() / "in" / "g.HTS", 200);
  Manager->Commit();
  fs::remove(group.Folder() / "g.HTS");
  const std::string file = (group.Folder() / "g.HTS").string();
  EXPECT_EQ(RaisedMessage<EDPSFileNotExists>([&] { map.Open(); }), "The height file \n\r'" + file + "' is not exists.");
  EXPECT_FALSE(map.IsOpen());
}

// A header promising 4 points, three points and a line that is no point:
// a polygon of three points, and that line heads the next outline.
TEST_F(MapContents, ABuildingVectorMapOpensAsPolygonsWithTheirHeights) {
  WriteText(Dir.Path() / "in" / "b.BVC", "house 4\n0 0\n10 0\n10 10\nshed 2\n-5 20\n-4.5 21\n");
  WriteText(Dir.Path() / "in" / "b.TXT", "house 12.5\nshed 3.5\n");
  WriteText(Dir.Path() / "in" / "index.txt", "b.BVC b.TXT 100 200 100 200 x\n");
  TdgtMaps& group = Group(4);
  ASSERT_EQ(group.LoadIndexFile(Dir.Path() / "in" / "index.txt", {}, true, false), 1);
  auto& map = dynamic_cast<TdgtBuildvecMap&>(group.Map(0));
  Manager->Commit();
  ASSERT_TRUE(map.IsClean());
  EXPECT_TRUE(fs::exists(group.Folder() / "b.TXT"));
  map.Open();
  ASSERT_NE(map.Elements(), nullptr);
  const auto& elements = map.Elements()->Elements();
  ASSERT_EQ(elements.size(), 2u);
  const struct {
    std::vector<std::pair<double, double>> Points;
    int32_t Height;
  } expected[] = {{{{0, 0}, {10, 0}, {10, 10}}, 12}, {{{-5, 20}, {-4.5, 21}}, 4}};  // halves to even
  for (size_t i = 0; i < elements.size(); ++i) {
    const auto* polygon = dynamic_cast<const DigitalMapElements::TdgtPolygon*>(elements[i].get());
    ASSERT_NE(polygon, nullptr) << i;
    std::vector<std::pair<double, double>> points;
    for (const TPoint3D& p : polygon->Points) points.emplace_back(p.X, p.Y);
    EXPECT_EQ(points, expected[i].Points) << i;
    EXPECT_EQ(BuildingHeight(*polygon), expected[i].Height) << i;
    EXPECT_EQ(polygon->ID, static_cast<int32_t>(i + 1));
  }
  // The extent becomes that of the points; it is no change of the map.
  for (const TRect2D& extent : {map.Extent(), map.Elements()->Extent()}) {
    EXPECT_EQ(extent.Left, -5);
    EXPECT_EQ(extent.Right, 10);
    EXPECT_EQ(extent.Bottom, 0);
    EXPECT_EQ(extent.Top, 21);
  }
  EXPECT_TRUE(map.IsClean());
  // Closing frees the polygons and keeps the extent.
  map.Close();
  EXPECT_EQ(map.Elements(), nullptr);
  EXPECT_EQ(map.Extent().Left, -5);
  EXPECT_EQ(map.Extent().Top, 21);
  // An outline file without points leaves the extent as it stands.
  WriteText(group.Folder() / "b.BVC", "only a header 3\n");
  map.Open();
  ASSERT_NE(map.Elements(), nullptr);
  EXPECT_TRUE(map.Elements()->Elements().empty());
  EXPECT_EQ(map.Extent().Right, 10);
  EXPECT_EQ(map.Extent().Bottom, 0);
}

TEST(BuildingPolygon, HeightIsTheIntegerHeightField) {
  DigitalMapElements::TdgtPolygon polygon;
  EXPECT_EQ(BuildingHeight(polygon), 0);
  polygon.Fields.Groups.push_back({DigitalMapElements::TFieldEntry::Text("Name", "tower"),
                                   DigitalMapElements::TFieldEntry::Float(BuildingHeightField, 30)});
  EXPECT_EQ(BuildingHeight(polygon), 0);
  polygon.Fields.Groups[0].push_back(DigitalMapElements::TFieldEntry::Integer(BuildingHeightField, -7));
  EXPECT_EQ(BuildingHeight(polygon), -7);
}

class RasterMap : public ::testing::Test {
protected:
  // A 200 x 100 picture and a new raster map of it.
  void SetUp() override {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString((Dir.Path() / "scan.bmp").string()), "BMP"));
    Map = NewItem<TdgtRasterMap>(nullptr);
    Map->SetSourcePath(Dir.Path() / "scan.bmp");
    Map->SetExtent({0, 100, 200, 0});
  }

  TTempDir Dir;
  std::unique_ptr<TdgtRasterMap> Map;
};

TEST_F(RasterMap, ControlPointsPlaceThePicture) {
  // (0, 0) -> (1000, 2000) and (99, 49) -> (1100, 1950): spans of 100 and 50
  // pixels for 100 and 50 units.
  Map->SetControlPoints({{0, 0, 1000, 2000}, {99, 49, 1100, 1950}});
  Map->RefreshImageInfo(nullptr);
  EXPECT_EQ(Map->ImageWidth(), 200);
  EXPECT_EQ(Map->ImageHeight(), 100);
  EXPECT_DOUBLE_EQ(Map->PixelSizeX(), 1);
  EXPECT_DOUBLE_EQ(Map->PixelSizeY(), 1);
  EXPECT_EQ(Map->Extent().Left, 1000);
  EXPECT_EQ(Map->Extent().Top, 2000);
  EXPECT_EQ(Map->Extent().Right, 1200);
  EXPECT_EQ(Map->Extent().Bottom, 1900);
}

TEST_F(RasterMap, PointsWithoutSpreadLeaveThePlacement) {
  const std::vector<std::vector<TControlPointRec>> cases = {
      {{10, 20, 1000, 2000}},                         // one point
      {{0, 5, 1000, 2000}, {99, 5, 1100, 1950}},      // one row
      {{0, 0, 10.5, 50.25}, {99, 49, 11.5, 50.125}},  // geographic, without a projection
  };
  for (const auto& points : cases) {
    Map->SetControlPoints(points);
    Map->RefreshImageInfo(nullptr);
    EXPECT_EQ(Map->PixelSizeX(), 0);
    EXPECT_EQ(Map->Extent().Left, 0);
    EXPECT_EQ(Map->Extent().Top, 100);
  }
  // With a projection the geographic points are converted first.
  TCoordSys system;
  FillDefaultCoordParam(system.Params);
  TProjection projection;
  projection.SetCoordSys(system);
  Map->RefreshImageInfo(&projection);
  EXPECT_GT(Map->PixelSizeX(), 100);
  EXPECT_GT(Map->Extent().Left, 100000);
}

TEST_F(RasterMap, OpeningLoadsThePicture) {
  Map->Open();
  ASSERT_NE(Map->Image(), nullptr);
  EXPECT_EQ(Map->Image()->size(), QSize(200, 100));
  Map->Close();
  EXPECT_EQ(Map->Image(), nullptr);
}

}  // namespace
