#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/GeoSetManager.h"
#include "maps/GeoMapFiles.h"
#include "maps/MapTestSupport.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The map manager inside a geo set: its files follow the document through
// saving, deleting and saving in another folder.
class MapGeoSet : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterGeoSetKinds();
    for (const char* name : {"a.HTS", "b.HTS"}) WriteText(Dir.Path() / "area" / "heights" / name, name);
    WriteText(Dir.Path() / "area" / "heights" / "index.txt", "a.HTS 0 100 0 50 10\nb.HTS 100 200 0 50 10\n");
    GeoSet = NewItem<TdgtGeoSet>(nullptr);
  }
  TdgtMapManager& Maps(TdgtGeoSet& geoSet) const { return dynamic_cast<TdgtMapManager&>(*geoSet.ManagerByCode(0)); }
  fs::path Heights(const std::string& document) const { return Dir.Path() / document / "gis" / "height"; }

  TTempDir Dir;
  std::unique_ptr<TdgtGeoSet> GeoSet;
};

TEST_F(MapGeoSet, SavedMapsLoadFromTheDocumentFolder) {
  Maps(*GeoSet).LoadMapFolder((Dir.Path() / "area").string() + "/");
  ASSERT_TRUE(GeoSet->SaveToFile(Dir.Path() / "doc" / "area.gsf"));
  EXPECT_EQ(ReadText(Heights("doc") / "a.HTS"), "a.HTS");
  EXPECT_TRUE(fs::exists(Heights("doc") / "index.txt"));

  auto opened = NewItem<TdgtGeoSet>(nullptr);
  ASSERT_TRUE(opened->LoadFromFile(Dir.Path() / "doc" / "area.gsf"));
  const TdgtMaps& heights = *Maps(*opened).GroupOfKind(1);
  ASSERT_EQ(heights.Count(), 2);
  EXPECT_EQ(heights.Map(1).FileToOpen(), Heights("doc") / "b.HTS");
  EXPECT_EQ(heights.Map(1).Extent().Left, 100);
  EXPECT_TRUE(opened->ContainsMap(heights.Map(0)));
}

TEST_F(MapGeoSet, ADeletedMapsFileGoesOnceTheNewDocumentIsSaved) {
  Maps(*GeoSet).LoadMapFolder((Dir.Path() / "area").string() + "/");
  ASSERT_TRUE(GeoSet->SaveToFile(Dir.Path() / "doc" / "area.gsf"));
  TdgtMaps& heights = *Maps(*GeoSet).GroupOfKind(1);
  heights.Map(heights.FindFileName("b.HTS")).Delete();
  ASSERT_TRUE(GeoSet->SaveToFile(Dir.Path() / "doc" / "area.gsf"));
  EXPECT_FALSE(fs::exists(Heights("doc") / "b.HTS"));
  EXPECT_TRUE(fs::exists(Heights("doc") / ".trash" / "b.HTS"));

  auto opened = NewItem<TdgtGeoSet>(nullptr);
  ASSERT_TRUE(opened->LoadFromFile(Dir.Path() / "doc" / "area.gsf"));
  EXPECT_EQ(Maps(*opened).GroupOfKind(1)->Count(), 1);

  // The trash keeps the files of the last save that dropped any, no more.
  heights.Map(heights.FindFileName("a.HTS")).Delete();
  ASSERT_TRUE(GeoSet->SaveToFile(Dir.Path() / "doc" / "area.gsf"));
  EXPECT_TRUE(fs::exists(Heights("doc") / ".trash" / "a.HTS"));
  EXPECT_FALSE(fs::exists(Heights("doc") / ".trash" / "b.HTS"));
}

TEST_F(MapGeoSet, SavingInAnotherFolderTakesTheFilesAlong) {
  Maps(*GeoSet).LoadMapFolder((Dir.Path() / "area").string() + "/");
  ASSERT_TRUE(GeoSet->SaveToFile(Dir.Path() / "doc" / "area.gsf"));
  TdgtMaps& heights = *Maps(*GeoSet).GroupOfKind(1);
  heights.Map(heights.FindFileName("a.HTS")).Delete();
  ASSERT_TRUE(GeoSet->SaveToFile(Dir.Path() / "copy" / "area.gsf"));
  EXPECT_EQ(ReadText(Heights("copy") / "b.HTS"), "b.HTS");
  EXPECT_FALSE(fs::exists(Heights("copy") / "a.HTS"));
  // The copy reopens with its map, read from its own folder.
  auto copy = NewItem<TdgtGeoSet>(nullptr);
  ASSERT_TRUE(copy->LoadFromFile(Dir.Path() / "copy" / "area.gsf"));
  const TdgtMaps& copied = *Maps(*copy).GroupOfKind(1);
  ASSERT_EQ(copied.Count(), 1);
  EXPECT_EQ(copied.Map(0).FileToOpen(), Heights("copy") / "b.HTS");
  // The first document keeps every file it names.
  EXPECT_TRUE(fs::exists(Heights("doc") / "a.HTS"));
  auto first = NewItem<TdgtGeoSet>(nullptr);
  ASSERT_TRUE(first->LoadFromFile(Dir.Path() / "doc" / "area.gsf"));
  EXPECT_EQ(Maps(*first).GroupOfKind(1)->Count(), 2);
}

// A save that updates maps on a disk that fills up: it fails, and the old
// document opens with every map as it was, with nothing of the failed save
// left beside it.
TEST_F(MapGeoSet, ASaveOnAFullDiskLeavesTheOldDocumentAsItWas) {
  TSmallDisk disk(256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  const fs::path document = disk.Path() / "doc" / "area.gsf";
  Maps(*GeoSet).LoadMapFolder((Dir.Path() / "area").string() + "/");
  ASSERT_TRUE(GeoSet->SaveToFile(document));
  const std::string record = ReadText(document);

  // New contents for both maps, together larger than the disk.
  const std::string big(150 * 1024, 'x');
  for (const char* name : {"a.HTS", "b.HTS"}) WriteText(Dir.Path() / "new" / name, big);
  WriteText(Dir.Path() / "new" / "index.txt", "a.HTS 0 100 0 50 10\nb.HTS 100 200 0 50 10\n");
  TdgtMaps& heights = *Maps(*GeoSet).GroupOfKind(1);
  ASSERT_EQ(heights.LoadIndexFile(Dir.Path() / "new" / "index.txt", {}, true, true), 2);
  EXPECT_ANY_THROW(GeoSet->SaveToFile(document));
  EXPECT_TRUE(GeoSet->NeedsSave());

  EXPECT_EQ(ReadText(document), record);
  const fs::path folder = disk.Path() / "doc" / "gis" / "height";
  EXPECT_EQ(ReadText(folder / "a.HTS"), "a.HTS");
  EXPECT_EQ(ReadText(folder / "b.HTS"), "b.HTS");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(disk.Path() / "doc"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Data", "area.gsf", "gis"}));
  auto opened = NewItem<TdgtGeoSet>(nullptr);
  ASSERT_TRUE(opened->LoadFromFile(document));
  EXPECT_EQ(Maps(*opened).GroupOfKind(1)->Count(), 2);

  // With room again the same document saves, the maps still pending.
  WriteText(Dir.Path() / "new" / "a.HTS", "new a");
  WriteText(Dir.Path() / "new" / "b.HTS", "new b");
  ASSERT_TRUE(GeoSet->SaveToFile(document));
  EXPECT_EQ(ReadText(folder / "a.HTS"), "new a");
  EXPECT_EQ(ReadText(folder / "b.HTS"), "new b");
}

}  // namespace
