#include <gtest/gtest.h>

#include <string>

#include "core/ByteStream.h"
#include "core/Stream.h"
#include "document/GeoSetMessages.h"
#include "io/DigitalMapElements.h"
#include "maps/GeoMapFiles.h"
#include "maps/MapTestSupport.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace DigitalMapElements;

namespace {

class MapElements : public ::testing::Test {
protected:
  void SetUp() override {
    Root.BaseFolder = Dir.Path() / "doc";
    Manager = NewItem<TdgtMapManager>(&Root);
  }
  // A vector file set of one line "road" in the "in" folder, with an index.
  TdgtVectorMap& LoadRoads() {
    auto line = std::make_unique<TdgtLine>();
    line->Name = "road";
    line->StartPoint = {0, 0, 0};
    line->EndPoint = {10, 5, 0};
    line->Pen.Color = 255;
    TElementList elements;
    elements.push_back(std::move(line));
    TMapCoordBlock block;
    fs::create_directories(Dir.Path() / "in");
    SaveVectorMap(TVectorFileSetPaths::Beside(Dir.Path() / "in" / "roads.VEC"), elements, TVectorMapKind::Vector,
                  block);
    WriteText(Dir.Path() / "in" / "index.txt", "roads.VEC 0 10 0 5 Roads\n");
    TdgtMaps& group = *Manager->GroupOfKind(7);
    EXPECT_EQ(group.LoadIndexFile(Dir.Path() / "in" / "index.txt", {}, true, false), 1);
    return dynamic_cast<TdgtVectorMap&>(group.Map(0));
  }

  TTempDir Dir;
  TMapTestRoot Root{nullptr};
  std::unique_ptr<TdgtMapManager> Manager;
};

TEST_F(MapElements, OpeningAVectorMapLoadsItsElements) {
  TdgtVectorMap& map = LoadRoads();
  EXPECT_EQ(map.Elements(), nullptr);
  map.Open();
  ASSERT_NE(map.Elements(), nullptr);
  ASSERT_EQ(map.Elements()->Count(), 1u);
  const std::unique_ptr<TdgtObject> element = map.Elements()->Element(0);
  const auto* line = dynamic_cast<const TdgtLine*>(element.get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Pen.Color, 255u);
  EXPECT_EQ(map.Elements()->Extent().Right, 10);
  map.Close();
  EXPECT_EQ(map.Elements(), nullptr);
}

TEST_F(MapElements, AnOpenMapCommitsWhatItHolds) {
  TdgtVectorMap& map = LoadRoads();
  map.Open();
  map.SetExtent({-1, 6, 11, -1});
  map.Elements()->Append(std::make_unique<TdgtLine>());
  Manager->Commit();
  map.Close();
  const fs::path folder = Dir.Path() / "doc" / "gis" / "vector";
  // The file set in the group folder is the one the map held, with its
  // coordinate block.
  const TVectorMapLoad load = LoadVectorMap(TVectorFileSetPaths::Beside(folder / "roads.VEC"), TVectorMapKind::Vector);
  EXPECT_EQ(load.Contents.Elements.size(), 2u);
  ASSERT_TRUE(load.CoordBlock.has_value());
  EXPECT_EQ(*load.CoordBlock, map.CoordBlock());
  EXPECT_EQ(map.AttributePath(), folder / "roads.VAF");
}

// A text map reads its labels (with their fonts from the attribute file)
// when opened, and an open one commits the labels it holds.
TEST_F(MapElements, ATextMapLoadsAndCommitsItsLabels) {
  const auto label = [](const char* text, double x, double y) {
    auto element = std::make_unique<TdgtText>();
    element->Text = text;
    element->Position = {x, y, 0};
    element->Font.Name = "Arial";
    element->Font.Size = 9;
    element->HasStyle = true;
    return element;
  };
  TElementList labels;
  labels.push_back(label("Old \"Mill\"\r\nRoad", 3, 4));
  fs::create_directories(Dir.Path() / "in");
  SaveVectorMap(TVectorFileSetPaths::Beside(Dir.Path() / "in" / "names.LBL"), labels, TVectorMapKind::Text,
                TMapCoordBlock{});
  WriteText(Dir.Path() / "in" / "index.txt", "names.LBL 0 10 0 10 Names\n");
  TdgtMaps& group = *Manager->GroupOfKind(6);
  ASSERT_EQ(group.LoadIndexFile(Dir.Path() / "in" / "index.txt", {}, true, false), 1);
  auto& map = dynamic_cast<TdgtTexterMap&>(group.Map(0));
  map.Open();
  ASSERT_NE(map.Elements(), nullptr);
  const auto& elements = map.Elements()->Elements();
  ASSERT_EQ(elements.size(), 1u);
  const auto& read = dynamic_cast<const TdgtText&>(*elements[0]);
  EXPECT_EQ(read.Text, "Old \"Mill\"\r\nRoad");
  EXPECT_EQ(read.Position.Y, 4);
  EXPECT_EQ(read.Font.Name, "Arial");

  map.Elements()->Append(label("Bridge", 7, 8));
  map.SetExtent({0, 10, 10, 0});
  Manager->Commit();
  map.Close();
  const fs::path folder = Dir.Path() / "doc" / "gis" / "text";
  const TVectorMapLoad load = LoadVectorMap(TVectorFileSetPaths::Beside(folder / "names.LBL"), TVectorMapKind::Text);
  EXPECT_TRUE(load.Warnings.Empty());
  ASSERT_EQ(load.Contents.Elements.size(), 2u);
  const auto& bridge = dynamic_cast<const TdgtText&>(*load.Contents.Elements[1]);
  EXPECT_EQ(bridge.Text, "Bridge");
  EXPECT_EQ(bridge.Position.X, 7);
  EXPECT_EQ(bridge.Font.Size, 9);
  ASSERT_TRUE(load.CoordBlock.has_value());
  EXPECT_EQ(*load.CoordBlock, map.CoordBlock());
}

TEST_F(MapElements, TheGeoSetFindsAndRemovesItsMaps) {
  TdgtVectorMap& map = LoadRoads();
  const TGeoSetMapCatalog& catalog = *Manager;
  EXPECT_TRUE(catalog.HoldsMap(map));
  auto stranger = CreateMap(nullptr, nullptr, 7);
  EXPECT_FALSE(catalog.HoldsMap(*stranger));
  const fs::path folder = Dir.Path() / "doc" / "gis" / "vector";
  EXPECT_EQ(Manager->FindMapByFile(folder / "ROADS.lbl"), &map);
  EXPECT_EQ(Manager->FindMapByFile(folder / "rails.VEC"), nullptr);
  Manager->RemoveMap(map);
  EXPECT_TRUE(map.IsDeleted());
  EXPECT_FALSE(catalog.HoldsMap(map));
  EXPECT_EQ(Manager->FindMapByFile(folder / "roads.VEC"), nullptr);
}

TEST_F(MapElements, DeletingFromTheMenuTellsTheMapControlsFirst) {
  TdgtVectorMap& map = LoadRoads();
  map.DoDelete();
  ASSERT_EQ(Root.Messages.size(), 1u);
  EXPECT_EQ(Root.Messages[0].Message, gmItemRemoved);
  EXPECT_EQ(Root.Messages[0].Item, &map);
  EXPECT_TRUE(map.IsDeleted());
  TdgtMaps& group = *Manager->GroupOfKind(7);
  group.AddMap(*CreateMap(nullptr, nullptr, 7));
  group.DoDelete();
  ASSERT_EQ(Root.Messages.size(), 2u);
  EXPECT_EQ(Root.Messages[1].Item, &group);
  EXPECT_TRUE(group.Map(1).IsDeleted());
}

}  // namespace
