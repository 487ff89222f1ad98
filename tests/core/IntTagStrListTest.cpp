/*
 * Tests the integer list variant whose items carry a string and a data integer besides the key and
 * tag. These fields must move with their key through Sort and Move, start empty after Insert or
 * regrowth, and stay out of the stream. Errors from this list are raised as EIntTagStrListError.
 */
#include "core/IntTagStrList.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/ByteStream.h"

namespace {

// String and data are set at the index AddObject returns, since on a sorted list that index need
// not be the last one.
void AddItem(TIntTagStrList& l, int32_t value, const char* str, int32_t data, TObject* tag = nullptr) {
  const int Index = l.AddObject(value, tag);
  l.SetString(Index, str);
  l.SetData(Index, data);
}

}  // namespace

TEST(IntTagStrListTest, ItemsCarryStringDataAndTagThroughSortAndMove) {
  TObject Tag;
  TIntTagStrList L;
  AddItem(L, 30, "thirty", 3);
  AddItem(L, INT_MIN, "min", -1, &Tag);
  AddItem(L, INT_MAX, "max", 9);
  L.Sort();
  ASSERT_EQ(L.Count(), 3);
  EXPECT_EQ(L.Strings(0), "min");
  EXPECT_EQ(L.Tags(0), &Tag);
  EXPECT_EQ(L.Values(1), 30);
  EXPECT_EQ(L.DataOf(2), 9);

  L.SetSorted(TSortState::Unsorted);
  L.Move(0, 2);
  EXPECT_EQ(L.Values(2), INT_MIN);
  EXPECT_EQ(L.Strings(2), "min");
  EXPECT_EQ(L.DataOf(2), -1);
  EXPECT_EQ(L.Tags(2), &Tag);

  L.Delete(2);
  L.SetCount(3);  // the slot of the deleted item comes back empty
  EXPECT_EQ(L.Strings(2), "");
  EXPECT_EQ(L.DataOf(2), 0);
  EXPECT_EQ(L.Tags(2), nullptr);
}

TEST(IntTagStrListTest, InsertedItemsStartEmpty) {
  TIntTagStrList L;
  AddItem(L, 1, "one", 11);
  L.Insert(0, 5);
  EXPECT_EQ(L.Values(0), 5);
  EXPECT_EQ(L.Strings(0), "");
  EXPECT_EQ(L.DataOf(0), 0);
  EXPECT_EQ(L.Strings(1), "one");
}

TEST(IntTagStrListTest, StreamHoldsOnlyTheKeysFromLastToFirst) {
  TIntTagStrList L;
  AddItem(L, 1, "a", 100);
  AddItem(L, 2, "b", 200);
  TMemoryStream S;
  L.SaveToStream(S);
  // The stream holds only the count 2 and then keys 2 and 1 as little-endian 32-bit integers, with
  // no strings or data.
  EXPECT_EQ(S.Bytes(), (std::vector<uint8_t>{2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}));
}

// Index errors and sorted-list errors use the string list's own class. Add(1) raises because the
// list is sorted and 1 is already present under the default policy.
TEST(IntTagStrListTest, ErrorsUseTheirOwnClass) {
  TIntTagStrList L;
  L.Add(1);
  L.SetSorted(TSortState::Ascending);
  try {
    L.SetString(3, "x");
    FAIL() << "no error";
  } catch (const EIntTagStrListError& E) {
    EXPECT_EQ(E.Message(), "List index out of bounds (3)");
  }
  EXPECT_THROW(L.Insert(0, 2), EIntTagStrListError);
  EXPECT_THROW(L.Add(1), EIntTagStrListError);
}
