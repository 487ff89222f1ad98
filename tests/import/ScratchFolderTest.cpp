#include "import/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

}  // namespace

// A scratch folder carries its process's id, and goes with its object.
TEST(ScratchFolder, CarriesItsProcessAndGoesUnlessKept) {
  TTempDir dir;
  fs::path made;
  {
    TScratchFolder folder(dir.Path(), "zev-import-", "no folder");
    made = folder.Path();
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_TRUE(made.filename().string().starts_with("zev-import-" + std::to_string(getpid()) + "-"));
  }
  EXPECT_FALSE(fs::exists(made));
}

// Folders of ended processes go with all they hold; those of running
// processes, names without a process id and other names stay.
TEST(ScratchFolder, StaleFoldersOfEndedProcessesAreRemoved) {
  TTempDir dir;
  const std::string ended = "zev-import-" + std::to_string(EndedProcess()) + "-a1b2c3";
  const std::string running = "zev-import-" + std::to_string(getpid()) + "-d4e5f6";
  for (const std::string& name : {ended, running, std::string("zev-import-g7h8i9"), std::string("other-1-x")})
    fs::create_directories(dir.Path() / name / "gis");
  dir.WriteFile(ended + "/map.VEC", "data");
  EXPECT_EQ(RemoveStaleScratchFolders(dir.Path(), "zev-import-"), 1);
  EXPECT_FALSE(fs::exists(dir.Path() / ended));
  EXPECT_TRUE(fs::exists(dir.Path() / running));
  EXPECT_TRUE(fs::exists(dir.Path() / "zev-import-g7h8i9"));
  EXPECT_TRUE(fs::exists(dir.Path() / "other-1-x"));
}
