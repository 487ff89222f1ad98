/*
 * Saves model managers and groups to blocks and reads them back. A block is a 32-bit length
 * followed by a record that starts with the class name. A manager record then holds its own
 * fields, a group count and the groups' blocks. A group record holds its list code, folder and
 * coordinate parameters. The tests check a byte-exact round trip, that a stored group count
 * different from the registered one skips the groups, and that a stored code replaces the group's
 * reader only when that code is registered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ModelFixture.h"
#include "core/ByteStream.h"
#include "core/Stream.h"
#include "models/ModelGroup.h"

namespace {

using ModelPersistence = ModelTest;

// Saves the item into a fresh memory stream and returns every byte written, which is the whole
// block.
std::vector<uint8_t> BlockOf(TTVNodeItem& item) {
  TMemoryStream stream;
  item.SaveToStream(&stream);
  return stream.Bytes();
}

TCoordParams Params(uint8_t projection) {
  TCoordParams params;
  params.CoordType = 2;
  params.ProjectionNumber = projection;
  return params;
}

// A manager block as another process would store it: the given groups'
// blocks after the manager's own fields.
std::vector<uint8_t> ManagerBlock(const std::vector<std::vector<uint8_t>>& groups) {
  TMemoryStream record;
  TByteWriter writer(record);
  writer.WriteLongString("TdgtModelManager");
  writer.WriteUInt8(1);
  writer.WriteShortString("");
  writer.WriteInt32(static_cast<int32_t>(groups.size()));
  for (const auto& group : groups) writer.WriteBytes(group);
  TMemoryStream block;
  // The length counts only the record, so a reader can step over the whole block even when it does
  // not read what is inside.
  TByteWriter(block).WriteUInt32(static_cast<uint32_t>(record.Size()));
  TByteWriter(block).WriteBytes(record.Bytes());
  return block.Bytes();
}

TEST_F(ModelPersistence, AManagerBlockReadsBackAndSavesTheSameBytes) {
  auto stored = NewManager();
  stored->SetCaption("Radio network");
  stored->FindGroup(ListB)->SetCoordParams(Params(7));
  const std::vector<uint8_t> block = BlockOf(*stored);

  auto loaded = NewManager();
  TMemoryStream stream(block);
  loaded->LoadFromStream(&stream);
  // The whole block is consumed, so anything stored after it would be read from the right place.
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(loaded->GetCaption(), "Radio network");
  EXPECT_EQ(loaded->FindGroup(ListB)->CoordParams(), Params(7));
  EXPECT_EQ(loaded->FindGroup(ListA)->CoordParams(), stored->FindGroup(ListA)->CoordParams());
  EXPECT_EQ(loaded->FindGroup(ListA)->Folder(), "Data\\");
  // The models come from the reader again.
  EXPECT_EQ(loaded->FindGroup(ListA)->Count(), 3);
  // Saving the loaded manager again gives the same bytes, so nothing read was dropped or changed.
  EXPECT_EQ(BlockOf(*loaded), block);
}

TEST_F(ModelPersistence, StoredGroupsOfAnotherCountAreNotRead) {
  auto source = NewManager();
  source->Group(0).SetCoordParams(Params(5));
  source->Group(1).SetCoordParams(Params(5));
  // Two group blocks, where three lists are registered.
  const std::vector<uint8_t> block = ManagerBlock({BlockOf(source->Group(0)), BlockOf(source->Group(1))});

  auto manager = NewManager();
  HostModelLog() = {};
  TMemoryStream stream(block);
  // The stored count, 2, differs from the 3 registered groups, so no group is read. The groups
  // keep their parameters and readers, the length still carries the stream to its end, and no
  // reader is created or freed.
  manager->LoadFromStream(&stream);
  EXPECT_EQ(stream.Position(), stream.Size());
  ASSERT_EQ(manager->GroupCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(manager->Group(i).Code(), TzirORIDataBase::ModelsIOCode(i));
    EXPECT_NE(manager->Group(i).CoordParams(), Params(5)) << i;
    EXPECT_NE(manager->Group(i).Reader(), nullptr);
  }
  EXPECT_EQ(HostModelLog().Created, 0);
  EXPECT_EQ(HostModelLog().Freed, 0);
}

TEST_F(ModelPersistence, AStoredCodeChangesTheReaderOnlyWhenItIsRegistered) {
  auto manager = NewManager();
  TdgtModels& group = manager->Group(0);
  TModelListObjIO* const reader = group.Reader();

  // A list no longer registered: the group keeps its reader and models.
  TMemoryStream unknown;
  {
    TMemoryStream record;
    TByteWriter writer(record);
    writer.WriteLongString("TdgtModels");
    writer.WriteInt32(999);
    writer.WriteLongString("Data\\");
    Params(9).Write(writer);
    TByteWriter(unknown).WriteUInt32(static_cast<uint32_t>(record.Size()));
    TByteWriter(unknown).WriteBytes(record.Bytes());
    unknown.SetPosition(0);
  }
  HostModelLog() = {};
  // Code 999 is not registered, so the coordinate parameters are read, but code ListA, the reader
  // and its three models stay.
  group.LoadFromStream(&unknown);
  EXPECT_EQ(group.Code(), ListA);
  EXPECT_EQ(group.Reader(), reader);
  EXPECT_EQ(group.Count(), 3);
  EXPECT_EQ(HostModelLog().Freed, 0);
  EXPECT_EQ(group.CoordParams(), Params(9));

  // Another registered list: its reader replaces the group's.
  TMemoryStream other(BlockOf(manager->Group(1)));
  // ListB's block carries a registered code, so one new reader is made and the old one freed. The
  // group then wraps ListB's single seed, identity 7.
  group.LoadFromStream(&other);
  EXPECT_EQ(group.Code(), ListB);
  EXPECT_EQ(HostModelLog().Created, 1);
  EXPECT_EQ(HostModelLog().Freed, 1);
  EXPECT_EQ(group.Count(), 1);
  EXPECT_EQ(group.Model(0).GetID(), 7);
}

}  // namespace
