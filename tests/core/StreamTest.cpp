#include "core/Stream.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Exceptions.h"
#include "support/TempDir.h"

namespace {

std::string ReadAll(TStream& S) {
  S.SetPosition(0);
  std::string Text(static_cast<size_t>(S.Size()), '\0');
  EXPECT_EQ(S.Read(Text.data(), S.Size()), S.Size());
  return Text;
}

// The behaviour every stream shares, run on both implementations.
void ExerciseStream(TStream& S) {
  S.WriteBuffer("hello", 5);
  EXPECT_EQ(S.Size(), 5);
  EXPECT_EQ(S.Position(), 5);

  // Reading at and near the end answers fewer bytes.
  char Buffer[8] = {};
  EXPECT_EQ(S.Read(Buffer, 4), 0);
  S.SetPosition(3);
  EXPECT_EQ(S.Read(Buffer, 8), 2);
  EXPECT_EQ(std::string(Buffer, 2), "lo");

  // Overwrite in the middle, then switch straight back to reading.
  S.SetPosition(1);
  S.WriteBuffer("EL", 2);
  EXPECT_EQ(S.Read(Buffer, 2), 2);
  EXPECT_EQ(std::string(Buffer, 2), "lo");
  EXPECT_EQ(ReadAll(S), "hELlo");

  // Writing past the end fills the gap with zeros.
  EXPECT_EQ(S.Seek(2, TSeekOrigin::End), 7);
  S.WriteBuffer("!", 1);
  EXPECT_EQ(ReadAll(S), std::string("hELlo\0\0!", 8));

  EXPECT_EQ(S.Seek(-3, TSeekOrigin::End), 5);
  EXPECT_EQ(S.Seek(1, TSeekOrigin::Current), 6);
  EXPECT_THROW(S.Seek(-7, TSeekOrigin::Current), EInOutError);
  EXPECT_EQ(S.Position(), 6);

  // Cutting keeps the position unless it lay beyond the new end.
  S.SetSize(3);
  EXPECT_EQ(S.Position(), 3);
  S.SetPosition(1);
  S.SetSize(4);
  EXPECT_EQ(S.Position(), 1);
  EXPECT_EQ(ReadAll(S), std::string("hEL\0", 4));
}

}  // namespace

TEST(MemoryStreamTest, ReadsWritesSeeksAndResizes) {
  TMemoryStream S;
  ExerciseStream(S);
  EXPECT_EQ(S.Bytes().size(), 4u);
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
    TFileStream S(Name, TFileMode::OpenReadWrite);
    EXPECT_EQ(S.Size(), 6);
    S.SetPosition(6);
    S.WriteBuffer("gh", 2);
    S.Flush();
  }
  {
    TFileStream S(Name, TFileMode::OpenRead);
    EXPECT_EQ(ReadAll(S), "abcdefgh");
    EXPECT_THROW(S.WriteBuffer("x", 1), EInOutError);
    EXPECT_THROW(S.SetSize(0), EInOutError);
  }
  {
    TFileStream S(Name, TFileMode::Create);
    EXPECT_EQ(S.Size(), 0);
  }
  EXPECT_EQ(std::filesystem::file_size(Name), 0u);
}

TEST(FileStreamTest, OpeningFailuresNameTheFile) {
  TTempDir Dir;
  const auto Missing = Dir.Path() / "missing.bin";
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
