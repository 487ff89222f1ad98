#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "maps/GeoMapFiles.h"
#include "maps/MapTestSupport.h"
#include "support/RaisedMessage.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class MapCommit : public ::testing::Test {
protected:
  void SetUp() override {
    Root.BaseFolder = Dir.Path() / "doc";
    Manager = NewItem<TdgtMapManager>(&Root);
  }
  TdgtMaps& Heights() { return *Manager->GroupOfKind(1); }
  fs::path In(const std::string& name) const { return Dir.Path() / "in" / name; }
  fs::path HeightFolder() const { return Dir.Path() / "doc" / "gis" / "height"; }
  // Loads height tiles "<name> 0 100 0 50 10" from the "in" folder.
  void LoadTiles(std::initializer_list<const char*> names) {
    std::string index;
    for (const char* name : names) {
      WriteText(In(name), std::string("tile ") + name);
      index += std::string(name) + " 0 100 0 50 10\r\n";
    }
    WriteText(In("index.txt"), index);
    ASSERT_EQ(Heights().LoadIndexFile(In("index.txt"), {}, true, false), static_cast<int>(names.size()));
  }
  std::vector<std::string> Live(const TdgtMaps& group) const {
    std::vector<std::string> names;
    for (int i = 0; i < group.Count(); ++i)
      if (!group.Map(i).IsDeleted()) names.push_back(group.Map(i).FileName());
    return names;
  }

  TTempDir Dir;
  TMapTestRoot Root{nullptr};
  std::unique_ptr<TdgtMapManager> Manager;
};

TEST_F(MapCommit, CopiesNewMapsIntoANewGroupFolderWithAnIndexThatReadsBack) {
  LoadTiles({"a.HTS", "b.HTS"});
  const size_t mark = LogSize();
  Manager->Commit();
  EXPECT_EQ(ReadText(HeightFolder() / "a.HTS"), "tile a.HTS");
  EXPECT_EQ(ReadText(HeightFolder() / "b.HTS"), "tile b.HTS");
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(Heights().Map(i).IsClean());
    EXPECT_FALSE(Heights().Map(i).HasPendingSource());
    EXPECT_EQ(Heights().Map(i).FileToOpen(), HeightFolder() / Heights().Map(i).FileName());
  }
  const std::string log = LogSince(mark);
  EXPECT_NE(log.find("Add height a.HTS"), std::string::npos);
  EXPECT_NE(log.find("Add height b.HTS"), std::string::npos);
  // The source files stay where they were.
  EXPECT_TRUE(fs::exists(In("a.HTS")));

  EXPECT_EQ(ReadText(HeightFolder() / "index.txt"),
            "a.HTS 0.000000 100.000000 0.000000 50.000000 10\r\n"
            "b.HTS 0.000000 100.000000 0.000000 50.000000 10\r\n");
  auto reread = TdgtMaps::CreateGroup(nullptr, 1);
  ASSERT_EQ(reread->LoadIndexFile(HeightFolder() / "index.txt", {}, true, false), 2);
  EXPECT_EQ(reread->Map(0).SourcePath(), HeightFolder() / "a.HTS");
  EXPECT_EQ(dynamic_cast<TdgtGridMap&>(reread->Map(1)).ColumnCount(), 10);
}

TEST_F(MapCommit, DeletedFilesGoOnlyWhenTheDocumentNoLongerNamesThem) {
  LoadTiles({"a.HTS", "b.HTS", "c.HTS"});
  Manager->Commit();
  Heights().Map(Heights().FindFileName("b.HTS")).Delete();
  Heights().Map(Heights().FindFileName("c.HTS")).Delete();
  // A new map takes the name of a deleted one: its file must survive.
  WriteText(Dir.Path() / "other" / "c.HTS", "new c");
  auto newC = CreateMap(nullptr, nullptr, 1);
  newC->SetSourcePath(Dir.Path() / "other" / "c.HTS");
  Heights().AddMap(*newC);

  const size_t mark = LogSize();
  Manager->Commit();
  EXPECT_EQ(Live(Heights()), (std::vector<std::string>{"a.HTS", "c.HTS"}));
  EXPECT_EQ(Heights().Count(), 2);
  EXPECT_NE(LogSince(mark).find("Delete height b.HTS"), std::string::npos);
  // Until the new document is in place, the old one's files stay.
  EXPECT_TRUE(fs::exists(HeightFolder() / "b.HTS"));
  Manager->RemoveDroppedFiles();
  EXPECT_FALSE(fs::exists(HeightFolder() / "b.HTS"));
  EXPECT_EQ(ReadText(HeightFolder() / ".trash" / "b.HTS"), "tile b.HTS");
  EXPECT_EQ(ReadText(HeightFolder() / "c.HTS"), "new c");
  EXPECT_TRUE(fs::exists(HeightFolder() / "a.HTS"));
}

TEST_F(MapCommit, AFailedCopyKeepsTheMapUnlessTheUserRemovesIt) {
  LoadTiles({"a.HTS", "b.HTS"});
  fs::remove(In("b.HTS"));
  {
    TScriptedUserInterfaceGuard ui;
    ui->Answer(false);
    EXPECT_EQ(RaisedMessage<EDPSFile>([&] { Manager->Commit(); }), "Copy height file b.HTS fail.");
    ASSERT_EQ(ui->Calls().size(), 1u);
    EXPECT_EQ(ui->Calls()[0].Text, "Copy height file b.HTS fail.\r\nRemove the map b.HTS from the geo set?");
  }
  const int b = Heights().FindFileName("b.HTS");
  ASSERT_GE(b, 0);
  EXPECT_TRUE(Heights().Map(b).HasPendingSource());
  EXPECT_TRUE(Heights().Map(b).IsNew());
  {
    TScriptedUserInterfaceGuard ui;
    ui->Answer(true);
    Manager->Commit();
  }
  EXPECT_EQ(Live(Heights()), (std::vector<std::string>{"a.HTS"}));
  Manager->RemoveDroppedFiles();
  EXPECT_FALSE(fs::exists(HeightFolder() / ".trash"));
}

TEST_F(MapCommit, VectorMapsBringTheirFileSet) {
  for (const char* name : {"roads.VEC", "ROADS.vaf", "roads.VDE", "roads.CSF", "roads.VFV"}) WriteText(In(name), name);
  WriteText(In("index.txt"), "roads.VEC 0 10 0 10 Roads\n");
  TdgtMaps& vectors = *Manager->GroupOfKind(7);
  ASSERT_EQ(vectors.LoadIndexFile(In("index.txt"), {}, true, false), 1);
  auto& map = dynamic_cast<TdgtVectorMap&>(vectors.Map(0));
  EXPECT_EQ(map.AttributePath(), In("ROADS.vaf"));
  Manager->Commit();
  const fs::path folder = Dir.Path() / "doc" / "gis" / "vector";
  EXPECT_EQ(ReadText(folder / "roads.VEC"), "roads.VEC");
  EXPECT_EQ(ReadText(folder / "roads.VAF"), "ROADS.vaf");
  EXPECT_EQ(ReadText(folder / "roads.VDE"), "roads.VDE");
  EXPECT_EQ(ReadText(folder / "roads.CSF"), "roads.CSF");
  EXPECT_EQ(ReadText(folder / "roads.VFV"), "roads.VFV");
  EXPECT_EQ(map.AttributePath(), folder / "roads.VAF");

  map.Delete();
  Manager->Commit();
  Manager->RemoveDroppedFiles();
  for (const char* name : {"roads.VEC", "roads.VAF", "roads.VDE", "roads.CSF", "roads.VFV"}) {
    EXPECT_FALSE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::exists(folder / ".trash" / name)) << name;
  }
}

TEST_F(MapCommit, WritingTheManagerCommitsAndReadsBack) {
  LoadTiles({"a.HTS", "b.HTS"});
  TMemoryStream stored;
  Manager->SaveToStream(&stored);
  EXPECT_TRUE(fs::exists(HeightFolder() / "a.HTS"));
  EXPECT_FALSE(Manager->NeedsSave());

  auto other = NewItem<TdgtMapManager>(&Root);
  stored.SetPosition(0);
  other->LoadFromStream(&stored);
  EXPECT_EQ(Live(*other->GroupOfKind(1)), (std::vector<std::string>{"a.HTS", "b.HTS"}));
  EXPECT_EQ(other->GroupOfKind(1)->Map(0).FileToOpen(), HeightFolder() / "a.HTS");
}

TEST_F(MapCommit, CopyFilesToFillsTheFoldersOfAnotherDocument) {
  LoadTiles({"a.HTS", "b.HTS"});
  Manager->Commit();
  LoadTiles({"c.HTS"});  // c stays pending
  Heights().Map(Heights().FindFileName("b.HTS")).Delete();
  const fs::path elsewhere = Dir.Path() / "copy";
  Manager->CopyFilesTo(elsewhere);
  EXPECT_EQ(ReadText(elsewhere / "gis" / "height" / "a.HTS"), "tile a.HTS");
  EXPECT_FALSE(fs::exists(elsewhere / "gis" / "height" / "b.HTS"));
  EXPECT_FALSE(fs::exists(elsewhere / "gis" / "height" / "c.HTS"));
  EXPECT_TRUE(fs::is_directory(elsewhere / "gis" / "vector"));

  // Saved there, the deleted map's file in the old folder is not touched.
  Root.BaseFolder = elsewhere;
  Manager->Commit();
  Manager->RemoveDroppedFiles();
  EXPECT_EQ(ReadText(elsewhere / "gis" / "height" / "c.HTS"), "tile c.HTS");
  EXPECT_TRUE(fs::exists(HeightFolder() / "b.HTS"));
}

}  // namespace
