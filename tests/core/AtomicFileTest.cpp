/*
 * Tests for ReplaceFile, which takes new contents as a string or through a callback given a
 * TStream, writes them to a side file ending in ".writing", and then puts that file in place of
 * the target. They check that the old file's permissions and symlinks survive. They also check
 * that a throwing writer, a missing folder, a full disk or a killed process leaves the old
 * contents, and that a surviving process leaves no partial file. Folders and devices must be
 * refused with EDPSFile before anything is written.
 */
#include "core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "core/Exceptions.h"
#include "core/Stream.h"
#include "support/RaisedMessage.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// += extends the whole name, so "a.txt" gives "a.txt.writing" rather than a changed extension.
fs::path Partial(const fs::path& file) { return fs::path(file) += ".writing"; }

}  // namespace

TEST(AtomicFile, MakesOrReplacesAFileKeepingItsPermissionsAndLinks) {
  TTempDir dir;
  const auto made = dir.Path() / "new.txt";
  ReplaceFile(made, "first");
  EXPECT_EQ(ReadAll(made), "first");

  // The old contents are longer than the new, so any leftover tail would show up in the final
  // read.
  const auto kept = dir.WriteFile("kept.txt", "old contents, longer than the new");
  // Owner-only permissions differ from the defaults, so a replacement that picked up fresh
  // defaults would be caught.
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
  const auto link = dir.Path() / "link.txt";
  fs::create_symlink(kept, link);
  ReplaceFile(link, [](TStream& s) { s.WriteBuffer("new", 3); });
  EXPECT_EQ(ReadAll(kept), "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(Partial(kept)));
  EXPECT_FALSE(fs::exists(Partial(link)));
}

TEST(AtomicFile, AFailedSaveLeavesTheOldFileAndNoPartialOne) {
  TTempDir dir;
  const auto file = dir.WriteFile("fields.ini", "old");
  // The writer gives up half way.
  EXPECT_EQ(RaisedMessage<EInOutError>([&] {
              // The writer throws after writing 15 bytes. The exception leaves ReplaceFile with
              // its own message, and the partial file is gone.
              ReplaceFile(file, [](TStream& s) {
                s.WriteBuffer("half of the new", 15);
                throw EInOutError("stopped");
              });
            }),
            "stopped");
  EXPECT_EQ(ReadAll(file), "old");
  EXPECT_FALSE(fs::exists(Partial(file)));

  // A folder that is not there.
  const auto nowhere = dir.Path() / "missing" / "file.txt";
  // The message carries the system's error text.
  EXPECT_NE(RaisedMessage<EInOutError>([&] { ReplaceFile(nowhere, "x"); }).find("No such file or directory"),
            std::string::npos);
}

TEST(AtomicFile, AFullDiskLeavesTheOldFileAndSaysWhy) {
  // A 64 KiB scratch filesystem is used, and the test is skipped where it cannot be mounted.
  TSmallDisk disk(64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  const auto file = disk.Path() / "picture.bmp";
  ReplaceFile(file, "old picture");
  disk.Fill();
  // 20000 bytes cannot fit on the filled disk. The error names the cause, and the old contents
  // remain.
  const std::string message = RaisedMessage<EInOutError>([&] { ReplaceFile(file, std::string(20000, 'n')); });
  EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
  EXPECT_EQ(ReadAll(file), "old picture");
  EXPECT_FALSE(fs::exists(Partial(file)));
}

TEST(AtomicFile, AFolderOrDeviceIsRefusedBeforeAnythingIsWritten) {
  TTempDir dir;
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { ReplaceFile(dir.Path(), "x"); }),
            "File \"" + dir.Path().string() + "\" is a folder");
  // As root a rename would put a plain file in place of the device.
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { ReplaceFile("/dev/null", "x"); }),
            "File \"/dev/null\" is not a regular file");
  // /dev/null must still be a character device afterwards, and no side file may appear beside it.
  struct stat info {};
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_FALSE(fs::exists("/dev/null.writing"));
}

// A process killed while it writes cannot clean up, but the old file stays.
TEST(AtomicFile, AProcessKilledWhileWritingLeavesTheOldFile) {
  TTempDir dir;
  const auto file = dir.WriteFile("state.txt", "old");
  // The child is killed in the middle of writing, so none of its cleanup code runs. The parent
  // then checks the target.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReplaceFile(file, [](TStream& s) {
      s.WriteBuffer("new, and then the end", 21);
      raise(SIGKILL);
    });
    // This line is reached only if the kill did not happen. _exit skips exit handlers and stream
    // flushing in the child.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // This confirms that the child died by a signal rather than by returning.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadAll(file), "old");
}
