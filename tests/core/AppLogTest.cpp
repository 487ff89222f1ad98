/*
 * Tests for TAppLog, covering three things. The first is how BuildLine lays out the date, time,
 * two counters and text, joined by Separator. The second is how ApplySetting reads the host's
 * setting. The third is how Write appends, starts anew, rolls over, remakes a removed file and
 * reports failures through LastError instead of throwing. Each test builds its own TAppLog, and a
 * test that writes points FileName into a TTempDir or at a device. The last test borrows the
 * shared AppLog() and restores its name afterwards.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <fstream>
#include <sstream>

#include "core/AppLog.h"
#include "support/TempDir.h"

namespace {

// A fixed moment keeps every expected line independent of the clock. Month 12 and day 11 differ,
// so "12/11/2026" shows that the month is printed before the day.
const QDateTime At(QDate(2026, 12, 11), QTime(23, 45, 10, 123));

// A file that cannot be opened yields an empty string rather than an error.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lines without stamps or counters, into debug.log of `dir`.
void WriteBareLinesTo(TAppLog& log, const TTempDir& dir) {
  log.FileName = (dir.Path() / "debug.log").string();
  log.ShowDate = log.ShowTime = log.ShowCounters = false;
}

}  // namespace

TEST(AppLog, DefaultsAndTheFullLine) {
  TAppLog log;
  EXPECT_TRUE(log.Enabled);
  EXPECT_EQ(log.FileName, "debug.log");
  EXPECT_EQ(log.Separator, " ~ ");
  // With defaults the counters start at 0, and Counter1 is right-aligned to 8 characters and
  // Counter2 to 2.
  EXPECT_EQ(log.BuildLine("hello", At), "12/11/2026 ~ 23:45:10.123 ~        0 ~  0 ~ hello");
}

// ZEV_LOG: a path names the log, "off", "0" or nothing turns it off, and
// without the variable the log stays "debug.log" in the current folder.
TEST(AppLog, TheHostsSettingNamesTheLogOrTurnsItOff) {
  TTempDir dir;
  const std::string named = (dir.Path() / "host.log").string();
  struct TCase {
    const char* Setting;
    bool Enabled;
    std::string FileName;
  };
  // A null setting stands for an unset variable. Disabling leaves FileName at its default, and
  // "OFF" shows that the word is matched without regard to case.
  const TCase cases[] = {{nullptr, true, "debug.log"}, {named.c_str(), true, named}, {"", false, "debug.log"},
                         {"off", false, "debug.log"},  {"OFF", false, "debug.log"},  {"0", false, "debug.log"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Setting ? c.Setting : "(unset)");
    TAppLog log;
    log.ApplySetting(c.Setting);
    EXPECT_EQ(log.Enabled, c.Enabled);
    EXPECT_EQ(log.FileName, c.FileName);
  }

  TAppLog on;
  on.ApplySetting(named.c_str());
  ASSERT_TRUE(on.Write("to the named file"));
  EXPECT_NE(ReadAll(named).find("to the named file"), std::string::npos);

  TAppLog off;
  off.ApplySetting("off");
  // Even when it points at a real path, a disabled log reports success and creates nothing.
  off.FileName = (dir.Path() / "never.log").string();
  EXPECT_TRUE(off.Write("nowhere"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "never.log"));
}

TEST(AppLog, LineOptions) {
  TAppLog log;
  log.Counter1 = 12345;
  log.Counter2 = 7;
  log.ShowDate = false;
  log.Milliseconds = false;
  // With the date and milliseconds off, the line starts at the time, and the counters keep their
  // widths of 8 and 2.
  EXPECT_EQ(log.BuildLine("t", At), "23:45:10 ~    12345 ~  7 ~ t");
  log.ShowCounters = false;
  log.StampFirst = false;
  // With StampFirst false the text leads, and each following field carries its own trailing
  // separator, so the line ends in " ~ ".
  EXPECT_EQ(log.BuildLine("t", At), "t ~ 23:45:10 ~ ");
  log.ShowTime = false;
  EXPECT_EQ(log.BuildLine("t", At), "t");
  log.ShowDate = true;
  log.ShowCounters = true;
  // The expected line has an empty field between the counters and the date. This pins the exact
  // layout when the time is hidden.
  EXPECT_EQ(log.BuildLine("t", At), "t ~    12345 ~  7 ~  ~ 12/11/2026 ~ ");
}

TEST(AppLog, AppendsOrStartsAnew) {
  TTempDir dir;
  TAppLog log;
  WriteBareLinesTo(log, dir);
  EXPECT_TRUE(log.Write("one"));
  EXPECT_TRUE(log.Write("two"));
  EXPECT_EQ(ReadAll(log.FileName), "one\ntwo\n");
  log.Append = false;
  // Append false truncates the file on this write, so only the new line remains.
  EXPECT_TRUE(log.Write("three"));
  EXPECT_EQ(ReadAll(log.FileName), "three\n");
  log.Enabled = false;
  // A disabled log still returns true and leaves the file as it was.
  EXPECT_TRUE(log.Write("four"));
  EXPECT_EQ(ReadAll(log.FileName), "three\n");
}

// Past its size the log rolls over to "<name>.1", replacing the older one,
// and every line is in a file as soon as it is written.
TEST(AppLog, RollsOverAtItsSize) {
  TTempDir dir;
  TAppLog log;
  WriteBareLinesTo(log, dir);
  // "first\n" is 6 bytes, and adding "second\n" would make 13, which is over 10. Because ".1" ends
  // up holding only "first\n", the roll happens before the new line goes in.
  log.RollOverBytes = 10;
  EXPECT_TRUE(log.Write("first"));
  EXPECT_EQ(ReadAll(log.FileName), "first\n");
  EXPECT_TRUE(log.Write("second"));
  EXPECT_EQ(ReadAll(log.FileName), "second\n");
  EXPECT_EQ(ReadAll(log.FileName + ".1"), "first\n");
  // "second\n" plus "third\n" is again 13 bytes, so the old ".1" is replaced.
  EXPECT_TRUE(log.Write("third"));
  EXPECT_EQ(ReadAll(log.FileName), "third\n");
  EXPECT_EQ(ReadAll(log.FileName + ".1"), "second\n");
  // A line longer than the limit still goes into a file of its own.
  EXPECT_TRUE(log.Write("a line longer than ten bytes"));
  // The 29-byte line exceeds the limit by itself, yet it is written whole into the fresh file.
  EXPECT_EQ(ReadAll(log.FileName), "a line longer than ten bytes\n");
}

// The log stays open between lines, but a log that another program removed
// is made again.
TEST(AppLog, ALogRemovedBetweenLinesIsMadeAgain) {
  TTempDir dir;
  TAppLog log;
  WriteBareLinesTo(log, dir);
  EXPECT_TRUE(log.Write("one"));
  // The file is removed while the log holds it open. The next Write must create a new file rather
  // than write into the unlinked one.
  std::filesystem::remove(log.FileName);
  EXPECT_TRUE(log.Write("two"));
  EXPECT_EQ(ReadAll(log.FileName), "two\n");
}

TEST(AppLog, AFileThatCannotBeOpenedIsReportedNotThrown) {
  TTempDir dir;
  const auto blocker = dir.WriteFile("plain-file", "x");
  TAppLog log;
  // Opening fails because one component of the path is a regular file. Write returns false, and
  // the message names the path.
  log.FileName = (blocker / "debug.log").string();  // its "folder" is a file
  EXPECT_FALSE(log.Write("lost"));
  EXPECT_NE(log.LastError().find("Cannot open the log file"), std::string::npos) << log.LastError();
  EXPECT_NE(log.LastError().find("plain-file/debug.log"), std::string::npos) << log.LastError();

  // A later successful Write clears LastError, so it reflects only the latest call.
  log.FileName = (dir.Path() / "debug.log").string();
  EXPECT_TRUE(log.Write("kept"));
  EXPECT_EQ(log.LastError(), "");
}

TEST(AppLog, AFullDiskIsReportedNotThrown) {
  // /dev/full accepts the open but fails every write, which exercises the write-error path rather
  // than the open-error one.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TAppLog log;
  log.FileName = "/dev/full";
  EXPECT_FALSE(log.Write("lost"));
  EXPECT_NE(log.LastError().find("Cannot write the log file"), std::string::npos) << log.LastError();
}

TEST(AppLog, WriteLogUsesTheSharedLog) {
  TTempDir dir;
  TAppLog& shared = AppLog();
  // The shared log outlives this test, so its name is saved. The text is only checked after the
  // name is restored, so a failed assertion cannot leave the shared log pointing into the deleted
  // folder.
  const std::string savedName = shared.FileName;
  shared.FileName = (dir.Path() / "shared.log").string();
  EXPECT_TRUE(WriteLog("shared line"));
  const std::string text = ReadAll(shared.FileName);
  // A folder that does not exist makes the open fail, and the error stays on the shared log.
  shared.FileName = (dir.Path() / "no-such-folder" / "x.log").string();
  EXPECT_FALSE(WriteLog("lost"));
  EXPECT_FALSE(shared.LastError().empty());
  shared.FileName = savedName;

  ASSERT_FALSE(text.empty());
  // Only the last 12 bytes, the text and its newline, are compared, because the shared log's stamp
  // fields come before it.
  EXPECT_EQ(text.substr(text.size() - 12), "shared line\n");
}
