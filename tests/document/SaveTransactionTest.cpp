// A save's files become visible all at once, and what a killed save left is
// finished or cleared when the document is next opened or saved.
#include "document/SaveTransaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A document "world.gsf" with one map file, both in their old state.
class SaveTransactionTest : public ::testing::Test {
protected:
  SaveTransactionTest() {
    Write(Record, "old record");
    Write(Map, "old map");
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Dir.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  TTempDir Dir;
  const fs::path Record = Dir.Path() / "world.gsf";
  const fs::path Map = Dir.Path() / "gis" / "height" / "a.HTS";
};

TEST_F(SaveTransactionTest, StagedFilesTakeTheirPlacesOnlyAtTheCommit) {
  std::vector<std::string> steps;
  {
    TSaveTransaction save(Record);
    Write(save.WritePath(Map), "new map");
    Write(save.WritePath(Dir.Path() / "gis" / "clutter" / "b.CLU"), "added");
    Write(save.WritePath(Record), "new record");
    save.OnCommit([&] { steps.push_back("committed"); });
    EXPECT_EQ(Read(Map), "old map");
    EXPECT_EQ(Read(Record), "old record");
    EXPECT_FALSE(fs::exists(Dir.Path() / "gis" / "clutter" / "b.CLU"));
    save.Commit();
  }
  EXPECT_EQ(Read(Map), "new map");
  EXPECT_EQ(Read(Record), "new record");
  EXPECT_EQ(Read(Dir.Path() / "gis" / "clutter" / "b.CLU"), "added");
  EXPECT_EQ(steps, std::vector<std::string>{"committed"});
  EXPECT_EQ(Entries(), (std::vector<std::string>{"gis", "world.gsf"}));
}

TEST_F(SaveTransactionTest, ASaveThatDoesNotCommitChangesNoFileAndUndoesLastFirst) {
  std::vector<int> undone;
  {
    TSaveTransaction save(Record);
    Write(save.WritePath(Map), "new map");
    save.OnAbort([&] { undone.push_back(1); });
    save.OnAbort([&] { undone.push_back(2); });
  }
  EXPECT_EQ(Read(Map), "old map");
  EXPECT_EQ(undone, (std::vector<int>{2, 1}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"gis", "world.gsf"}));
}

TEST_F(SaveTransactionTest, AFolderInAFilesPlaceRefusesTheCommitBeforeAnythingChanges) {
  fs::create_directories(Dir.Path() / "gis" / "height" / "b.HTS" / "inside");
  TSaveTransaction save(Record);
  Write(save.WritePath(Map), "new map");
  Write(save.WritePath(Dir.Path() / "gis" / "height" / "b.HTS"), "blocked");
  EXPECT_THROW(save.Commit(), EInOutError);
  EXPECT_EQ(Read(Map), "old map");
}

TEST_F(SaveTransactionTest, FilesOutsideTheDocumentFolderAreWrittenInPlace) {
  TTempDir Other;
  TSaveTransaction save(Record);
  EXPECT_EQ(save.WritePath(Other.Path() / "x.txt"), Other.Path() / "x.txt");
  EXPECT_EQ(save.WritePath(Dir.Path() / ".." / "x.txt"), Dir.Path() / ".." / "x.txt");
}

// A save killed after its commit folder was in place, with one file moved:
// opening finishes it. One killed before: its staging folder and partial
// record go, the old state stays.
TEST_F(SaveTransactionTest, RecoveryFinishesACommittedSaveAndClearsAnUncommittedOne) {
  const fs::path commit = Dir.Path() / ".world.gsf.commit";
  Write(commit / "world.gsf", "new record");
  Write(commit / "gis" / "height" / "c.HTS", "added");
  Write(Map, "new map");  // already moved when the kill came
  RecoverSave(Record);
  EXPECT_EQ(Read(Record), "new record");
  EXPECT_EQ(Read(Dir.Path() / "gis" / "height" / "c.HTS"), "added");
  EXPECT_FALSE(fs::exists(commit));

  Write(Dir.Path() / ".world.gsf.staging" / "gis" / "height" / "a.HTS", "half written");
  Write(Dir.Path() / "world.gsf.saving", "partial");
  RecoverSave(Record);
  EXPECT_EQ(Read(Map), "new map");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"gis", "world.gsf"}));
}

}  // namespace
