#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "maps/GeoMapFiles.h"
#include "maps/MapTestSupport.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Two documents: the source holds a and b (committed), the target b and c
// (committed, b with another extent). Each map's extent Left tells where it
// came from: 1 for the source, 2 for the target.
class MapMerge : public ::testing::Test {
protected:
  void SetUp() override {
    SourceRoot.BaseFolder = Dir.Path() / "source";
    TargetRoot.BaseFolder = Dir.Path() / "target";
    Source = NewItem<TdgtMapManager>(&SourceRoot);
    Target = NewItem<TdgtMapManager>(&TargetRoot);
    Fill(*Source, "source", {"a.CLU", "b.CLU"}, 1);
    Fill(*Target, "target", {"b.CLU", "c.CLU"}, 2);
  }
  void Fill(TdgtMapManager& manager, const std::string& name, std::initializer_list<const char*> files, int left) {
    const fs::path folder = Dir.Path() / ("in-" + name);
    std::string index;
    for (const char* file : files) {
      WriteText(folder / file, name + " " + file);
      index += std::string(file) + " " + std::to_string(left) + " 100 0 100 10\n";
    }
    WriteText(folder / "index.txt", index);
    manager.GroupOfKind(2)->LoadIndexFile(folder / "index.txt", {}, true, false);
    manager.Commit();
  }

  struct TSeen {
    double Left;
    TItemState State;
    bool Pending;
    bool operator==(const TSeen&) const = default;
  };
  // The live maps of the target's clutter group by file name.
  std::map<std::string, TSeen> Seen() const {
    std::map<std::string, TSeen> seen;
    const TdgtMaps& group = *Target->GroupOfKind(2);
    for (int i = 0; i < group.Count(); ++i) {
      const TdgtMap& map = group.Map(i);
      if (!map.IsDeleted()) seen[map.FileName()] = {map.Extent().Left, map.GetState(), map.HasPendingSource()};
    }
    return seen;
  }

  TTempDir Dir;
  TMapTestRoot SourceRoot{nullptr};
  TMapTestRoot TargetRoot{nullptr};
  std::unique_ptr<TdgtMapManager> Source;
  std::unique_ptr<TdgtMapManager> Target;
};

TEST_F(MapMerge, EachModeAddsUpdatesOrRemoves) {
  const TSeen addedA{1, isNew, true}, addedB{1, isNew, true}, updatedB{1, isModified, true};
  const TSeen oldB{2, isClean, false}, oldC{2, isClean, false};
  const std::vector<std::pair<TMergeMode, std::map<std::string, TSeen>>> cases = {
      {mmReplace, {{"a.CLU", addedA}, {"b.CLU", addedB}}},
      {mmAddMissing, {{"a.CLU", addedA}, {"b.CLU", oldB}, {"c.CLU", oldC}}},
      {mmUpdateExisting, {{"b.CLU", updatedB}, {"c.CLU", oldC}}},
      {mmAddAndUpdate, {{"a.CLU", addedA}, {"b.CLU", updatedB}, {"c.CLU", oldC}}},
      {mmRemove, {{"c.CLU", oldC}}},
  };
  for (const auto& [mode, expected] : cases) {
    SCOPED_TRACE(mode);
    SetUp();
    Target->MergeFrom(Source.get(), mode);
    EXPECT_EQ(Seen(), expected);
  }
}

TEST_F(MapMerge, CommittedMergeBringsTheSourceFiles) {
  Target->MergeFrom(Source.get(), mmAddAndUpdate);
  const TdgtMaps& group = *Target->GroupOfKind(2);
  EXPECT_EQ(group.Map(group.FindFileName("b.CLU")).SourcePath(), Dir.Path() / "source" / "gis" / "clutter" / "b.CLU");
  Target->Commit();
  const fs::path folder = Dir.Path() / "target" / "gis" / "clutter";
  EXPECT_EQ(ReadText(folder / "a.CLU"), "source a.CLU");
  EXPECT_EQ(ReadText(folder / "b.CLU"), "source b.CLU");
  EXPECT_EQ(ReadText(folder / "c.CLU"), "target c.CLU");
}

TEST_F(MapMerge, ReplacingDropsTheReplacedFilesButKeepsThoseStillNamed) {
  Target->MergeFrom(Source.get(), mmReplace);
  Target->Commit();
  Target->RemoveDroppedFiles();
  const fs::path folder = Dir.Path() / "target" / "gis" / "clutter";
  EXPECT_EQ(ReadText(folder / "b.CLU"), "source b.CLU");
  EXPECT_FALSE(fs::exists(folder / "c.CLU"));
  EXPECT_TRUE(fs::exists(folder / ".trash" / "c.CLU"));
  EXPECT_FALSE(fs::exists(folder / ".trash" / "b.CLU"));
}

TEST_F(MapMerge, AMapMergesFromAPendingSourceFile) {
  // The source's new map still lies outside its document.
  WriteText(Dir.Path() / "fresh" / "d.CLU", "fresh d");
  WriteText(Dir.Path() / "fresh" / "index.txt", "d.CLU 1 100 0 100 10\n");
  Source->GroupOfKind(2)->LoadIndexFile(Dir.Path() / "fresh" / "index.txt", {}, true, false);
  Target->MergeFrom(Source.get(), mmAddMissing);
  Target->Commit();
  EXPECT_EQ(ReadText(Dir.Path() / "target" / "gis" / "clutter" / "d.CLU"), "fresh d");
}

}  // namespace
