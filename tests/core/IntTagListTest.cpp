/*
 * Tests an integer-keyed list whose items can each carry a tag object. The tests cover how Add
 * places a key given the sort state and the duplicates policy, how Find, Sort and CustomSort order
 * keys (extreme values included), how keys go to streams and files, how capacity grows, which
 * index and count errors are raised, and how change events and tag freeing behave. The helpers
 * fill a list and read its keys back as a vector, so each case compares the whole contents at
 * once. Table rows carry a name, so a failing expectation reports which row broke. Tags belong to
 * the test, except in the ClearAndFreeTags case.
 */
#include "core/IntTagList.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"

namespace {

// Reads each key through the indexed accessor Values, from 0 to Count()-1, so the index checks of
// Values are exercised on every comparison.
std::vector<int32_t> ValuesOf(const TIntTagList& l) {
  std::vector<int32_t> Result;
  for (int I = 0; I < l.Count(); ++I) Result.push_back(l.Values(I));
  return Result;
}

// Builds the expected stream bytes by writing each value as a 32-bit integer through TByteWriter
// into a memory stream. Tests then compare against the writer's encoding rather than a
// hand-written byte order.
std::vector<uint8_t> Int32Bytes(std::initializer_list<int32_t> values) {
  TMemoryStream S;
  TByteWriter W(S);
  for (int32_t V : values) W.WriteInt32(V);
  return S.Bytes();
}

// Fills a list in the given order, then applies the sort state.
void Fill(TIntTagList& l, const std::vector<int32_t>& values, TSortState state) {
  // The state is applied only after every key is in, so callers pass values already in the order
  // that state claims.
  for (int32_t V : values) l.Add(V);
  l.SetSorted(state);
}

// Tag that counts its own destruction through an optional counter, so a test can see whether the
// list deleted it.
class TTag : public TObject {
public:
  explicit TTag(int* destroyed = nullptr) : FDestroyed(destroyed) {}
  ~TTag() override {
    if (FDestroyed) ++*FDestroyed;
  }

private:
  int* FDestroyed;
};

}  // namespace

// Example: in sorted {10, 20, 30}, 15 goes to index 1; with dupAccept, 20 also goes to index 1,
// ahead of the present 20. An unsorted list appends at Count() even for a present key under
// dupError, so the policy only matters once the list is sorted.
TEST(IntTagListTest, AddFollowsSortStateAndDuplicatesPolicy) {
  struct TCase {
    const char* Name;
    TSortState State;
    TDuplicates Dup;
    int32_t Value;
    // A -1 row means Add must raise, and the list must still equal After afterwards.
    int ExpectedIndex;  // -1: refused
    std::vector<int32_t> After;
  };
  const std::vector<int32_t> Start = {10, 20, 30};
  const TCase Cases[] = {
      {"unsorted appends a new key", TSortState::Unsorted, dupError, 15, 3, {10, 20, 30, 15}},
      {"unsorted appends a present key", TSortState::Unsorted, dupError, 20, 3, {10, 20, 30, 20}},
      {"sorted inserts in order", TSortState::Ascending, dupError, 15, 1, {10, 15, 20, 30}},
      {"sorted inserts below all", TSortState::Ascending, dupIgnore, 5, 0, {5, 10, 20, 30}},
      {"sorted appends above all", TSortState::Ascending, dupAccept, 35, 3, {10, 20, 30, 35}},
      {"sorted ignore keeps the list", TSortState::Ascending, dupIgnore, 20, 1, {10, 20, 30}},
      {"sorted accept joins before the equal key", TSortState::Ascending, dupAccept, 20, 1, {10, 20, 20, 30}},
      {"sorted error refuses", TSortState::Ascending, dupError, 20, -1, {10, 20, 30}},
      {"descending inserts in descending order", TSortState::Descending, dupError, 25, 1, {30, 25, 20, 10}},
      {"descending ignore finds the key", TSortState::Descending, dupIgnore, 10, 2, {30, 20, 10}},
  };
  for (const TCase& C : Cases) {
    TIntTagList L;
    // Descending rows start from 30, 20, 10 so the content agrees with the state given to Fill.
    Fill(L, C.State == TSortState::Descending ? std::vector<int32_t>{30, 20, 10} : Start, C.State);
    L.SetDuplicates(C.Dup);
    if (C.ExpectedIndex < 0) {
      EXPECT_EQ(RaisedMessage<EIntTagListError>([&] { L.Add(C.Value); }), "Integer list does not allow duplicates")
          << C.Name;
    } else {
      EXPECT_EQ(L.Add(C.Value), C.ExpectedIndex) << C.Name;
    }
    EXPECT_EQ(ValuesOf(L), C.After) << C.Name;
  }
}

// A new list lets the unsorted Add of 3 and 1 through. After Sort() the state is Ascending and the
// default policy refuses a present key. Switching to dupIgnore makes Add answer the index of the
// existing 3, which is 1 in {1, 3}, without adding an item.
TEST(IntTagListTest, DefaultsRefuseDuplicatesOnceSorted) {
  TIntTagList L;
  L.Add(3);
  L.Add(1);
  L.Sort();
  EXPECT_EQ(L.SortState(), TSortState::Ascending);
  EXPECT_EQ(RaisedMessage<EIntTagListError>([&] { L.Add(3); }), "Integer list does not allow duplicates");
  L.SetDuplicates(dupIgnore);
  EXPECT_EQ(L.Add(3), 1);
  EXPECT_EQ(L.Count(), 2);
}

// On a sorted list holding a run of equal keys, Find must report the first of the run under every
// policy: {0, 1, 2, 7, 7, 7, 8} gives 3. The list is filled under dupAccept, and the policy under
// test is set only just before Find.
TEST(IntTagListTest, FindAnswersTheFirstOfEqualKeys) {
  for (TDuplicates Dup : {dupIgnore, dupAccept, dupError}) {
    for (const std::vector<int32_t>& Values :
         {std::vector<int32_t>{7, 7, 7}, {1, 7, 7, 7}, {7, 7, 7, 9, 9}, {0, 1, 2, 7, 7, 7, 8}}) {
      TIntTagList L;
      L.SetDuplicates(dupAccept);
      Fill(L, Values, TSortState::Ascending);
      L.SetDuplicates(Dup);
      int Index = -1;
      EXPECT_TRUE(L.Find(7, Index));
      EXPECT_EQ(Index, static_cast<int>(std::find(Values.begin(), Values.end(), 7) - Values.begin()))
          << "duplicates " << int(Dup) << ", " << Values.size() << " items";
    }
  }
  // On a miss, Find returns false and sets Index to the insertion point: 15 falls between 10 and
  // 20, giving 1.
  TIntTagList L;
  Fill(L, {10, 20}, TSortState::Ascending);
  int Index = -1;
  EXPECT_FALSE(L.Find(15, Index));
  EXPECT_EQ(Index, 1);
}

// The keys span INT_MIN to INT_MAX. Comparing INT_MAX with INT_MIN by subtraction would overflow
// int32, so the correct order shows the key comparison does not wrap.
TEST(IntTagListTest, SortOrdersExtremeKeysWithoutOverflow) {
  TIntTagList L;
  for (int32_t V : {INT_MAX, -INT_MAX, 0, INT_MIN, 1, -1}) L.Add(V);
  L.Sort();
  EXPECT_EQ(ValuesOf(L), (std::vector<int32_t>{INT_MIN, -INT_MAX, -1, 0, 1, INT_MAX}));
  // A null compare with false as the second argument sorts by key, descending, and records the
  // Descending state.
  L.CustomSort(nullptr, false);
  EXPECT_EQ(L.SortState(), TSortState::Descending);
  EXPECT_EQ(ValuesOf(L), (std::vector<int32_t>{INT_MAX, 1, 0, -1, -INT_MAX, INT_MIN}));
  EXPECT_EQ(L.IndexOf(-INT_MAX), 4);
}

// Keys 2, 1, 2, 1 carry tags A, B, C, D. The tags tell the equal keys apart, so any change in the
// partition steps changes the checked order.
TEST(IntTagListTest, EqualKeysEndInTheQuicksortOrder) {
  TTag A, B, C, D;
  TIntTagList L;
  L.AddObject(2, &A);
  L.AddObject(1, &B);
  L.AddObject(2, &C);
  L.AddObject(1, &D);
  L.Sort();
  // Middle pivot with tracking; a stable sort would give B, D, A, C.
  const std::vector<TObject*> Expected = {&D, &B, &A, &C};
  for (int I = 0; I < 4; ++I) EXPECT_EQ(L.Tags(I), Expected[I]) << I;
}

// Sorting by last digit gives 20 (0), 12 (2), 5 (5), 7 (7). OnChange fires once for the whole
// sort, not once per swap. The following Sort() keeps the custom order and fires no further
// change.
TEST(IntTagListTest, CustomSortUsesTheGivenCompareAndSkipsASortedList) {
  TIntTagList L;
  for (int32_t V : {5, 12, 7, 20}) L.Add(V);
  int Changes = 0;
  L.OnChange = [&](TObject*) { ++Changes; };
  // By last digit.
  L.CustomSort([](const TIntTagItem& a, const TIntTagItem& b) { return a.Value % 10 - b.Value % 10; }, true);
  EXPECT_EQ(ValuesOf(L), (std::vector<int32_t>{20, 12, 5, 7}));
  EXPECT_EQ(Changes, 1);
  L.Sort();  // already ascending: nothing happens
  EXPECT_EQ(ValuesOf(L), (std::vector<int32_t>{20, 12, 5, 7}));
  EXPECT_EQ(Changes, 1);
}

// Item 0 carries a tag, but only the count and keys are written, last key first: {1, 2, 3} becomes
// 3, 3, 2, 1. Loading undoes the reversal and gives back 1, 2, 3, with null tags and an Unsorted
// state.
TEST(IntTagListTest, StreamWritesKeysFromLastToFirst) {
  TIntTagList L;
  TTag T;
  L.AddObject(1, &T);
  L.Add(2);
  L.Add(3);
  TMemoryStream S;
  L.SaveToStream(S);
  EXPECT_EQ(S.Bytes(), Int32Bytes({3, 3, 2, 1}));

  TIntTagList Loaded;
  S.SetPosition(0);
  Loaded.LoadFromStream(S);
  EXPECT_EQ(ValuesOf(Loaded), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Loaded.Tags(0), nullptr);
  EXPECT_EQ(Loaded.SortState(), TSortState::Unsorted);
}

// The stream holds count 2 and then 9, 4; read back in reverse this gives 4, 9. The loaded list
// keeps its Ascending state, and the tag at index 0 survives because that index still exists after
// the list shrinks from three items to two.
TEST(IntTagListTest, LoadKeepsSortStateAndSurvivingTags) {
  TTag T;
  TIntTagList L;
  Fill(L, {50, 60, 70}, TSortState::Ascending);
  L.SetTag(0, &T);
  TMemoryStream S(Int32Bytes({2, 9, 4}));  // keys 4, 9
  L.LoadFromStream(S);
  EXPECT_EQ(ValuesOf(L), (std::vector<int32_t>{4, 9}));
  EXPECT_EQ(L.Tags(0), &T);
  EXPECT_EQ(L.SortState(), TSortState::Ascending);
}

// Every row must raise and leave the list at {42}. The rows are: a count of 3 with only two keys
// after it, a count of -1, a count of 0x7FFFFFFF, and a stream of two bytes that is too short for
// the 4-byte count.
TEST(IntTagListTest, LoadRefusesBadCountsAndKeepsTheList) {
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
  };
  const TCase Cases[] = {
      {"count beyond the data", Int32Bytes({3, 1, 2})},
      {"negative count", Int32Bytes({-1})},
      {"huge count", Int32Bytes({0x7FFFFFFF})},
      {"no count", {1, 0}},
  };
  for (const TCase& C : Cases) {
    TIntTagList L;
    L.Add(42);
    TMemoryStream S(C.Bytes);
    EXPECT_ANY_THROW(L.LoadFromStream(S)) << C.Name;
    EXPECT_EQ(ValuesOf(L), std::vector<int32_t>{42}) << C.Name;
  }
}

// The keys survive SaveToFile and LoadFromFile unchanged, and loading a file that does not exist
// raises.
TEST(IntTagListTest, FileRoundTrip) {
  TTempDir Dir;
  TIntTagList L;
  for (int32_t V : {-5, 0, 123456}) L.Add(V);
  const auto File = Dir.Path() / "keys.bin";
  L.SaveToFile(File);
  TIntTagList Loaded;
  Loaded.LoadFromFile(File);
  EXPECT_EQ(ValuesOf(Loaded), ValuesOf(L));
  EXPECT_ANY_THROW(Loaded.LoadFromFile(Dir.Path() / "missing.bin"));
}

// Capacity grows by 4 while it is at most 8 (0, 4, 8, 12), then by 16 while it is at most 64 (28,
// 44, 60, 76), then by a quarter: 76 + 19 = 95. Clear gives all capacity back.
TEST(IntTagListTest, CapacityGrowsByTheListRule) {
  TIntTagList L;
  std::vector<int> Seen = {L.Capacity()};
  for (int I = 0; I < 95; ++I) {
    L.Add(I);
    if (L.Capacity() != Seen.back()) Seen.push_back(L.Capacity());
  }
  EXPECT_EQ(Seen, (std::vector<int>{0, 4, 8, 12, 28, 44, 60, 76, 95}));
  L.Clear();
  EXPECT_EQ(L.Capacity(), 0);
}

// On a sorted list, Insert and Move raise and leave both the keys and the tag at index 0 as they
// were.
TEST(IntTagListTest, SortedListRefusesInsertAndMoveWithoutLosingItems) {
  TTag T;
  TIntTagList L;
  L.AddObject(1, &T);
  L.Add(2);
  L.Sort();
  EXPECT_EQ(RaisedMessage<EIntTagListError>([&] { L.Insert(0, 5); }), "Operation not allowed on sorted list");
  EXPECT_EQ(RaisedMessage<EIntTagListError>([&] { L.Move(0, 1); }), "Operation not allowed on sorted list");
  EXPECT_EQ(ValuesOf(L), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(L.Tags(0), &T);
}

// Move takes the item out and puts it at the target index, tag included: moving index 0 of {1, 2,
// 3, 4} to index 2 gives {2, 3, 1, 4}.
TEST(IntTagListTest, MoveCarriesTheTag) {
  TTag T;
  TIntTagList L;
  for (int32_t V : {1, 2, 3, 4}) L.Add(V);
  L.SetTag(0, &T);
  L.Move(0, 2);
  EXPECT_EQ(ValuesOf(L), (std::vector<int32_t>{2, 3, 1, 4}));
  EXPECT_EQ(L.Tags(2), &T);
  L.Move(3, 0);
  EXPECT_EQ(ValuesOf(L), (std::vector<int32_t>{4, 2, 3, 1}));
}

// Each accessor checks its index, and the message carries the bad value. Counts and capacities of
// 0x8000000 (134217728) are refused, as is a capacity below Count (0 with one item). None of the
// refused calls changes the list.
TEST(IntTagListTest, IndexAndCountErrors) {
  TIntTagList L;
  L.Add(1);
  EXPECT_EQ(RaisedMessage<EIntTagListError>([&] { L.Values(1); }), "List index out of bounds (1)");
  EXPECT_EQ(RaisedMessage<EIntTagListError>([&] { L.SetTag(-1, nullptr); }), "List index out of bounds (-1)");
  EXPECT_EQ(RaisedMessage<EIntTagListError>([&] { L.Insert(2, 0); }), "List index out of bounds (2)");
  EXPECT_EQ(RaisedMessage<EIntTagListError>([&] { L.Exchange(0, 3); }), "List index out of bounds (3)");
  EXPECT_EQ(RaisedMessage<EIntTagListError>([&] { L.SetCount(-1); }), "List count out of bounds (-1)");
  EXPECT_EQ(RaisedMessage<EIntTagListError>([&] { L.SetCount(0x8000000); }), "List count out of bounds (134217728)");
  EXPECT_EQ(RaisedMessage<EIntTagListError>([&] { L.SetCapacity(0); }), "List capacity out of bounds (0)");
  EXPECT_EQ(RaisedMessage<EIntTagListError>([&] { L.SetCapacity(0x8000000); }),
            "List capacity out of bounds (134217728)");
  EXPECT_EQ(ValuesOf(L), std::vector<int32_t>{1});
}

// Growing the count adds zero keys with null tags. Shrinking drops items from the end, firing
// OnChanging once per removed item (two here) and keeping the tag at index 0.
TEST(IntTagListTest, SetCountZeroFillsAndTrimsFromTheEnd) {
  TTag T;
  TIntTagList L;
  L.AddObject(7, &T);
  L.SetCount(3);
  EXPECT_EQ(ValuesOf(L), (std::vector<int32_t>{7, 0, 0}));
  EXPECT_EQ(L.Tags(2), nullptr);
  int Deletes = 0;
  L.OnChanging = [&](TObject*) { ++Deletes; };
  L.SetCount(1);
  EXPECT_EQ(Deletes, 2);
  EXPECT_EQ(L.Tags(0), &T);
}

// With dupIgnore on a sorted list, AddObject with a present key returns the existing index and
// swaps in the new tag, so A can no longer be found.
TEST(IntTagListTest, AddObjectWithIgnoredDuplicateReplacesTheTag) {
  TTag A, B;
  TIntTagList L;
  L.SetDuplicates(dupIgnore);
  L.SetSorted(TSortState::Ascending);
  EXPECT_EQ(L.AddObject(4, &A), 0);
  EXPECT_EQ(L.AddObject(4, &B), 0);
  EXPECT_EQ(L.Count(), 1);
  EXPECT_EQ(L.Tags(0), &B);
  EXPECT_EQ(L.IndexOfObject(&B), 0);
  EXPECT_EQ(L.IndexOfObject(&A), -1);
}

namespace {

// Subclass that logs each call of SetUpdateState, so the test can see when it is called relative
// to the change events.
class TObservedList : public TIntTagList {
public:
  std::vector<std::string> Log;

protected:
  void SetUpdateState(bool updating) override { Log.push_back(updating ? "updating" : "updated"); }
};

}  // namespace

// Nested BeginUpdate calls log "updating" once, and the matching last EndUpdate logs "updated". An
// extra EndUpdate at zero is ignored. Add fires OnChanging and OnChange even while an update is
// open. In the second part, a refused Add on a sorted dupError list fires neither event.
TEST(IntTagListTest, EventsFireWhateverTheUpdateCounter) {
  TObservedList L;
  L.OnChanging = [&](TObject* sender) {
    EXPECT_EQ(sender, &L);
    L.Log.push_back("changing");
  };
  L.OnChange = [&](TObject*) { L.Log.push_back("changed"); };
  L.BeginUpdate();
  L.BeginUpdate();
  L.Add(1);
  L.EndUpdate();
  L.EndUpdate();
  L.EndUpdate();  // unbalanced: ignored
  EXPECT_EQ(L.Log, (std::vector<std::string>{"updating", "changing", "changed", "updated"}));
  EXPECT_EQ(L.UpdateCount(), 0);

  L.Log.clear();
  L.SetSorted(TSortState::Ascending);
  L.SetDuplicates(dupError);
  EXPECT_ANY_THROW(L.Add(1));
  EXPECT_TRUE(L.Log.empty()) << "a refused Add announces nothing";
}

// The shared tag sits under two keys but is destroyed once, and the untagged entry destroys
// nothing. Two distinct tags give two destructions, and the list ends empty.
TEST(IntTagListTest, ClearAndFreeTagsFreesEachTagOnce) {
  int Destroyed = 0;
  auto* Shared = new TTag(&Destroyed);
  TIntTagList L;
  L.AddObject(1, Shared);
  L.AddObject(2, new TTag(&Destroyed));
  L.AddObject(3, Shared);
  L.Add(4);
  L.ClearAndFreeTags();
  EXPECT_EQ(Destroyed, 2);
  EXPECT_EQ(L.Count(), 0);
}

// SetUserValue returns the list itself, so setter calls can be chained.
TEST(IntTagListTest, UserValueSetterChains) {
  TIntTagList L;
  EXPECT_EQ(&L.SetUserValue(77), &L);
  EXPECT_EQ(L.UserValue(), 77);
}
