/*
 * Tests a list of fixed-size byte records, each held in its own block that may be null. The checks
 * cover copying and padding on Add, AddValue byte layout, Equals, Assign, taking over a block with
 * AddPointer, the stream format, and reordering. RecordOf copies a record out, so comparisons do
 * not depend on where the block lives.
 */
#include "core/RecordList.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ByteStream.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Items gives a view of the record's block; the bytes are copied out into a vector.
TBytes RecordOf(const TRecordList& l, int index) {
  const auto R = l.Items(index);
  return {R.begin(), R.end()};
}

}  // namespace

// Add copies exactly RecordSize bytes, cutting longer input and zero-padding shorter input: {9}
// becomes 9, 0, 0, 0. Empty input returns -1 and adds nothing. A record size of 0 or below raises.
TEST(RecordListTest, AddCopiesExactlyRecordSizeBytes) {
  TRecordList L(4);
  EXPECT_EQ(L.Add({}), -1);
  EXPECT_EQ(L.Count(), 0);
  const TBytes Long = {1, 2, 3, 4, 5, 6};
  const TBytes Short = {9};
  EXPECT_EQ(L.Add(Long), 0);
  EXPECT_EQ(L.Add(Short), 1);
  EXPECT_EQ(RecordOf(L, 0), (TBytes{1, 2, 3, 4}));
  EXPECT_EQ(RecordOf(L, 1), (TBytes{9, 0, 0, 0}));
  L.Insert(0, Short);
  EXPECT_EQ(RecordOf(L, 0), (TBytes{9, 0, 0, 0}));
  EXPECT_THROW(L.Insert(5, Short), EListError);
  EXPECT_THROW(TRecordList(-1), EListError);
  EXPECT_THROW(TRecordList(0), EListError);
}

// The value is stored little-endian, cut to the record size or zero-padded: size 1 keeps 0x34 of
// 0x1234, and size 8 adds four zero bytes.
TEST(RecordListTest, AddValueStoresTheValueBytesOnly) {
  struct TCase {
    int32_t Size;
    int32_t Value;
    TBytes Expected;
  };
  const TCase Cases[] = {
      {1, 0x1234, {0x34}},           {2, -2, {0xFE, 0xFF}},
      {4, 0x01020304, {4, 3, 2, 1}}, {8, 0x01020304, {4, 3, 2, 1, 0, 0, 0, 0}},
      {6, 0, {0, 0, 0, 0, 0, 0}},
  };
  for (const TCase& C : Cases) {
    TRecordList L(C.Size);
    L.AddValue(C.Value);
    EXPECT_EQ(RecordOf(L, 0), C.Expected) << "size " << C.Size;
  }
}

// Equals compares bytes rather than block addresses. A null entry matches only another null entry,
// and lists of different record sizes are never equal. FreeRecord on a bad index returns false.
TEST(RecordListTest, EqualsComparesBytesAndNullEntries) {
  TRecordList A(2), B(2);
  for (TRecordList* L : {&A, &B}) {
    L->Add(TBytes{1, 2});
    L->Add(TBytes{3, 4});
  }
  EXPECT_TRUE(A.Equals(B)) << "same bytes in different blocks";
  // Items returns a writable view, so this edits B's record in its block.
  B.Items(1)[1] = 5;
  EXPECT_FALSE(A.Equals(B));
  B.Items(1)[1] = 4;
  B.FreeRecord(0);
  EXPECT_TRUE(B.IsNull(0));
  EXPECT_FALSE(A.Equals(B)) << "null on one side only";
  A.FreeRecord(0);
  EXPECT_TRUE(A.Equals(B)) << "null on both sides";
  TRecordList C(3);
  EXPECT_FALSE(C.Equals(TRecordList(2)));
  EXPECT_FALSE(A.FreeRecord(7));
}

// Assign replaces Dest's contents with Source's size, name, Tag1, Tag2 and records, copied into
// new blocks. The null entry stays null, since Equals still holds. Assign(nullptr) leaves Dest's
// two records in place.
TEST(RecordListTest, AssignCopiesSizeNameFreeValuesAndRecords) {
  TRecordList Source(3);
  Source.Name = "points";
  Source.Tag1 = 11;
  Source.Tag2 = -12;
  Source.Add(TBytes{1, 2, 3});
  Source.AddPointer(nullptr);
  TRecordList Dest(8);
  Dest.Add(TBytes{7});
  Dest.Assign(&Source);
  EXPECT_EQ(Dest.RecordSize(), 3);
  EXPECT_EQ(Dest.Name, "points");
  EXPECT_EQ(Dest.Tag1, 11);
  EXPECT_EQ(Dest.Tag2, -12);
  EXPECT_TRUE(Dest.Equals(Source));
  EXPECT_NE(Dest.Items(0).data(), Source.Items(0).data());
  Dest.Assign(nullptr);
  EXPECT_EQ(Dest.Count(), 2);
}

// NewRecord gives a zeroed block of RecordSize bytes, and AddPointer keeps that same block, at the
// same address, as the record.
TEST(RecordListTest, AddPointerTakesTheBlock) {
  TRecordList L(2);
  TRecordList::TBlock Block = L.NewRecord();
  Block[1] = 42;
  const uint8_t* Address = Block.get();
  L.AddPointer(std::move(Block));
  EXPECT_EQ(L.Items(0).data(), Address);
  EXPECT_EQ(RecordOf(L, 0), (TBytes{0, 42}));
}

// The format is the count, then each record's bytes in order; Name is not stored, and loading
// resets it. The freed entry loads back as a non-null record of zeros. Data too short for the
// count, or a negative count, raises and leaves the three records.
TEST(RecordListTest, StreamLayoutAndLoading) {
  TRecordList L(3);
  L.Name = "kept?";
  L.Add(TBytes{1, 2, 3});
  L.AddPointer(nullptr);
  L.Add(TBytes{4, 5, 6});
  TMemoryStream S;
  L.SaveToStream(S);
  // A freed entry is written as zeros.
  EXPECT_EQ(S.Bytes(), (TBytes{3, 0, 0, 0, 1, 2, 3, 0, 0, 0, 4, 5, 6}));

  S.SetPosition(0);
  L.LoadFromStream(S);
  EXPECT_EQ(L.Name, "");
  ASSERT_EQ(L.Count(), 3);
  EXPECT_FALSE(L.IsNull(1));
  EXPECT_EQ(RecordOf(L, 2), (TBytes{4, 5, 6}));

  TMemoryStream Short(TBytes{2, 0, 0, 0, 1, 2, 3, 4});
  EXPECT_ANY_THROW(L.LoadFromStream(Short));
  TMemoryStream Negative(TBytes{0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_ANY_THROW(L.LoadFromStream(Negative));
  EXPECT_EQ(L.Count(), 3) << "a refused load changes nothing";
}

// Sorting by the single byte gives 1, 2, 3. Moving index 0 to 2 gives 2, 3, 1, and exchanging 0
// and 1 gives 3, 2, 1.
TEST(RecordListTest, ReorderingKeepsTheBlocks) {
  TRecordList L(1);
  for (uint8_t V : {3, 1, 2}) L.Add(TBytes{V});
  L.Sort([](const uint8_t* a, const uint8_t* b) { return int(*a) - int(*b); });
  EXPECT_EQ(RecordOf(L, 0), TBytes{1});
  EXPECT_EQ(RecordOf(L, 2), TBytes{3});
  L.Move(0, 2);
  L.Exchange(0, 1);
  EXPECT_EQ(RecordOf(L, 0), TBytes{3});
  EXPECT_EQ(RecordOf(L, 1), TBytes{2});
  L.Delete(0);
  EXPECT_EQ(L.Count(), 2);
  EXPECT_THROW(L.Items(2), EListError);
}
