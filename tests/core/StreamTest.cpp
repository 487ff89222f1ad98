/*
 * Checks the stream classes through two shared routines, ExerciseStream and
 * RefusesPositionsBeyondTheLimit. Each routine runs on a fresh TMemoryStream and on a TFileStream
 * created in a temporary folder, so both kinds must agree on reads, writes, seeks, resizing and
 * the 64-bit position limit. The other tests cover what only one kind has: the memory stream's
 * size cap and starting bytes, and the file stream's open modes, error messages naming the file,
 * Close ending the stream, a full disk, and RegularFileExists.
 */
#include "core/Stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/Exceptions.h"
#include "support/RaisedMessage.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

namespace {

// Rewinds and reads Size() bytes in one call, so it leaves the position at the end; callers that
// seek afterwards start from there.
std::string ReadAll(TStream& s) {
  s.SetPosition(0);
  std::string Text(static_cast<size_t>(s.Size()), '\0');
  EXPECT_EQ(s.Read(Text.data(), s.Size()), s.Size());
  return Text;
}

// The behaviour every stream shares, run on both implementations.
void ExerciseStream(TStream& s) {
  s.WriteBuffer("hello", 5);
  EXPECT_EQ(s.Size(), 5);
  EXPECT_EQ(s.Position(), 5);

  // Reading at and near the end answers fewer bytes.
  char Buffer[8] = {};
  // After writing "hello" the position is 5, the end, so a read of 4 gets nothing; from position 3
  // a read of 8 gets only the two bytes left.
  EXPECT_EQ(s.Read(Buffer, 4), 0);
  s.SetPosition(3);
  EXPECT_EQ(s.Read(Buffer, 8), 2);
  EXPECT_EQ(std::string(Buffer, 2), "lo");

  // Overwrite in the middle, then switch straight back to reading.
  s.SetPosition(1);
  s.WriteBuffer("EL", 2);
  // The write of "EL" over bytes 1 and 2 leaves the position at 3, so this read goes on with bytes
  // 3 and 4.
  EXPECT_EQ(s.Read(Buffer, 2), 2);
  EXPECT_EQ(std::string(Buffer, 2), "lo");
  EXPECT_EQ(ReadAll(s), "hELlo");

  // Writing past the end fills the gap with zeros.
  EXPECT_EQ(s.Seek(2, TSeekOrigin::End), 7);
  s.WriteBuffer("!", 1);
  EXPECT_EQ(ReadAll(s), std::string("hELlo\0\0!", 8));

  // From size 8, 8 minus 3 is 5; then 5 plus 1 is 6, and 6 minus 7 would be -1, which is refused
  // while the position stays 6.
  EXPECT_EQ(s.Seek(-3, TSeekOrigin::End), 5);
  EXPECT_EQ(s.Seek(1, TSeekOrigin::Current), 6);
  EXPECT_THROW(s.Seek(-7, TSeekOrigin::Current), EInOutError);
  EXPECT_EQ(s.Position(), 6);

  // Cutting keeps the position unless it lay beyond the new end.
  s.SetSize(3);
  // Cutting to 3 pulls the position from 6 down to the new end.
  EXPECT_EQ(s.Position(), 3);
  s.SetPosition(1);
  // Growing to 4 keeps position 1 and adds a zero byte after "hEL".
  s.SetSize(4);
  EXPECT_EQ(s.Position(), 1);
  EXPECT_EQ(ReadAll(s), std::string("hEL\0", 4));
}

constexpr int64_t MaxInt64 = std::numeric_limits<int64_t>::max();

// Seeks whose sum leaves the 64-bit range raise the stream error and leave
// the position as it was (run on both implementations).
void RefusesPositionsBeyondTheLimit(TStream& s) {
  s.WriteBuffer("abc", 3);
  s.SetPosition(2);
  // With size 3 and position 2 each sum overflows: 2 plus MaxInt64 is two past the limit, while 2
  // plus MaxInt64 minus 1 and 3 plus MaxInt64 minus 2 are one past it.
  const struct {
    int64_t Offset;
    TSeekOrigin Origin;
  } Seeks[] = {
      {MaxInt64, TSeekOrigin::Current}, {MaxInt64 - 1, TSeekOrigin::Current}, {MaxInt64 - 2, TSeekOrigin::End}};
  for (const auto& Seek : Seeks) {
    EXPECT_NE(RaisedMessage<EInOutError>([&] { s.Seek(Seek.Offset, Seek.Origin); }).find("largest stream position"),
              std::string::npos)
        << Seek.Offset;
    EXPECT_EQ(s.Position(), 2);
  }
  // Going back by 2 to reach 0 confirms the position was still 2 after all three refusals.
  EXPECT_EQ(s.Seek(-2, TSeekOrigin::Current), 0);
}

}  // namespace

TEST(MemoryStreamTest, RefusesPositionsBeyondTheLimit) {
  TMemoryStream S;
  RefusesPositionsBeyondTheLimit(S);
  // The largest position itself can be reached, but nothing can be written
  // there.
  EXPECT_EQ(S.Seek(MaxInt64 - 3, TSeekOrigin::End), MaxInt64);
  EXPECT_EQ(S.Seek(-MaxInt64 + 1, TSeekOrigin::Current), 1);
  // At MaxInt64 minus 1 a two-byte write would end at MaxInt64 plus 1, so it raises the limit
  // error.
  S.SetPosition(MaxInt64 - 1);
  EXPECT_NE(RaisedMessage<EInOutError>([&] { S.WriteBuffer("xy", 2); }).find("largest stream position"),
            std::string::npos);
  char Buffer[2];
  // A read far past the end answers 0 bytes, and the bytes stay "abc": neither the seeks nor the
  // refused write grew the memory.
  EXPECT_EQ(S.Read(Buffer, 2), 0);
  EXPECT_EQ(S.Bytes(), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST(FileStreamTest, RefusesPositionsBeyondTheLimit) {
  TTempDir Dir;
  TFileStream S(Dir.Path() / "limit.bin", TFileMode::Create);
  RefusesPositionsBeyondTheLimit(S);
}

TEST(MemoryStreamTest, GrowingPastItsLargestSizeRaisesTheStreamError) {
  TMemoryStream S({1, 2, 3});
  // A damaged offset far past the end, then a write: refused before any
  // memory is asked for.
  for (const int64_t Position : {TMemoryStream::MaxSize, int64_t{1} << 50, MaxInt64 - 8}) {
    S.SetPosition(Position);
    EXPECT_THROW(S.WriteBuffer("x", 1), EInOutError) << Position;
  }
  // MaxSize minus 1 plus two bytes ends at MaxSize plus 1, past the cap, and resizing to MaxSize
  // plus 1 is refused too; the bytes and the position are unchanged.
  S.SetPosition(TMemoryStream::MaxSize - 1);
  EXPECT_THROW(S.WriteBuffer("xy", 2), EInOutError);
  EXPECT_THROW(S.SetSize(TMemoryStream::MaxSize + 1), EInOutError);
  EXPECT_EQ(S.Bytes(), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(S.Position(), TMemoryStream::MaxSize - 1);

  // Within the limit a gap still fills with zeros.
  S.SetPosition(5);
  S.WriteBuffer("x", 1);
  EXPECT_EQ(S.Bytes(), (std::vector<uint8_t>{1, 2, 3, 0, 0, 'x'}));
}

TEST(MemoryStreamTest, ReadsWritesSeeksAndResizes) {
  TMemoryStream S;
  ExerciseStream(S);
  // The byte buffer matches the final size of 4 left by ExerciseStream.
  EXPECT_EQ(S.Bytes().size(), 4u);
  // A negative size is refused; Clear then resets both size and position to 0.
  EXPECT_THROW(S.SetSize(-1), EInOutError);
  S.Clear();
  EXPECT_EQ(S.Size(), 0);
  EXPECT_EQ(S.Position(), 0);
}

TEST(MemoryStreamTest, StartsFromGivenBytes) {
  TMemoryStream S({1, 2, 3});
  uint8_t Buffer[3] = {};
  EXPECT_EQ(S.Position(), 0);
  EXPECT_EQ(S.Read(Buffer, 3), 3);
  EXPECT_EQ(Buffer[2], 3);
}

TEST(FileStreamTest, ReadsWritesSeeksAndResizes) {
  TTempDir Dir;
  TFileStream S(Dir.Path() / "a.bin", TFileMode::Create);
  ExerciseStream(S);
}

TEST(FileStreamTest, OpenModesKeepOrTruncateContents) {
  TTempDir Dir;
  const auto Name = Dir.WriteFile("data.bin", "abcdef");
  {
    // OpenReadWrite keeps the six bytes, the write at position 6 appends, and Flush runs before
    // the stream closes at the end of the block.
    TFileStream S(Name, TFileMode::OpenReadWrite);
    EXPECT_EQ(S.Size(), 6);
    S.SetPosition(6);
    S.WriteBuffer("gh", 2);
    S.Flush();
  }
  {
    // OpenRead sees the appended bytes but refuses both writing and resizing.
    TFileStream S(Name, TFileMode::OpenRead);
    EXPECT_EQ(ReadAll(S), "abcdefgh");
    EXPECT_THROW(S.WriteBuffer("x", 1), EInOutError);
    EXPECT_THROW(S.SetSize(0), EInOutError);
  }
  {
    // Create truncates the existing file, which the size on disk confirms once the stream is gone.
    TFileStream S(Name, TFileMode::Create);
    EXPECT_EQ(S.Size(), 0);
  }
  EXPECT_EQ(std::filesystem::file_size(Name), 0u);
}

TEST(FileStreamTest, OpeningFailuresNameTheFile) {
  TTempDir Dir;
  const auto Missing = Dir.Path() / "missing.bin";
  // In both open modes a missing file raises EDPSFileNotExists naming the file, and the read-write
  // mode must not create it.
  for (TFileMode Mode : {TFileMode::OpenRead, TFileMode::OpenReadWrite}) {
    try {
      TFileStream S(Missing, Mode);
      ADD_FAILURE() << "opened a missing file";
    } catch (const EDPSFileNotExists& E) {
      EXPECT_NE(E.Message().find("missing.bin"), std::string::npos) << E.Message();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(Missing));

  // A folder, and a file inside a path whose parent is a regular file.
  EXPECT_THROW(TFileStream(Dir.Path(), TFileMode::OpenRead), EInOutError);
  const auto Plain = Dir.WriteFile("plain", "x");
  try {
    TFileStream S(Plain / "child.bin", TFileMode::Create);
    ADD_FAILURE() << "created a file below a regular file";
  } catch (const EInOutError& E) {
    EXPECT_NE(E.Message().find("Cannot create file"), std::string::npos) << E.Message();
    EXPECT_NE(E.Message().find("child.bin"), std::string::npos) << E.Message();
  }
}

TEST(FileStreamTest, SyncAndCloseAreCheckedAndCloseEndsTheStream) {
  TTempDir Dir;
  const auto Name = Dir.Path() / "closed.bin";
  TFileStream S(Name, TFileMode::Create);
  S.WriteBuffer("abc", 3);
  // After Sync the three bytes already show in the file size on disk, before Close.
  S.Sync();
  EXPECT_EQ(std::filesystem::file_size(Name), 3u);
  S.Close();
  // Once closed, writing, reading and a second Close each raise this same message naming the file.
  const std::string Closed = "File \"" + Name.string() + "\" is closed";
  EXPECT_EQ(RaisedMessage<EInOutError>([&] { S.WriteBuffer("d", 1); }), Closed);
  char Buffer[1];
  EXPECT_EQ(RaisedMessage<EInOutError>([&] { S.Read(Buffer, 1); }), Closed);
  EXPECT_EQ(RaisedMessage<EInOutError>([&] { S.Close(); }), Closed);
}

TEST(FileStreamTest, AFullDiskRaisesTheSystemsReason) {
  TSmallDisk Disk(64 * 1024);
  // Where the small disk cannot be mounted, the test is skipped and its reason goes into the
  // output.
  if (!Disk.Mounted()) GTEST_SKIP() << Disk.Reason();
  Disk.Fill();
  TFileStream S(Disk.Path() / "more.bin", TFileMode::Create);
  const std::string Block(16 * 1024, 'x');
  // Write and Sync share one lambda because the full disk may show at either step; the message
  // must hold the file name and the system's reason text.
  const std::string Message = RaisedMessage<EInOutError>([&] {
    S.WriteBuffer(Block.data(), static_cast<int64_t>(Block.size()));
    S.Sync();
  });
  EXPECT_NE(Message.find("more.bin\": No space left on device"), std::string::npos) << Message;
}

TEST(RegularFileExists, SaysWhatStandsAtAName) {
  TTempDir Dir;
  const auto File = Dir.WriteFile("file", "x");
  std::filesystem::create_symlink(File, Dir.Path() / "link");
  // A symbolic link to a regular file counts. A missing name, or a name below a regular file,
  // answers false without raising, while a folder or a non-regular file raises EDPSFile.
  EXPECT_TRUE(RegularFileExists(File));
  EXPECT_TRUE(RegularFileExists(Dir.Path() / "link"));
  EXPECT_FALSE(RegularFileExists(Dir.Path() / "missing"));
  EXPECT_FALSE(RegularFileExists(File / "below a file"));
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { RegularFileExists(Dir.Path()); }),
            "File \"" + Dir.Path().string() + "\" is a folder");
  EXPECT_EQ(RaisedMessage<EDPSFile>([&] { RegularFileExists("/dev/zero"); }),
            "File \"/dev/zero\" is not a regular file");
}
