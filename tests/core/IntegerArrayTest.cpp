/*
 * Tests a plain int32 array with a sorted flag and a duplicates policy, covering Add placement,
 * Find, Sort, capacity growth, bounds errors raised as EDPSArray, AssignTo and the stream format.
 * Unlike the tag list, the duplicates policy applies to unsorted arrays too, Insert is allowed on
 * a sorted array, and Sort leaves the flag false. Make appends with Insert and sets the flag and
 * policy afterwards, so neither can change the starting contents.
 */
#include "core/IntegerArray.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/ByteStream.h"
#include "support/RaisedMessage.h"

namespace {

// Reads the underlying storage through List() instead of the checked Get.
std::vector<int32_t> ValuesOf(const TIntegerArray& a) { return {a.List().begin(), a.List().end()}; }

TIntegerArray Make(std::initializer_list<int32_t> values, bool sorted, TDuplicates dup) {
  TIntegerArray A;
  for (int32_t V : values) A.Insert(A.Count(), V);
  A.SetSorted(sorted);
  A.SetDuplicates(dup);
  return A;
}

}  // namespace

// Unsorted rows: dupIgnore answers the index of the present 10, which is 1; dupAccept appends;
// dupError raises. Sorted rows: 15 lands at index 1, and an accepted 20 goes in before the equal
// value.
TEST(IntegerArrayTest, AddFollowsSortedFlagAndDuplicatesPolicy) {
  struct TCase {
    const char* Name;
    bool Sorted;
    TDuplicates Dup;
    int32_t Value;
    int ExpectedIndex;  // -1: refused
    std::vector<int32_t> After;
  };
  const TCase Cases[] = {
      {"unsorted appends a new value", false, dupIgnore, 5, 3, {30, 10, 20, 5}},
      {"unsorted ignore answers the present index", false, dupIgnore, 10, 1, {30, 10, 20}},
      {"unsorted accept appends", false, dupAccept, 10, 3, {30, 10, 20, 10}},
      {"unsorted error refuses", false, dupError, 10, -1, {30, 10, 20}},
  };
  for (const TCase& C : Cases) {
    TIntegerArray A = Make({30, 10, 20}, C.Sorted, C.Dup);
    // A -1 row must raise the duplicates error and leave the array unchanged.
    if (C.ExpectedIndex < 0)
      EXPECT_EQ(RaisedMessage<EDPSArray>([&] { A.Add(C.Value); }), "Integer list does not allow duplicates") << C.Name;
    else
      EXPECT_EQ(A.Add(C.Value), C.ExpectedIndex) << C.Name;
    EXPECT_EQ(ValuesOf(A), C.After) << C.Name;
  }
  const TCase SortedCases[] = {
      {"sorted inserts in order", true, dupError, 15, 1, {10, 15, 20, 30}},
      {"sorted ignore answers the present index", true, dupIgnore, 20, 1, {10, 20, 30}},
      {"sorted accept inserts before the equal value", true, dupAccept, 20, 1, {10, 20, 20, 30}},
      {"sorted error refuses", true, dupError, 30, -1, {10, 20, 30}},
  };
  for (const TCase& C : SortedCases) {
    TIntegerArray A = Make({10, 20, 30}, C.Sorted, C.Dup);
    if (C.ExpectedIndex < 0)
      EXPECT_EQ(RaisedMessage<EDPSArray>([&] { A.Add(C.Value); }), "Integer list does not allow duplicates") << C.Name;
    else
      EXPECT_EQ(A.Add(C.Value), C.ExpectedIndex) << C.Name;
    EXPECT_EQ(ValuesOf(A), C.After) << C.Name;
  }
}

// Insert ignores the sorted flag and puts 99 at the front, but index 4 on three items is still out
// of bounds.
TEST(IntegerArrayTest, InsertOnASortedArrayIsAllowed) {
  TIntegerArray A = Make({1, 2}, true, dupError);
  A.Insert(0, 99);
  EXPECT_EQ(ValuesOf(A), (std::vector<int32_t>{99, 1, 2}));
  EXPECT_EQ(RaisedMessage<EDPSArray>([&] { A.Insert(4, 0); }), "List index out of bounds (4)");
}

// The run 5, 5, 5 sits at indices 1 to 3 and Find answers 1. Missing 6 gives insertion point 4,
// just before 8.
TEST(IntegerArrayTest, FindAnswersTheFirstOfEqualValues) {
  for (TDuplicates Dup : {dupIgnore, dupAccept, dupError}) {
    TIntegerArray A = Make({3, 5, 5, 5, 8}, true, Dup);
    int Index = -1;
    EXPECT_TRUE(A.Find(5, Index));
    EXPECT_EQ(Index, 1) << int(Dup);
    EXPECT_FALSE(A.Find(6, Index));
    EXPECT_EQ(Index, 4);
  }
}

// Both copies of INT_MAX are kept and every extreme is placed correctly. Sorted() stays false, so
// Sort does not switch Add to ordered insertion.
TEST(IntegerArrayTest, SortHandlesExtremeValues) {
  TIntegerArray A = Make({INT_MAX, 0, INT_MIN, -INT_MAX, 7, INT_MAX}, false, dupAccept);
  A.Sort();
  EXPECT_EQ(ValuesOf(A), (std::vector<int32_t>{INT_MIN, -INT_MAX, 0, 7, INT_MAX, INT_MAX}));
  EXPECT_FALSE(A.Sorted());
}

// Same growth rule as the tag list: steps of 4 up to 12, then 16 up to 76, then a quarter, 76 + 19
// = 95.
TEST(IntegerArrayTest, CapacityGrowsByTheListRule) {
  TIntegerArray A;
  std::vector<int> Seen = {A.Capacity()};
  for (int I = 0; I < 95; ++I) {
    A.Add(I);
    if (A.Capacity() != Seen.back()) Seen.push_back(A.Capacity());
  }
  EXPECT_EQ(Seen, (std::vector<int>{0, 4, 8, 12, 28, 44, 60, 76, 95}));
}

// A capacity of 2 is below the count of 3 and is refused. Shrinking to one item and growing back
// to three zero-fills, so the old 2 and 3 do not return.
TEST(IntegerArrayTest, CountAndCapacityLimits) {
  TIntegerArray A = Make({1, 2, 3}, false, dupIgnore);
  EXPECT_EQ(RaisedMessage<EDPSArray>([&] { A.SetCapacity(2); }), "List capacity out of bounds (2)");
  EXPECT_EQ(RaisedMessage<EDPSArray>([&] { A.SetCapacity(0x8000000); }), "List capacity out of bounds (134217728)");
  EXPECT_EQ(RaisedMessage<EDPSArray>([&] { A.SetCount(-1); }), "List count out of bounds (-1)");
  EXPECT_EQ(RaisedMessage<EDPSArray>([&] { A.SetCount(0x8000000); }), "List count out of bounds (134217728)");
  EXPECT_EQ(RaisedMessage<EDPSArray>([&] { A.Get(3); }), "List index out of bounds (3)");
  EXPECT_EQ(RaisedMessage<EDPSArray>([&] { A.Delete(-1); }), "List index out of bounds (-1)");
  A.SetCount(1);
  A.SetCount(3);
  EXPECT_EQ(ValuesOf(A), (std::vector<int32_t>{1, 0, 0})) << "growth zero-fills";
  A.Clear();
  EXPECT_EQ(A.Count(), 0);
  EXPECT_EQ(A.Capacity(), 0);
}

// Dest gets the values, the capacity of 10 and dupAccept, but stays unsorted even though Source
// was sorted.
TEST(IntegerArrayTest, AssignCopiesAllButTheSortedFlag) {
  TIntegerArray Source = Make({4, 2}, true, dupAccept);
  Source.SetCapacity(10);
  TIntegerArray Dest;
  Source.AssignTo(Dest);
  EXPECT_EQ(ValuesOf(Dest), (std::vector<int32_t>{4, 2}));
  EXPECT_EQ(Dest.Capacity(), 10);
  EXPECT_EQ(Dest.Duplicates(), dupAccept);
  EXPECT_FALSE(Dest.Sorted());
}

// The format is the count, then the values first to last, little-endian: -1 is FF FF FF FF and 258
// is 2, 1, 0, 0. Loading replaces the four 9s. A count of 5 with one value after it, and a count
// of -1, both raise and leave {-1, 258} in place.
TEST(IntegerArrayTest, StreamRoundTripAndBadCounts) {
  TIntegerArray A = Make({-1, 258}, false, dupIgnore);
  TMemoryStream S;
  A.SaveToStream(S);
  EXPECT_EQ(S.Bytes(), (std::vector<uint8_t>{2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 1, 0, 0}));

  TIntegerArray B = Make({9, 9, 9, 9}, false, dupAccept);
  S.SetPosition(0);
  B.LoadFromStream(S);
  EXPECT_EQ(ValuesOf(B), (std::vector<int32_t>{-1, 258}));

  TMemoryStream Short(std::vector<uint8_t>{5, 0, 0, 0, 1, 0, 0, 0});
  EXPECT_ANY_THROW(B.LoadFromStream(Short));
  TMemoryStream Negative(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(RaisedMessage<EDPSArray>([&] { B.LoadFromStream(Negative); }), "List count out of bounds (-1)");
  EXPECT_EQ(ValuesOf(B), (std::vector<int32_t>{-1, 258}));
}
