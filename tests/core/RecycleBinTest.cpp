/*
 * Tests moving a file to the trash. A replaceable strategy is tried first; if it fails, the file
 * goes into a ".trash" folder beside it, and a name that clashes gets a number. The helper classes
 * swap the strategy, the data-folder variable or the working folder for a single test and restore
 * them in their destructors, so tests do not affect each other. The default strategy is checked
 * against a trash under XDG_DATA_HOME and against broken setups that must fall back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/RecycleBin.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Makes the system trash unavailable for one test.
class TNoSystemTrash {
public:
  // Installs a strategy that always declines, which forces the fallback; the strategy it replaced
  // comes back on destruction.
  TNoSystemTrash() : FPrevious(SetTrashStrategy([](const fs::path&, fs::path&) { return false; })) {}
  ~TNoSystemTrash() { SetTrashStrategy(FPrevious); }

private:
  TTrashStrategy FPrevious;
};

// Points the desktop's data folder (and so its trash) and the working folder
// elsewhere for one test.
class TDesktopSetting {
public:
  // Remembers the working folder and whether XDG_DATA_HOME was set, so the destructor can restore
  // the variable or unset it.
  TDesktopSetting(const fs::path& dataHome, const fs::path& workingFolder) : FCwd(fs::current_path()) {
    if (const char* saved = std::getenv("XDG_DATA_HOME")) FSaved = saved;
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    fs::current_path(workingFolder);
  }
  ~TDesktopSetting() {
    fs::current_path(FCwd);
    if (FSaved)
      setenv("XDG_DATA_HOME", FSaved->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

private:
  fs::path FCwd;
  std::optional<std::string> FSaved;
};

}  // namespace

// The fallback puts map.VEC in .trash beside it. A second map.VEC becomes "map (2).VEC", and the
// first copy keeps its 5 bytes.
TEST(RecycleFile, WithoutSystemTrashMovesIntoTrashFolderBeside) {
  TNoSystemTrash noTrash;
  TTempDir dir;
  const fs::path first = dir.WriteFile("map.VEC", "first");
  fs::path recycledTo;
  ASSERT_TRUE(RecycleFile(first, recycledTo));
  EXPECT_FALSE(fs::exists(first));
  EXPECT_EQ(recycledTo, dir.Path() / ".trash" / "map.VEC");
  EXPECT_EQ(fs::file_size(recycledTo), 5u);

  // A name already in the trash folder is not overwritten.
  const fs::path second = dir.WriteFile("map.VEC", "second");
  ASSERT_TRUE(RecycleFile(second, recycledTo));
  EXPECT_EQ(recycledTo, dir.Path() / ".trash" / "map (2).VEC");
  EXPECT_EQ(fs::file_size(recycledTo), 6u);
  EXPECT_EQ(fs::file_size(dir.Path() / ".trash" / "map.VEC"), 5u);
}

TEST(RecycleFile, FailuresLeaveTheFileInPlace) {
  TNoSystemTrash noTrash;
  TTempDir dir;
  // A missing file cannot be recycled; this form of the call takes no output path.
  EXPECT_FALSE(RecycleFile(dir.Path() / "missing.txt"));
  // The trash folder cannot be made when a file holds its name.
  dir.WriteFile(".trash", "blocker");
  const fs::path file = dir.WriteFile("keep.txt", "x");
  EXPECT_FALSE(RecycleFile(file));
  EXPECT_TRUE(fs::exists(file));
}

// The strategy is called with the file itself, and its reported location is passed back; because
// it succeeds, no .trash folder is made.
TEST(RecycleFile, UsesTheSystemTrashFirst) {
  TTempDir dir;
  const fs::path file = dir.WriteFile("a.txt", "x");
  fs::path seen;
  const TTrashStrategy previous = SetTrashStrategy([&](const fs::path& f, fs::path& trashedAs) {
    seen = f;
    trashedAs = dir.Path() / "elsewhere";
    fs::rename(f, trashedAs);
    return true;
  });
  fs::path recycledTo;
  const bool ok = RecycleFile(file, recycledTo);
  SetTrashStrategy(previous);
  EXPECT_TRUE(ok);
  EXPECT_EQ(seen, file);
  EXPECT_EQ(recycledTo, dir.Path() / "elsewhere");
  EXPECT_FALSE(fs::exists(dir.Path() / ".trash"));
}

// With XDG_DATA_HOME pointing at share, the default strategy moves the file into share/Trash/files
// under the same name.
TEST(RecycleFile, TheDefaultStrategyUsesTheDesktopTrash) {
  TTempDir dir;
  fs::create_directory(dir.Path() / "share");
  TDesktopSetting desktop(dir.Path() / "share", dir.Path());
  const fs::path file = dir.WriteFile("b.txt", "payload");
  fs::path recycledTo;
  ASSERT_TRUE(RecycleFile(file, recycledTo));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(recycledTo, dir.Path() / "share" / "Trash" / "files" / "b.txt");
  EXPECT_EQ(fs::file_size(recycledTo), 7u);
}

// Whether the data folder is missing or Trash is a plain file, the default strategy fails and the
// file falls back to .trash beside it. The working folder stays empty, so nothing is created
// relative to it.
TEST(RecycleFile, ABrokenDesktopTrashFallsBackAndLeavesTheWorkingFolderAlone) {
  for (const bool blockTrash : {false, true}) {
    SCOPED_TRACE(blockTrash ? "Trash is a file" : "no data folder");
    TTempDir dir;
    fs::create_directory(dir.Path() / "work");
    if (blockTrash) {
      fs::create_directory(dir.Path() / "share");
      dir.WriteFile("share/Trash", "not a folder");
    }
    TDesktopSetting desktop(dir.Path() / "share", dir.Path() / "work");
    const fs::path file = dir.WriteFile("c.txt", "payload");
    fs::path recycledTo;
    ASSERT_TRUE(RecycleFile(file, recycledTo));
    EXPECT_EQ(recycledTo, dir.Path() / ".trash" / "c.txt");
    EXPECT_EQ(fs::file_size(recycledTo), 7u);
    EXPECT_TRUE(fs::is_empty(dir.Path() / "work"));
  }
}
