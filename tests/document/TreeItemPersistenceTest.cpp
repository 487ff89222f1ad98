#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "core/Exceptions.h"
#include "core/Stream.h"
#include "document/GeoNodeItems.h"
#include "document/TestItems.h"
#include "document/TestLog.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BlockOf(TTVNodeItem& item) {
  TMemoryStream stream;
  item.SaveToStream(&stream);
  return stream.Bytes();
}

// A block by hand: the byte count, the class name in long form, then `fields`.
Bytes HandBlock(const std::string& className, const Bytes& fields) {
  TMemoryStream record;
  TByteWriter writer(record);
  writer.WriteLongString(className);
  writer.WriteBytes(fields);
  TMemoryStream block;
  TByteWriter(block).WriteUInt32(static_cast<uint32_t>(record.Size()));
  TByteWriter(block).WriteBytes(record.Bytes());
  return block.Bytes();
}

TEST(TreeItemBlocks, ManagerBlockLayout) {
  auto manager = NewItem<TTestManager>(nullptr);
  manager->SetCaption("Maps");
  manager->SetShowInTree(false);
  const Bytes expected = {25, 0, 0,   0,  // record size
                          13, 0, 0,   0,   'T', 'T', 'e', 's', 't', 'M', 'a', 'n', 'a', 'g', 'e', 'r', 0,  // class name
                          0,                                                                               // ShowInTree
                          5,  0, 'M', 'a', 'p', 's', 0};                                                   // caption
  EXPECT_EQ(BlockOf(*manager), expected);
  EXPECT_TRUE(manager->IsClean());
  EXPECT_TRUE(manager->IsActive());
}

TEST(TreeItemBlocks, RoundTripAcceptsClassNameInAnyCaseWithBlanks) {
  auto manager = NewItem<TTestManager>(nullptr);
  manager->SetCaption("Themes");
  const Bytes saved = BlockOf(*manager);
  const Bytes fields(saved.begin() + 4 + 4 + 13, saved.end());

  for (const std::string& name :
       {std::string("TTestManager"), std::string("ttestMANAGER"), std::string("  TTestManager \t")}) {
    Bytes block = HandBlock(name, fields);
    block.push_back(0xAB);  // what follows the block stays for the next reader
    TMemoryStream stream(block);
    auto loaded = NewItem<TTestManager>(nullptr, &stream);
    EXPECT_EQ(loaded->Caption(), "Themes") << name;
    EXPECT_TRUE(loaded->ShowInTree());
    EXPECT_TRUE(loaded->IsClean());
    EXPECT_TRUE(loaded->IsActive());
    EXPECT_TRUE(loaded->IsValid());
    EXPECT_EQ(stream.Position(), stream.Size() - 1);
  }
}

TEST(TreeItemBlocks, ItemFieldsRoundTrip) {
  auto item = NewItem<TTestItem>(nullptr);
  item->Name = "height";
  item->Value = -5;
  TMemoryStream stream;
  item->SaveToStream(&stream);
  item->SaveToStream(&stream);
  stream.SetPosition(0);
  auto first = NewItem<TTestItem>(nullptr, &stream);
  auto second = NewItem<TTestItem>(nullptr, &stream);
  EXPECT_EQ(second->Name, "height");
  EXPECT_EQ(second->Value, -5);
  EXPECT_EQ(second->ValidateCalls, 1);
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(TreeItemBlocks, DeletedItemWritesNothingAtAll) {
  auto item = NewItem<TTestItem>(nullptr);
  item->Delete();
  EXPECT_TRUE(BlockOf(*item).empty());
  item->SaveToStream(nullptr);
  item->LoadFromStream(nullptr);
  EXPECT_TRUE(item->IsDeleted());
}

// A block of another class is skipped: no error, the item keeps its fields,
// the stream stands after the block, so the blocks after it still load.
TEST(TreeItemBlocks, BlockOfAnotherClassIsSkippedAndTheNextBlocksLoad) {
  auto first = NewItem<TTestItem>(nullptr);
  first->Value = 7;
  auto last = NewItem<TTestItem>(nullptr);
  last->Value = 9;
  Bytes bytes = BlockOf(*first);
  const Bytes foreign = BlockOf(*NewItem<TTestOtherItem>(nullptr));
  bytes.insert(bytes.end(), foreign.begin(), foreign.end());
  const size_t foreignEnd = bytes.size();
  const Bytes lastBlock = BlockOf(*last);
  bytes.insert(bytes.end(), lastBlock.begin(), lastBlock.end());
  TMemoryStream stream(bytes);

  std::vector<std::unique_ptr<TTestItem>> loaded;
  for (int i = 0; i < 3; ++i) {
    loaded.push_back(NewItem<TTestItem>(nullptr));
    loaded.back()->Name = "default";
  }
  loaded[0]->LoadFromStream(&stream);
  EXPECT_NO_THROW(loaded[1]->LoadFromStream(&stream));
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(foreignEnd));
  loaded[2]->LoadFromStream(&stream);

  EXPECT_EQ(loaded[0]->Value, 7);
  EXPECT_EQ(loaded[1]->Name, "default");
  EXPECT_EQ(loaded[1]->Value, 0);
  EXPECT_TRUE(loaded[1]->IsClean());
  EXPECT_TRUE(loaded[1]->IsActive());
  EXPECT_EQ(loaded[2]->Value, 9);
  EXPECT_NE(TestLogContents().find("A stored block of another class was skipped; the TTestItem keeps its defaults"),
            std::string::npos);
}

// Any other failure passes on to the reader of the document.
TEST(TreeItemBlocks, DamagedBlocksRaise) {
  const Bytes good = BlockOf(*NewItem<TTestItem>(nullptr));
  struct TCase {
    const char* What;
    Bytes Data;
  };
  Bytes shortRecord = HandBlock("TTestItem", {1, 0, 0});  // name length 1, no value
  Bytes countTooLarge = good;
  countTooLarge[0] = 0xFF;
  const TCase cases[] = {
      {"short record", shortRecord}, {"count beyond the data", countTooLarge}, {"no count", Bytes{1, 0}}};
  for (const TCase& c : cases) {
    TMemoryStream stream(c.Data);
    auto item = NewItem<TTestItem>(nullptr);
    EXPECT_THROW(item->LoadFromStream(&stream), EReadError) << c.What;
  }
}

TEST(TreeItemFiles, SaveToFileWithABlankNameCreatesNothing) {
  TTempDir dir;
  auto item = NewItem<TTestItem>(nullptr);
  EXPECT_FALSE(item->SaveToFile(""));
  EXPECT_FALSE(item->SaveToFile("  \t"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  EXPECT_TRUE(item->IsNew());
}

TEST(TreeItemFiles, FilesRoundTripAndMissingFilesRaise) {
  TTempDir dir;
  const auto file = dir.Path() / "item.blk";
  auto item = NewItem<TTestItem>(nullptr);
  item->Value = 1234;
  ASSERT_TRUE(item->SaveToFile(file));
  EXPECT_TRUE(item->IsClean());

  auto loaded = NewItem<TTestItem>(nullptr);
  EXPECT_TRUE(loaded->LoadFromFile(file));
  EXPECT_EQ(loaded->Value, 1234);
  EXPECT_TRUE(loaded->IsClean());

  const auto missing = dir.Path() / "missing.blk";
  loaded->Changed();
  try {
    loaded->LoadFromFile(missing);
    FAIL() << "nothing raised";
  } catch (const EDPSFileNotExists& e) {
    EXPECT_EQ(e.Message(), "The TTestItem file \n\r'" + missing.string() + "' is not exists.");
  }
  EXPECT_EQ(loaded->GetState(), isModified);
  EXPECT_THROW(loaded->LoadFromFile(dir.Path()), EDPSFileNotExists);
}

TEST(TreeItemFiles, AnUnwritableFolderFailsBeforeTheItemCountsAsSaved) {
  TTempDir dir;
  auto item = NewItem<TTestItem>(nullptr);
  item->Changed();
  EXPECT_THROW(item->SaveToFile(dir.Path() / "no such folder" / "item.blk"), EInOutError);
  EXPECT_TRUE(item->IsNew());
  EXPECT_TRUE(item->NeedsSave());
}

TEST(TreeItemFiles, AFileThatCannotBeReplacedLeavesTheItemUnsaved) {
  TTempDir dir;
  const auto occupied = dir.Path() / "item.blk";
  std::filesystem::create_directories(occupied / "inside");  // a folder stands where the file should go
  auto item = NewItem<TTestItem>(nullptr);
  item->Commit();
  item->Changed();
  EXPECT_THROW(item->SaveToFile(occupied), EDPSFile);  // refused before anything is written
  EXPECT_EQ(item->GetState(), isModified);
  EXPECT_TRUE(item->NeedsSave());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
