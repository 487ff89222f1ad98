#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/AppLog.h"
#include "document/GeoSetManager.h"
#include "document/TerrainAndViewKinds.h"
#include "document/zirORIDataBase.h"
#include "maps/GeoMapFiles.h"
#include "maps/MapManager.h"
#include "samplegen/SampleArea.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
namespace dme = DigitalMapElements;
using namespace SampleArea;

namespace {

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files below `folder`, by relative path, with their bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = FileBytes(entry.path());
  return files;
}

bool InsideArea(double x, double y) { return x >= Left && x <= Right && y >= Bottom && y <= Top; }

// The sample written into a temporary folder and loaded into a geo set's map
// manager through the prefix it answers.
class SampleAreaTest : public ::testing::Test {
protected:
  void SetUp() override {
    static const bool registered = [] {
      RegisterMapKinds();
      RegisterBuiltInCategoriesAndTerrains();
      RegisterTerrainAndViewKinds();
      return true;
    }();
    (void)registered;
    AppLog().FileName = (Dir.Path() / "debug.log").string();
    Prefix = WriteSampleArea(Dir.Path() / "area", "demo_");
    GeoSet = NewItem<TdgtGeoSet>(nullptr);
    Maps = dynamic_cast<TdgtMapManager*>(GeoSet->ManagerByCode(0));
    ASSERT_NE(Maps, nullptr);
    ASSERT_EQ(Maps->LoadMapFolder(Prefix), 7);
  }

  // The only map of a kind, opened.
  template <class T>
  T& Open(int32_t kind) {
    TdgtMaps& group = *Maps->GroupOfKind(kind);
    EXPECT_EQ(group.Count(), 1) << group.GetCaption();
    auto& map = dynamic_cast<T&>(group.Map(0));
    map.Open();
    return map;
  }

  TTempDir Dir;
  std::string Prefix;
  std::unique_ptr<TdgtGeoSet> GeoSet;
  TdgtMapManager* Maps = nullptr;
};

TEST_F(SampleAreaTest, EveryKindFolderLoadsOneUtmMapAndTheSetIsSmallAndRepeatable) {
  EXPECT_EQ(Prefix, (Dir.Path() / "area" / "demo_").string());
  EXPECT_EQ(Maps->GroupOfKind(0)->Count(), 0);
  for (int32_t kind = 1; kind <= 7; ++kind) {
    const TdgtMaps& group = *Maps->GroupOfKind(kind);
    ASSERT_EQ(group.Count(), 1) << group.GetCaption();
    EXPECT_EQ(group.Map(0).CoordBlock().Params.CoordType, ctUTM) << group.GetCaption();
  }
  const auto written = FolderBytes(Dir.Path() / "area");
  size_t bytes = 0;
  for (const auto& [name, contents] : written) bytes += contents.size();
  EXPECT_LT(bytes, size_t{10} << 20);
  // A second run elsewhere writes the same files byte for byte.
  WriteSampleArea(Dir.Path() / "again", "demo_");
  EXPECT_TRUE(FolderBytes(Dir.Path() / "again") == written);
}

// The clutter grid lies on the height grid's cells, so water is exactly
// where the height is 0; every class of the folder's class list occurs, and
// the town centre is left unclassified.
TEST_F(SampleAreaTest, HeightAndClutterGridsAgreeCellByCell) {
  auto& heights = Open<TdgtHeightMap>(1);
  auto& clutter = Open<TdgtClutterMap>(2);
  ASSERT_NE(heights.Grid(), nullptr);
  ASSERT_NE(clutter.Grid(), nullptr);
  EXPECT_EQ(heights.CellSize(), 20);
  EXPECT_EQ(heights.Grid()->ColumnCount(), 200);
  EXPECT_EQ(heights.Grid()->RowCount(), 150);
  ASSERT_TRUE(heights.Grid()->Complete());
  ASSERT_TRUE(clutter.Grid()->Complete());
  ASSERT_EQ(clutter.Grid()->ColumnCount(), 200);
  ASSERT_EQ(clutter.Grid()->RowCount(), 150);

  std::set<int32_t> classes;
  int32_t highest = 0, lowest = 1000;
  for (int32_t row = 0; row < 150; ++row)
    for (int32_t column = 0; column < 200; ++column) {
      const int32_t height = heights.Grid()->Value(column, row);
      const int32_t code = clutter.Grid()->Value(column, row);
      EXPECT_EQ(height == 0, code == ccWater) << column << "," << row;
      highest = std::max(highest, height);
      lowest = std::min(lowest, height);
      if (code != 0) classes.insert(code);
      const double x = Left + (column + 0.5) * 20, y = Top - (row + 0.5) * 20;
      EXPECT_EQ(code == 0, x > TownLeft && x < TownRight && y > TownBottom && y < TownTop) << column << "," << row;
    }
  EXPECT_EQ(lowest, 0);
  EXPECT_GT(highest, 250);
  EXPECT_LE(highest, 400);

  std::set<int32_t> listed;
  std::istringstream menu(FileBytes(Dir.Path() / "area" / "demo_clutter" / "menu.txt"));
  for (std::string line; std::getline(menu, line);) listed.insert(std::stoi(line));
  EXPECT_EQ(classes, listed);
  EXPECT_EQ(listed, (std::set<int32_t>{1, 2, 3, 4, 5}));
}

// Known places: the river at the western edge, the bay in the south-east,
// the town centre and its suburban ring. The grids are stored top row first,
// so a flipped or shifted grid misses these.
TEST_F(SampleAreaTest, KnownPointsHoldTheirHeightAndClass) {
  auto& heights = Open<TdgtHeightMap>(1);
  auto& clutter = Open<TdgtClutterMap>(2);
  const struct {
    double X, Y;
    int32_t Class;
  } places[] = {
      {Left + 10, Bottom + 1200, ccWater},   {Right - 10, Bottom + 10, ccWater},
      {Left + 2000, Bottom + 1900, 0},  // the town centre: building data instead
      {Left + 1480, Bottom + 1900, ccUrban}, {Left + 2700, Bottom + 1900, ccSuburban},
  };
  for (const auto& place : places) {
    const int32_t height = heights.Grid()->ValueAt(heights.Geometry(), place.X, place.Y);
    EXPECT_EQ(clutter.Grid()->ValueAt(clutter.Geometry(), place.X, place.Y), place.Class) << place.X << "," << place.Y;
    if (place.Class == ccWater)
      EXPECT_EQ(height, 0) << place.X << "," << place.Y;
    else
      EXPECT_GT(height, 0) << place.X << "," << place.Y;
  }
  EXPECT_EQ(heights.Grid()->ValueAt(heights.Geometry(), Left - 1, Bottom + 1200), NoGridValue);
}

// Each outline's height is the building grid's value just inside its first
// (lower-left) corner; the town square and the streets stay 0.
TEST_F(SampleAreaTest, BuildingOutlinesStandOnTheBuildingGrid) {
  auto& grid = Open<TdgtBuildingMap>(3);
  auto& outlines = Open<TdgtBuildvecMap>(4);
  ASSERT_NE(grid.Grid(), nullptr);
  EXPECT_EQ(grid.CellSize(), 5);
  EXPECT_EQ(grid.Grid()->ColumnCount(), 200);
  EXPECT_EQ(grid.Grid()->RowCount(), 160);
  ASSERT_NE(outlines.Elements(), nullptr);
  const auto& elements = outlines.Elements()->Elements();
  EXPECT_EQ(elements.size(), 29u);
  std::set<int32_t> heights;
  for (const auto& element : elements) {
    const auto* polygon = dynamic_cast<const dme::TdgtPolygon*>(element.get());
    ASSERT_NE(polygon, nullptr);
    ASSERT_GE(polygon->Points.size(), 4u);
    for (const TPoint3D& p : polygon->Points) {
      EXPECT_TRUE(p.X > TownLeft && p.X < TownRight && p.Y > TownBottom && p.Y < TownTop) << p.X << "," << p.Y;
    }
    const int32_t height = BuildingHeight(*polygon);
    EXPECT_GE(height, 6);
    const TPoint3D& corner = polygon->Points[0];
    EXPECT_EQ(grid.Grid()->ValueAt(grid.Geometry(), corner.X + 2.5, corner.Y + 2.5), height) << polygon->ID;
    EXPECT_EQ(grid.Grid()->ValueAt(grid.Geometry(), corner.X - 2.5, corner.Y - 2.5), 0) << polygon->ID;
    heights.insert(height);
  }
  EXPECT_GT(heights.size(), 5u);
  EXPECT_EQ(grid.Grid()->ValueAt(grid.Geometry(), Left + 1900, Bottom + 1875), 0);  // the square
}

TEST_F(SampleAreaTest, RoadsOpenAsPolylinesAndPlaceNamesAsLabels) {
  auto& roads = Open<TdgtVectorMap>(7);
  ASSERT_NE(roads.Elements(), nullptr);
  const auto& lines = roads.Elements()->Elements();
  EXPECT_EQ(lines.size(), 15u);  // highway, bridge road, 7 + 6 streets
  const dme::TdgtPolyLine* highway = nullptr;
  for (const auto& element : lines) {
    const auto* line = dynamic_cast<const dme::TdgtPolyLine*>(element.get());
    ASSERT_NE(line, nullptr);
    EXPECT_GE(line->Points.size(), 2u);
    for (const TPoint3D& p : line->Points) EXPECT_TRUE(InsideArea(p.X, p.Y)) << line->Name;
    if (line->Name == "G205 Highway") highway = line;
  }
  ASSERT_NE(highway, nullptr);
  ASSERT_EQ(highway->Points.size(), 6u);
  EXPECT_EQ(highway->Points.front().X, Left);
  EXPECT_EQ(highway->Points.back().X, Right);
  EXPECT_GT(highway->Pen.Width, 1);

  auto& clutter = Open<TdgtClutterMap>(2);
  auto& names = Open<TdgtTexterMap>(6);
  ASSERT_NE(names.Elements(), nullptr);
  std::map<std::string, int32_t> classAt;
  for (const auto& element : names.Elements()->Elements()) {
    const auto* label = dynamic_cast<const dme::TdgtText*>(element.get());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(InsideArea(label->Position.X, label->Position.Y)) << label->Text;
    classAt[label->Text] = clutter.Grid()->ValueAt(clutter.Geometry(), label->Position.X, label->Position.Y);
  }
  EXPECT_EQ(classAt.size(), 6u);
  EXPECT_EQ(classAt["Lanshui"], 0);
  EXPECT_EQ(classAt["Dongwan Bay"], ccWater);
}

// The scanned sheet covers the western kilometre at 10 m a pixel: a
// kilometre grid line is dark, the river pale blue, the paper tinted.
TEST_F(SampleAreaTest, ScannedSheetCoversTheWesternKilometre) {
  auto& sheet = Open<TdgtRasterMap>(5);
  ASSERT_NE(sheet.Image(), nullptr);
  EXPECT_EQ(sheet.Image()->size(), QSize(100, 300));
  EXPECT_EQ(sheet.Extent().Left, Left);
  EXPECT_EQ(sheet.Extent().Right, SheetRight);
  EXPECT_EQ(sheet.Extent().Bottom, Bottom);
  EXPECT_EQ(sheet.Extent().Top, Top);
  const QColor grid = sheet.Image()->pixelColor(0, 37);
  EXPECT_LT(grid.red(), 100);
  const QColor river = sheet.Image()->pixelColor(1, 180);  // 1800 m below the top edge
  EXPECT_GT(river.blue(), river.red() + 20);
  const QColor paper = sheet.Image()->pixelColor(50, 20);
  EXPECT_GT(paper.red(), paper.blue() + 20);
}

}  // namespace
