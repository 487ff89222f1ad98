// The ".gsf" file: its layout, reading it back, and the damage it refuses.
#include <QDateTime>

#include <cstring>

#include "core/ByteStream.h"
#include "core/Stream.h"
#include "document/GeoSetFile.h"
#include "document/GeoSetFixture.h"
#include "projection/Projection.h"
#include "support/RaisedMessage.h"

namespace {

constexpr size_t RecordStart = TGeoSetHeader::Size + 4;
const std::string SizeMessage = "This file size is not valid for a GeoSet File file";
const std::string CheckSumMessage = "The check sum of GeoSet File file is incorrectness.";

TBytes BlockOf(TTVNodeItem& item) {
  TMemoryStream stream;
  item.SaveToStream(&stream);
  return stream.Bytes();
}

TBytes ProjectionBlock(const TProjection& projection) {
  TMemoryStream stream;
  projection.WriteToStream(stream);
  return stream.Bytes();
}

// A whole file around `fields` (the record without padding and check word).
TBytes FileAround(const TBytes& fields) {
  TBytes record = fields;
  SealGeoSetRecord(record);
  TMemoryStream file;
  TByteWriter writer(file);
  TGeoSetHeader::Now().Write(writer);
  writer.WriteUInt32(static_cast<uint32_t>(record.size()));
  writer.WriteBytes(record);
  return file.Bytes();
}

// The record's fields by hand: the class name, a projection that was never
// given a system, then `managers` (the order and the blocks).
TBytes RecordFields(const std::string& className, const TBytes& managers) {
  TMemoryStream stream;
  TByteWriter writer(stream);
  writer.WriteLongString(className);
  writer.WriteBytes(ProjectionBlock(*CreateProjection()));
  writer.WriteBytes(managers);
  return stream.Bytes();
}

TBytes Words(std::initializer_list<uint32_t> values) {
  TMemoryStream stream;
  for (uint32_t value : values) TByteWriter(stream).WriteUInt32(value);
  return stream.Bytes();
}

using GeoSetFile = GeoSetFixture;

TEST_F(GeoSetFile, LayoutOfASavedFile) {
  const double before = DaysSince1899(QDateTime::currentDateTime());
  const TBytes file = ReadFileBytes(SavedGeoSet());
  const double after = DaysSince1899(QDateTime::currentDateTime());

  ASSERT_GT(file.size(), RecordStart);
  EXPECT_TRUE(std::equal(GeoSetSignature.begin(), GeoSetSignature.end(), file.begin()));
  EXPECT_EQ(GetLE<int32_t>(&file[16]), 1);
  EXPECT_EQ(GetLE<int32_t>(&file[20]), 0);
  const double written = GetLE<double>(&file[24]);
  EXPECT_EQ(GetLE<double>(&file[32]), written);
  EXPECT_GE(written, before);
  EXPECT_LE(written, after);
  EXPECT_TRUE(std::all_of(file.begin() + 40, file.begin() + 128, [](uint8_t b) { return b == 0; }));

  const uint32_t size = GetLE<uint32_t>(&file[128]);
  ASSERT_EQ(file.size(), RecordStart + size);
  EXPECT_EQ(size % 8, 0u);
  EXPECT_EQ(WordSum(std::span(file).subspan(RecordStart)), 0u);

  // Class name, projection state, the order 0..count-1, every manager block.
  TBytes expected;
  const auto append = [&](const TBytes& part) { expected.insert(expected.end(), part.begin(), part.end()); };
  append({11, 0, 0, 0, 'T', 'd', 'g', 't', 'G', 'e', 'o', 'S', 'e', 't', 0});
  append(ProjectionBlock(GeoSet->Projection()));
  const uint32_t count = static_cast<uint32_t>(GeoSet->ManagerCount());
  append(Words({count}));
  for (uint32_t i = 0; i < count; ++i) append(Words({i}));
  for (uint32_t i = 0; i < count; ++i) append(BlockOf(GeoSet->Manager(static_cast<int>(i))));
  const size_t padded = (expected.size() + 7) / 8 * 8;
  ASSERT_EQ(size, padded + 8);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin() + RecordStart));
  EXPECT_TRUE(
      std::all_of(file.begin() + RecordStart + expected.size(), file.end() - 8, [](uint8_t b) { return b == 0; }));
}

TEST(GeoSetFileFrame, DaysSince1899) {
  // Published serial dates of the 1899-12-30 epoch (OLE automation dates).
  EXPECT_EQ(DaysSince1899(QDateTime(QDate(1899, 12, 30), QTime(12, 0))), 0.5);
  EXPECT_EQ(DaysSince1899(QDateTime(QDate(1900, 1, 1), QTime(0, 0))), 2.0);
  EXPECT_EQ(DaysSince1899(QDateTime(QDate(2000, 1, 1), QTime(18, 0))), 36526.75);
}

TEST(GeoSetFileFrame, SealMakesTheWordsSumToZero) {
  for (size_t length : {0, 1, 7, 8, 13}) {
    TBytes record(length, 0xA5);
    SealGeoSetRecord(record);
    EXPECT_EQ(record.size(), (length + 7) / 8 * 8 + 8) << length;
    EXPECT_EQ(WordSum(record), 0u) << length;
    EXPECT_NO_THROW(CheckGeoSetRecord(record));
  }
}

TEST_F(GeoSetFile, SavedReopenedAndSavedAgainIsTheSameFile) {
  const TBytes first = ReadFileBytes(SavedGeoSet("first.gsf"));

  auto reopened = NewItem<TdgtGeoSet>(nullptr);
  ASSERT_TRUE(reopened->LoadFromFile(PathOf("first.gsf")));
  EXPECT_TRUE(reopened->IsClean());
  EXPECT_FALSE(reopened->NeedsSave());
  EXPECT_EQ(reopened->Projection().CoordSys(), DefaultCoordSys());
  auto& list = dynamic_cast<TListManager&>(*reopened->ManagerByCode(ListCode));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Item(1).Name, "rivers");
  EXPECT_EQ(list.Item(1).Value, -3);
  EXPECT_EQ(dynamic_cast<TFileManager&>(*reopened->ManagerByCode(FileCode)).Text(), "first text");

  reopened->SaveToFile(PathOf("second.gsf"));
  TBytes second = ReadFileBytes(PathOf("second.gsf"));
  ASSERT_EQ(second.size(), first.size());
  // Only the time of writing may differ.
  std::copy(first.begin() + 24, first.begin() + 40, second.begin() + 24);
  EXPECT_EQ(second, first);
}

TEST_F(GeoSetFile, EverySingleByteChangeInTheRecordFailsTheCheckSum) {
  const TBytes file = ReadFileBytes(SavedGeoSet());
  for (size_t at = RecordStart; at < file.size(); ++at) {
    for (uint8_t change : {0x01, 0x80}) {
      TBytes damaged = file;
      damaged[at] ^= change;
      TMemoryStream stream(damaged);
      auto geoSet = NewItem<TdgtGeoSet>(nullptr);
      ASSERT_EQ(RaisedMessage<EDPSInvalidGeoSet>([&] { geoSet->LoadFromStream(&stream); }), CheckSumMessage)
          << "byte " << at;
      ASSERT_EQ(dynamic_cast<TListManager&>(*geoSet->ManagerByCode(ListCode)).Count(), 0);
    }
  }
}

TEST_F(GeoSetFile, OpeningADamagedFileShowsTheMessageAndLeavesAResetGeoSet) {
  const TBytes file = ReadFileBytes(SavedGeoSet());
  TBytes flipped = file;
  flipped[file.size() - 20] ^= 0x10;
  TBytes oddSize = file;
  PutLE<uint32_t>(&oddSize[128], GetLE<uint32_t>(&file[128]) - 1);
  TBytes noCheckWord(file.begin(), file.begin() + RecordStart);
  PutLE<uint32_t>(&noCheckWord[128], 0);
  TBytes longer = file;
  PutLE<uint32_t>(&longer[128], GetLE<uint32_t>(&file[128]) + 8);

  const struct {
    const char* name;
    TBytes bytes;
    std::string message;
  } cases[] = {
      {"flipped", flipped, CheckSumMessage},
      {"odd size", oddSize, SizeMessage},
      {"size beyond the end", longer, SizeMessage},
      {"cut in the record", TBytes(file.begin(), file.end() - 8), SizeMessage},
      {"no check word", noCheckWord, SizeMessage},
      {"cut in the header", TBytes(file.begin(), file.begin() + 100), SizeMessage},
      {"empty", TBytes(), SizeMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(PathOf("bad.gsf"), c.bytes);
    ASSERT_TRUE(GeoSet->LoadFromFile(PathOf("world.gsf")));
    const size_t callsBefore = UI->Calls().size();

    EXPECT_FALSE(GeoSet->LoadFromFile(PathOf("bad.gsf")));
    ASSERT_EQ(UI->Calls().size(), callsBefore + 1);
    EXPECT_EQ(UI->Calls().back().Kind, TUiCall::ShowError);
    EXPECT_EQ(UI->Calls().back().Text, c.message);
    EXPECT_FALSE(GeoSet->IsActive());
    EXPECT_EQ(GeoSet->GetCaption(), "[Unsaved]");
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(Files().Text(), "");
    EXPECT_FALSE(GeoSet->Projection().IsSet());
  }
  EXPECT_EQ(Owner.Events.back(), geBeforeOpen);  // no "after open" for a failed one
}

TEST_F(GeoSetFile, CraftedRecordsAreRefusedWithAMessage) {
  TBytes extraBytes = RecordFields("TdgtGeoSet", Words({0}));
  extraBytes.insert(extraBytes.end(), 16, 0);
  const uint32_t count = static_cast<uint32_t>(GeoSet->ManagerCount());
  const std::string registered = ", but only " + std::to_string(count) + " are registered";

  const struct {
    const char* name;
    TBytes fields;
    std::string message;
  } cases[] = {
      {"more managers than registered", RecordFields("TdgtGeoSet", Words({count + 1})),
       "The GeoSet File file lists " + std::to_string(count + 1) + " managers" + registered},
      {"a huge count", RecordFields("TdgtGeoSet", Words({0xFFFFFFFF})),
       "The GeoSet File file lists 4294967295 managers" + registered},
      {"a manager that does not exist", RecordFields("TdgtGeoSet", Words({1, count})),
       "The GeoSet File file lists manager index " + std::to_string(count) + " that does not exist"},
      {"a manager twice", RecordFields("TdgtGeoSet", Words({2, 1, 1})),
       "The GeoSet File file lists manager index 1 twice"},
      {"indexes beyond the record", RecordFields("TdgtGeoSet", Words({3})),
       "The GeoSet File file is damaged: Count 3 of manager indexes exceeds the data left (4 bytes)"},
      {"a block beyond the record", RecordFields("TdgtGeoSet", Words({1, 0, 500})),
       "The GeoSet File file is damaged: Count 500 of item block exceeds the data left (4 bytes)"},
      {"another class", RecordFields("TdgtMapManager", Words({0})),
       "The GeoSet File file holds the record of another class"},
      {"bytes after the managers", extraBytes,
       "The GeoSet File file holds 20 bytes after its managers where 4 were expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    List().Add("kept until the load");
    TMemoryStream stream(FileAround(c.fields));
    EXPECT_EQ(RaisedMessage<EDPSInvalidGeoSet>([&] { GeoSet->LoadFromStream(&stream); }), c.message);
    EXPECT_EQ(List().Count(), 0);
    EXPECT_FALSE(GeoSet->IsActive());
    EXPECT_LE(stream.Position(), stream.Size());
  }
}

TEST_F(GeoSetFile, AFileListingFewerManagersLeavesTheOthersEmpty) {
  SavedGeoSet();
  // Only the file manager (index 2) stored, as by a library that knew fewer kinds.
  TMemoryStream stream(FileAround(RecordFields("TdgtGeoSet", [&] {
    TBytes managers = Words({1, static_cast<uint32_t>(IndexOf(Files()))});
    const TBytes block = BlockOf(Files());
    managers.insert(managers.end(), block.begin(), block.end());
    return managers;
  }())));
  GeoSet->LoadFromStream(&stream);
  EXPECT_TRUE(GeoSet->IsClean());
  EXPECT_EQ(List().Count(), 0);
  EXPECT_EQ(Files().Text(), "first text");
  EXPECT_FALSE(GeoSet->Projection().IsSet());
}

TEST_F(GeoSetFile, AMissingFileIsReported) {
  EXPECT_FALSE(GeoSet->LoadFromFile(PathOf("nowhere.gsf")));
  ASSERT_EQ(UI->Calls().size(), 1u);
  EXPECT_EQ(UI->Calls()[0].Text, "The GeoSet File file \n\r'" + PathOf("nowhere.gsf").string() + "' is not exists.");
  EXPECT_TRUE(GeoSet->FileName().empty());
}

}  // namespace
