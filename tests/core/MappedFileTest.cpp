/*
 * Tests a file mapped into memory and read back as text. The checks cover exact bytes (CR, NUL and
 * 0xFF included), an empty file, releasing pages, and the EInOutError messages for a missing path,
 * a folder and a non-regular file.
 */
#include "core/MappedFile.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Exceptions.h"
#include "support/TempDir.h"

TEST(MappedFile, GivesTheFileBytes) {
  const TTempDir Folder;
  std::string Bytes = "first\r\nsecond\n";
  Bytes += std::string("\0\xFF", 2);
  const TMappedFile File(Folder.WriteFile("a.VEC", Bytes));
  EXPECT_EQ(File.Text(), Bytes);
  const TMappedFile Empty(Folder.WriteFile("b.VEC", ""));
  EXPECT_TRUE(Empty.Text().empty());
}

// Pages let go of are read again from the file when touched.
TEST(MappedFile, ReleasedPagesStayReadable) {
  const TTempDir Folder;
  std::string Bytes;
  for (int I = 0; Bytes.size() < 100000; ++I) Bytes += std::to_string(I) + "\r\n";
  TMappedFile File(Folder.WriteFile("big.VEC", Bytes));
  // Releases at 70000, then behind that point at 30000, then at the very end; none of them may
  // change what Text returns.
  File.Release(File.Text().data() + 70000);
  File.Release(File.Text().data() + 30000);  // behind what is already let go of
  File.Release(File.Text().data() + File.Text().size());
  EXPECT_EQ(File.Text(), Bytes);
}

TEST(MappedFile, FilesThatCannotBeMappedRaise) {
  const TTempDir Folder;
  // Returns the message of the EInOutError, or a marker text when the constructor succeeds.
  const auto Message = [](const std::filesystem::path& path) {
    try {
      TMappedFile File(path);
    } catch (const EInOutError& Error) {
      return std::string(Error.what());
    }
    return std::string("nothing raised");
  };
  const std::filesystem::path Missing = Folder.Path() / "missing.VEC";
  EXPECT_EQ(Message(Missing), "Cannot open file \"" + Missing.string() + "\": No such file or directory");
  EXPECT_EQ(Message(Folder.Path()), "Cannot open file \"" + Folder.Path().string() + "\": it is a folder");
  // /dev/null is a device rather than a regular file, so mapping it is refused with its own
  // message.
  EXPECT_EQ(Message("/dev/null"), "Cannot open file \"/dev/null\": it is not a regular file");
}
